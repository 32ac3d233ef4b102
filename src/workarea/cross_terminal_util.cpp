#include "workarea/cross_terminal_util.h"

#include "labelsync/label_sync_records.h"
#include "manager/plugin_settings.h"
#include "platform/bios.h"
#include "platform/registry.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_files_mgr.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/startup.h"
#include "frame/work_area_records.h"
#include "runtime/config.h"
#include "uikit/plugin_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QResource>

namespace {

/// The file of the icon resource once it has been registered, whether or not that succeeded; empty otherwise.
QString& registeredIconsResource()
{
    static QString file;
    return file;
}

constexpr auto kEntranceVisibleKey = "crossTerminalEntranceVisible";
constexpr auto kVendor = "VIREO";
constexpr auto kLabelSyncAction = "labelsync";
constexpr auto kIconsResource = "mui/default/icons.data";

// The drawing entry of a PC maker's manager, for the suite's own document kinds.
constexpr auto kDrawFunction = "KQuanbyDrawUtil::handleQuanbyDrawEntryPlugin";
constexpr auto kDrawPlugin = "kquanbydraw";
constexpr int kDrawPageTypes[] = {KVelkaPluginWidget::pageQor, KVelkaPluginWidget::pageVek,
                                  KVelkaPluginWidget::pageDax};

constexpr auto kOpenFunction = "KCrossTerminalUtil::tryToOpenFile";
constexpr auto kCloudSourceKey = "csource";
constexpr auto kCloudSource = "crossterminal";
constexpr auto kCloudFileIdKey = "fileid";
constexpr auto kRoamingFlag = "1";

/// A document that comes back from the cloud: one with a cloud file id that is a number other than 0 and that is
/// not roaming. A roaming document, like a local one, opens from its path.
bool isCloudDocument(const KVelkaWorkAreaRecoverItem& item, const QString& fileId)
{
    if (fileId.isEmpty() || fileId.toLongLong(nullptr, 10) == 0)
        return false;
    const auto roaming = item.extendMap.constFind(RecordKey::kIsRoaming);
    return roaming == item.extendMap.cend() || roaming->toString() != QLatin1String(kRoamingFlag);
}

QVariantMap cloudOpenParameters(const KVelkaWorkAreaRecoverItem& item, const QString& fileId)
{
    QVariantMap parameters = item.extendMap;
    parameters.insert(kCloudSourceKey, kCloudSource);
    parameters.insert(kCloudFileIdKey, fileId);
    if (!parameters.contains(RecordKey::kFileName))
        parameters.insert(RecordKey::kFileName, QFileInfo(item.filePath).completeBaseName());
    return parameters;
}

bool isDrawManagerInstalled()
{
    static const bool installed =
        readSystemRegistryValue("Quanby", "Config", "QuanbyPCManager/QuanbyMediaResource", 0).toInt() == 1;
    return installed;
}

} // namespace

bool KCrossTerminalUtil::isCrossTerminalAvailable()
{
    static const bool available = [] {
        const bool visible = KVelkaWorkAreaSettings().value(kEntranceVisibleKey, true).toBool();
        logInfo("isCrossTerminalAvailable isEntranceVisibleInReg: %1", visible);
        return visible;
    }();
    return available;
}

bool KCrossTerminalUtil::isVireoDevice()
{
    return biosManufacturer().compare(QLatin1String(kVendor), Qt::CaseInsensitive) == 0;
}

QString KCrossTerminalUtil::getLabelSyncSoftbusAction()
{
    auto* application = KVelkaApplication::instance();
    KVelkaStartup* startup = application ? application->startupInfo() : nullptr;
    if (!startup)
        return {};
    const QString action = startup->getSoftbusAction();
    return action.startsWith(QLatin1String(kLabelSyncAction)) ? action : QString();
}

void KCrossTerminalUtil::showStartPage(KVelkaMainWindow* window)
{
    KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
    if (!area)
        return;
    if (KVelkaPage* startPage = area->pageByType(KVelkaPluginWidget::pageStart)) {
        area->setCurrentPage(startPage);
        return;
    }
    if (KVelkaProxySubPage* proxy = area->startPageProxySubPage())
        proxy->activate({}, true);
}

