#include "workarea/cross_terminal_util.h"

#include "manager/plugin_settings.h"
#include "platform/bios.h"
#include "platform/registry.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/startup.h"
#include "frame/work_area_records.h"
#include "runtime/config.h"
#include "uikit/plugin_manager.h"

#include <QDir>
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
    if (!window || !KVelkaApplication::instance())
        return;
    // Cloud documents come back through the cloud-files manager, which this frame does not have: every recorded
    // document opens from its path.
    const QString widgetType = KVelkaPluginWidget::convertWidgetType(item.pageType);
    window->notifyOpenFiles({item.filePath}, strategy, nullptr, {}, true, 0);
    logInfo("%1, try open local doc, itemId: %2, title: %3, pageType: %4", "KCrossTerminalUtil::tryToOpenFile", item.id,
            item.title, widgetType);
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
