#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
struct KVelkaWorkAreaRecoverItem;

/// The one way in which the rest of the add-on finds, switches, moves and closes work areas and items. Callers pass
/// ids from pages, menus and other devices, so each function looks everything up afresh through the manager and
/// answers a missing object with false, null or nothing.
namespace KVelkaWorkAreaFace {

// Lookups (work_area_face_lookup.cpp)

/// The default area of this device, trying the last active area first; each candidate is loaded.
KVelkaWorkArea* findLocalDeviceWorkArea();
/// In the normal areas, else among the free items.
KVelkaWorkAreaItem* findItemInWorkAreas(const QString& itemId);
/// Residual areas first, then normal ones.
KVelkaWorkArea* findWorkAreaByItemId(const QString& itemId);
QList<QPointer<KVelkaWorkAreaItem>> getAllWorkAreaItems();
QStringList getAllWorkAreaItemsId();
QStringList getWorkAreaItemIds(const QList<QPointer<KVelkaWorkAreaItem>>& items);
QList<KVelkaSubPage*> getWorkAreaSubPages(KVelkaWorkArea* area);
/// The locked tab whose record has this id, with its window.
QPointer<KVelkaSubPage> findLockedTabSubPage(const QString& itemId, QPointer<KVelkaMainWindow>& window);

// Creating, loading, switching and activating (work_area_face_switch.cpp)

KVelkaWorkArea* createWorkArea();
void ensureAllWorkAreasLoaded();
/// Makes a normal or residual area current in `window`. An area shown in another window stays there and that
/// window comes to the front. False when there is nothing to switch to, or `window` has no container.
bool switchWorkArea(KVelkaMainWindow* window, const QString& workAreaId);
/// Switches `window` to the area and activates the item's tab; in a new window the tab is activated when it
/// arrives.
bool activeWorkareaItem(const QString& workAreaId, const QString& itemId, KVelkaMainWindow* window,
                        bool isNewMainWindow);
/// Activates a locked tab 100 ms later.
bool delayActiveSubPage(const QString& itemId);
/// Moves a normal area into a new main window.
bool openWorkAreaInNewWindow(const QString& workAreaId);

// Moving, ordering and closing (work_area_face_move.cpp)

bool moveWorkAreaItem(const QString& fromAreaId, const QString& itemId, const QString& toAreaId,
                      const QString& residualFromAreaId);
/// Gives `target` the item of a sub-page that has just arrived in it.
void takeSubPageItem(KVelkaSubPage* subPage, KVelkaWorkArea* target);
bool moveTags(const QString& areaId, const QStringList& itemIds);
bool modifyWorkAreaOrder(const QStringList& areaIds);
/// Closes the item's tab, or removes an item without one; then true exactly when it was removed.
bool closeWorkAreaItem(const QString& areaId, const QString& itemId, bool residual);
bool closeWorkAreaItemTab(const QString& itemId);
/// Drops and deletes the area's items, except those whose tab is still open.
void clearWorkAreaItems(KVelkaWorkArea* area);
/// Closes a normal area with all its tabs: its window when it is shown, else through a close handler.
bool removeWorkArea(const QString& areaId);
/// The records of the window's document tabs that are neither locked nor fixed items.
void collectWindowRecoverItems(KVelkaMainWindow* window, QList<KVelkaWorkAreaRecoverItem>& records);

// Recently closed documents (work_area_residual.cpp)

/// Records a closed item in the shared residual area of the residual user, replacing an entry of the same
/// document.
void _addResidualItemTo(const QString& itemId);

} // namespace KVelkaWorkAreaFace