void KCrossTerminalUtil::tryToOpenFile(KVelkaMainWindow* window, const KVelkaWorkAreaRecoverItem& item,
                                       KVelkaPage::ProxyStrategy strategy)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!window || !application)
        return;
    const QString widgetType = KVelkaPluginWidget::convertWidgetType(item.pageType);
    KVelkaCloudFilesMgr* cloudFiles = application->cloudFilesMgr();
    const QString fileId = item.fileId();
    if (cloudFiles && isCloudDocument(item, fileId)) {
        cloudFiles->downloadAndOpen(cloudOpenParameters(item, fileId), window);
        logInfo("%1, try open roaming doc, itemId: %2, title: %3, pageType: %4, fileid: %5, url: %6", kOpenFunction,
                item.id, item.title, widgetType, fileId, item.extendMap.value(RecordKey::kUrl).toString());
        return;
    }
    window->notifyOpenFiles({item.filePath}, strategy, nullptr, {}, true, 0);
    logInfo("%1, try open local doc, itemId: %2, title: %3, pageType: %4", kOpenFunction, item.id, item.title,
            widgetType);
}

QJsonObject KCrossTerminalUtil::parseJsonObject(const QString& content, const QString& caller)
{
    if (content.isEmpty()) {
        logInfo("%1 : empty content for parsing", caller);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        logInfo("%1 : errorCode: %2, errorString: %3", caller, error.error, error.errorString());
        return {};
    }
    if (document.isEmpty() || document.isNull() || !document.isObject()) {
        logInfo("%1 : empty or invalid json content", caller);
        return {};
    }
    return document.object();
}

bool KCrossTerminalUtil::parseSoftBusDeviceInfo(const QJsonObject& object, KLabelSyncDevice* device)
{
    if (!device)
        return false;
    device->status = object.value(QLatin1String("status")).toInt();
    device->registerTime = object.value(QLatin1String("register_time")).toInt();
    if (const QJsonObject identity = object.value(QLatin1String("identify_info")).toObject(); !identity.isEmpty()) {
        device->appId = identity.value(QLatin1String("app_id")).toString();
        device->userId = identity.value(QLatin1String("user_id")).toString();
        device->deviceId = identity.value(QLatin1String("device_id")).toString();
        device->deviceName = identity.value(QLatin1String("device_name")).toString();
    }
    if (const QJsonObject client = object.value(QLatin1String("client_info")).toObject(); !client.isEmpty())
        device->deviceType = client.value(QLatin1String("type")).toString();
    return true;
}

void KCrossTerminalUtil::registerIconsResource()
{
    QString& registered = registeredIconsResource();
    if (!registered.isEmpty())
        return;
    registered = resourceFilePath(kIconsResource);
    QResource::registerResource(registered);
}

void KCrossTerminalUtil::unregisterIconsResource()
{
    QString& registered = registeredIconsResource();
    if (registered.isEmpty())
        return;
    QResource::unregisterResource(registered);
    registered.clear();
}

QString KCrossTerminalUtil::resourceFilePath(const QString& relativePath)
{
    return QDir(KVelkaWorkAreaHelper::getResourcesDir()).filePath(relativePath);
}

void KQuanbyDrawUtil::handleQuanbyDrawEntryPlugin(int pageType)
{
    if (plx::tovc::support("I18nVersion")) {
        logInfo("%1 QuanbyDraw not supported by Multi-Lang", kDrawFunction);
        return;
    }
    if (std::find(std::begin(kDrawPageTypes), std::end(kDrawPageTypes), pageType) == std::end(kDrawPageTypes))
        return;
    if (!isDrawManagerInstalled())
        return;
    KPluginManager* plugins = KPluginManager::getInstance();
    if (KPlugin* plugin = plugins ? plugins->getPlugin(kDrawPlugin) : nullptr)
        plugin->load(0);
}
