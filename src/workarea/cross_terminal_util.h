#pragma once

#include "frame/page.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
struct KLabelSyncDevice;
struct KVelkaWorkAreaRecoverItem;

/// Page types, identities of windows and documents across processes and devices, and small utilities that the
/// work areas, label sync, the panels and the bubbles share. None of them keeps state beyond a few values cached
/// for the process.
namespace KCrossTerminalUtil {

// Page types (page_types.cpp)

/// "writer", "vek", "ppt", "web", "pdf", "ofd", else "unknown".
QString pageTypeName(int pageType);
/// The frame's widget-type name and default suffix of an app type such as "writer" (any letter case); an unknown
/// app type gives "invalidWidgetType" and "invalidSuffix".
void appTypeToWidgetType(const QString& appType, QString& widgetType, QString& suffix);
/// Documents of the suite.
bool isValidWorkAreaDocItem(int pageType);
/// Pages that are not documents of the suite but are still recorded.
bool isOtherWorkAreaPageType(int pageType);
/// Either of the two: the pages that work areas record.
bool isRecordedPageType(int pageType);

// Identities (identities.cpp). They hold the process id and an object address, so they name nothing in another
// process.

/// "<pid>_<address>"; empty for null.
QString mainWindowUuid(KVelkaMainWindow* window);
/// The identity of the object's main window, else of the current main window.
QString getMainWindowUuid(QObject* object);
KVelkaMainWindow* findMainWindowByUuid(const QString& uuid);
/// "<page-type name>_<pid>_<address>" of a document sub-page; empty for other sub-pages.
QString subPageUuid(KVelkaSubPage* subPage);
KVelkaSubPage* findSubPageByUuid(const QString& uuid);

// Recorded documents (recover_items.cpp)

/// See the platform's rule: case and "\" fold only for paths from other systems.
bool isSamePath(const QString& first, const QString& second);
/// Whether the list holds the same document of the same page type, by id, path or cloud file id.
bool isRecoverItemInList(const KVelkaWorkAreaRecoverItem& item, const QList<KVelkaWorkAreaRecoverItem>& list);
/// The first live item that is the same document, by id, path, cloud file id or "url", whatever its page type.
bool findWorkAreaItem(const KVelkaWorkAreaRecoverItem& item, const QList<QPointer<KVelkaWorkAreaItem>>& items,
                      KVelkaWorkAreaItem** found);
/// Removes from the residual areas every item that is the same document as an entry of `invalidItems`.
void removeInvalidListWorkAreaItems(const QList<QPointer<KVelkaWorkArea>>& areas,
                                    const QList<KVelkaWorkAreaRecoverItem>& invalidItems);

// Utilities (cross_terminal_util.cpp)

/// The plug-in setting "crossTerminalEntranceVisible", read once per process.
bool isCrossTerminalAvailable();
/// Whether the machine is the suite vendor's own hardware, by its firmware's maker.
bool isVireoDevice();
/// The start-up soft-bus action when it begins with "labelsync", else empty.
QString getLabelSyncSoftbusAction();
void showStartPage(KVelkaMainWindow* window);
/// Opens a recorded document in the window: from the cloud when it has a cloud file id and is not roaming, else
/// from its path. Whether it opened is the frame's concern.
void tryToOpenFile(KVelkaMainWindow* window, const KVelkaWorkAreaRecoverItem& item, KVelkaPage::ProxyStrategy strategy);
/// A JSON object, or an empty one with a log line naming `caller`.
QJsonObject parseJsonObject(const QString& content, const QString& caller);
/// Fills the device's status, registration time, identity and type from a device object of the device bus; a part
/// that the object lacks leaves those fields as they were. False only for a null device.
bool parseSoftBusDeviceInfo(const QJsonObject& object, KLabelSyncDevice* device);
/// Registers the add-on's icon resource once, whether or not that succeeds, until `unregisterIconsResource`.
void registerIconsResource();
/// Gives the icon resource back to Qt: the add-on does so as it shuts down, or the registration outlives it.
void unregisterIconsResource();
/// A file in the add-on's resources folder.
QString resourceFilePath(const QString& relativePath);

} // namespace KCrossTerminalUtil

/// Loads the drawing-entry plug-in of the PC maker's manager for document pages, where that manager is installed.
namespace KQuanbyDrawUtil {
void handleQuanbyDrawEntryPlugin(int pageType);
} // namespace KQuanbyDrawUtil
