#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <string>

class KCloudSvrProxy;
class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaTabBar;
class QImage;
class QWidget;
struct KVelkaWorkAreaRecoverItem;

/// Questions about the environment and thin wrappers of frame and UI-kit services that every part of the add-on
/// asks in the same way, with the same keys and defaults.
namespace KVelkaWorkAreaHelper {

// Ids and record texts (ids.cpp)

/// Decimal seconds since the epoch followed directly by a per-process counter: unique within a process, ordered
/// by time across processes. Names work areas, items, residual sets and pushed tags.
QString newResidualId();
/// Whether a group name read from the "workarea" record may serve as an area id: an independent app type's group,
/// or an id whose time part is not in the future. Logs under the frame's tag.
bool checkSettingDataGroupId(const QString& group);
/// Whether a residual id may name a residual record: empty (the shared one), "residual" or decimal digits. Ids
/// come from pages and stored records and end up in file names, so nothing else is let through.
/// Only digits, and a number that fits 64 bits: the form of every id this add-on makes.
bool isDecimalId(const QString& text);
bool isValidResidualCfgId(const QString& id);
/// "1" or "0".
QString boolToString(bool value);
/// True only for exactly "1".
bool stringToBool(const QString& text);

// Environment (environment.cpp)

/// True when the plug-in setting says so, or when the add-on's resources lie outside the suite's frameworks
/// folder. Computed once per process.
bool isAgilityMode();
bool readAgilityModeSetting();
/// The add-on's resources folder; asked again while it comes back empty.
QString getResourcesDir();
/// An address inside the add-on's library, by which the runtime finds the add-on's own files.
const void* moduleAddress();
bool isSoftbusTransferHelperEnabled();
/// A per-user value below the product version's "plugins/workarea" group; invalid when absent.
QVariant readPluginRegistryValue(const QString& key);
/// The signed-in user's id, empty when nobody is signed in.
QString getLoginUserId();
qint64 getCurrentPid();
bool hasBackupRecoverItems();
bool isStartupNeedOpenFile();
/// A word-processor tab whose document lies in the signed-in user's print temporary folder.
bool isPrintTempDocument(KVelkaSubPage* subPage);
bool isPrintTempPath(const QString& path);
/// Whether work areas follow sub-pages of this type: all but start pages and the frame's own tool pages.
bool isWorkAreaPageType(int pageType);
/// The same for a sub-page; true for null.
bool isWorkAreaSubPageType(KVelkaSubPage* subPage);
/// The frame's visibility reason under which work areas hide the tabs of areas that are not shown.
int getWorkAreaSubPageControlType();
QString normalizeStartupUrl(const QString& url);

// Frame and UI-kit services (environment.cpp, frame_helpers.cpp)

/// Posts a telemetry event; nothing without the data-collection service.
void postGeneralEvent(const QString& name, const QHash<QString, QString>& values);
/// The image as Base64 of its PNG form; empty when it cannot be encoded.
QByteArray imageToBase64Png(const QImage& image);
/// A short notice centred near the top of the parent's main window; nothing for a null parent or an empty text.
void showToast(QWidget* parent, const QString& text);
/// A length of the design in whole pixels of the screen's scale.
int scaled(double value);
/// The application's cloud-service proxy; null without an application.
KCloudSvrProxy* cloudProxy();
/// The main window that holds `widget`; null for none.
KVelkaMainWindow* mainWindowOf(QWidget* widget);
/// The window's current tab; null for a null window.
KVelkaSubPage* currentSubPage(KVelkaMainWindow* window);
/// Puts the sub-page's tab at the end of its group in `tabBar`; nothing when the bar does not hold it.
void moveTabToEnd(KVelkaTabBar* tabBar, KVelkaSubPage* subPage);

// Windows and residual areas (work_area_helper_windows.cpp)

/// Reloads the residual areas when residual saving is on.
void refreshResidualWorkArea(bool useSettingsUser);
/// A new main window beside `reference` (the current window when null), not shown. `placed` tells whether a
/// window gave it its place. Without `withNewWorkArea` the manager gives it no area of its own.
KVelkaMainWindow* createNewMainWindow(KVelkaMainWindow* reference, bool withNewWorkArea, bool* placed);
/// Moves a tab to the end of another window's tabs without letting the frame close the window that it leaves.
bool moveSubPageToMainWindow(KVelkaSubPage* subPage, KVelkaMainWindow* window);

// The process's mouse hook (mouse_hook.cpp)

/// Takes one reference of the hook through which floating windows learn of mouse presses anywhere on the screen,
/// installing it when none is. A hook that cannot be installed is logged and tried again at the next reference; the
/// reference counts all the same. False only for a broken count.
bool installMouseHook();
/// Gives one reference back; the last one removes the hook. False when no reference is held.
bool uninstallMouseHook();
bool isMouseHookInstalled();
/// Where the hook delivers each press: to the work-area manager, when there is one.
void mouseHookProc(int code, quintptr message, qintptr data);

// Reopening a recorded document (recover_file.cpp)

/// How `recoverFile` places the reopened page.
inline constexpr int kRecoverAsCurrent = 0;
inline constexpr int kRecoverInBackground = 1;
/// Reopens a recorded document as a new page of the window; true when the page took the record.
bool recoverFile(KVelkaMainWindow* window, const KVelkaWorkAreaRecoverItem& record, int mode, bool flag);
/// Whether another device's reply reports the cloud file open there.
bool isFileOpenInTagResponse(const QString& fileId, const std::map<std::string, std::string>& reply);

} // namespace KVelkaWorkAreaHelper
