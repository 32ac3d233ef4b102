#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class KVelkaMenu;
class KVelkaTab;
struct KVelkaWorkAreaData;
class KVelkaWorkAreaTabMenuInfoCollectter;
class QAction;
class QFont;

/// The work-area entries of tab context menus: "Move to workArea" with a submenu that moves the tab into another
/// work area or a new window, and, for an item that no window shows, a menu of its own with "Open" and "Close". The
/// actions carry the ids they act on as properties and look everything up again when they fire.
class KVelkaWorkAreaMenuActionManager : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaMenuActionManager(QObject* parent = nullptr);

    /// Adds the move item for the item `itemId` to the menu. `tab`, when given, is the tab whose menu it is.
    void addTabMenuWorkAreaAction(KVelkaMenu* menu, const QString& itemId, const QString& relativeWorkAreaId,
                                  const QVariantMap& postInfo, KVelkaTab* tab);
    /// Lets the telemetry follow the menu of the item.
    void addTabMenuPostInfo(KVelkaMenu* menu, const QString& itemId, const QVariantMap& postInfo);
    /// Shows the context menu of a work-area item at the mouse: its tab's own, or else "Open", the move item and
    /// "Close". Returns when the menu has closed.
    void popupMenu(const QString& workAreaId, const QString& itemId, const QString& source,
                   const QString& relativeWorkAreaId);

    KVelkaWorkAreaTabMenuInfoCollectter* infoCollector() const;

    /// What a per-area move action shows in the open-tab-manager panel mode: the area's active or only document
    /// without its extension, and how many more tabs it holds, elided to fit. `firstItemTitle` counts only for an
    /// area of one item.
    static QString areaLabel(const KVelkaWorkAreaData& data, int itemCount, const QString& firstItemTitle,
                             const QFont& font);

private slots:
    void onWorkAreaItemTrigger();
    void onCreateAreaItemTrigger();
    void onOpenActionTrigger();
    void onCloseActionTrigger();

private:
    KVelkaWorkAreaTabMenuInfoCollectter* m_menuInfoCollet;
};
