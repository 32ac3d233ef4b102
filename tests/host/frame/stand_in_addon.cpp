#include "host/frame/stand_in_addon.h"

#include "frame/application.h"
#include "frame/close_handler.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "uikit/plugin_manager.h"

#include <QWidget>

#include "cloud/lumo_types.h"
#include "uikit/cloud_svr_proxy.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstring>

namespace {

constexpr char kName[] = "__KVelkaWorkAreaManager__";
constexpr int kNameSize = sizeof(kName) - 1;

StandInManager* g_manager = nullptr;
bool g_deletedBeforeTheStore = false;

QString listing(KVelkaMainWindow* window)
{
    auto* app = KVelkaApplication::instance();
    return QStringLiteral("listed=%1 current=%2")
        .arg(app->mainWindows().contains(window))
        .arg(app->currentMainWindow() == window);
}

} // namespace

extern "C" {

Q_DECL_EXPORT void CreateManagerImpl()
{
    if (g_manager)
        return;
    g_manager = new StandInManager;
    g_manager->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->setProperty(kName, QVariant::fromValue<QObject*>(g_manager));
}

Q_DECL_EXPORT void DeleteManagerImpl()
{
    g_deletedBeforeTheStore = KSyncSettingsManager::instance() && KVelkaApplication::instance();
    QCoreApplication::instance()->setProperty(kName, QVariant());
    delete g_manager;
    g_manager = nullptr;
}

Q_DECL_EXPORT void RegisterCrossTerminalPanelImpl()
{
    KPluginManager::registerPluginInstanceObject(QStringLiteral("__KVelkaCrossTerminalPanelManager__"), g_manager);
}

Q_DECL_EXPORT void RegisterSoftbusCenterManagerImpl()
{
    KPluginManager::registerPluginInstanceObject(QStringLiteral("__SoftBusCenterManager__"), g_manager);
}

Q_DECL_EXPORT int GetManagerName(char* buffer, int size)
{
    if (!buffer || size < kNameSize)
        return kNameSize;
    std::memcpy(buffer, kName, kNameSize);
    return 0;
}
}

StandInManager::StandInManager()
{
    const QLatin1String kLabelItem("fileLabelMessageNotice=");
    connect(KVelkaApplication::instance()->cloudSvrProxy()->lumoEventObject(), &KLumoEventObject::signal_broadcast,
            this, [this, kLabelItem](const QString& text) {
                for (const QString& item : text.split(QLatin1Char('&'))) {
                    if (item.startsWith(kLabelItem))
                        emit sigFileLabelMessageNotice(item.mid(kLabelItem.size()));
                }
            });
}

bool StandInManager::queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot)
{
    calls << "query " + params.value("uuid").toString();
    return sendLabelMessage({{"cmd", "get_file_status"}}, params, receiver, slot);
}

bool StandInManager::relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                         const QString& slot, const QJsonObject& uploadConf)
{
    calls << cmd + " " + params.value("uuid").toString();
    return sendLabelMessage({{"cmd", cmd}, {"upload_conf", uploadConf}}, params, receiver, slot);
}

bool StandInManager::sendLabelMessage(const QJsonObject& message, const QVariantMap& params, QObject* receiver,
                                      const QString& slot)
{
    QJsonObject data{{"ftype", params.value("ftype").toDouble()},
                     {"fid", params.value("fileid").toString()},
                     {"uuid", params.value("uuid").toString()}};
    if (message.contains("upload_conf"))
        data.insert("upload_conf", message.value("upload_conf"));
    const QJsonObject text{{"cmd", message.value("cmd")}, {"data", data}};
    qor::lumo::LumoIpcArg argument;
    argument.method = "sendFileLabelOnlineMsg";
    argument.argMap = {{"app_id", params.value("appId").toString().toStdString()},
                       {"user_id", params.value("userId").toString().toStdString()},
                       {"device_id", params.value("deviceId").toString().toStdString()},
                       {"data", QJsonDocument(text).toJson(QJsonDocument::Compact).toStdString()}};
    return !KVelkaApplication::instance()
                ->cloudSvrProxy()
                ->asyncCall("lumoIpcCall", QGenericArgument("LumoIpcArg", &argument), receiver, slot)
                .isEmpty();
}

StandInManager* StandInManager::instance()
{
    return g_manager;
}

bool standInDeletedBeforeTheStore()
{
    return g_deletedBeforeTheStore;
}

void StandInManager::notifyMainWindowAdd(KVelkaMainWindow* window)
{
    calls << QStringLiteral("add %1 tabBar=%2").arg(listing(window)).arg(window->tabBar() != nullptr);
}

bool StandInManager::notifyMainWindowRecover(KVelkaMainWindow*)
{
    calls << "recover";
    return true;
}

void StandInManager::notifySubPageAboutActive(KVelkaSubPage* subPage)
{
    calls << QStringLiteral("about-active %1 current=%2").arg(subPage->windowTitle()).arg(subPage->isCurrent());
}

void StandInManager::notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window)
{
    calls << "query-close " + listing(window);
}

KVelkaCloseHandler* StandInManager::createMainWindowCloseHandler(KVelkaMainWindow* window)
{
    calls << "close-handler " + listing(window);
    return closeHandlerFactory ? closeHandlerFactory(window) : nullptr;
}

void StandInManager::notifyOnMainWindowAboutToClose(KVelkaMainWindow* window)
{
    calls << QStringLiteral("about-to-close %1 closing=%2").arg(listing(window)).arg(window->isClosing());
}

void StandInManager::notifyOnCrash()
{
    calls << "crash";
}

void StandInManager::notifySettingsFileOverSize()
{
    calls << "over-size";
}

int StandInManager::getAllRecoverFileCount(int* activeCount)
{
    calls << "count";
    if (activeCount)
        *activeCount = recoverableCount;
    return recoverableCount;
}

QStringList StandInManager::getAllRecoverFileList(int pageType)
{
    return pageType == 3 ? QStringList{"/last/session.txt"} : QStringList{};
}

KVelkaWorkAreaData StandInManager::getWorkAreaData(KVelkaMainWindow*)
{
    return workAreaData;
}

QObject* StandInManager::notifyPopup(KVelkaMainWindow*, QRect)
{
    calls << "work-area popup";
    return this;
}

bool StandInManager::isCrossTerminalAvailable()
{
    return crossTerminalAvailable;
}

QObject* StandInManager::popupCrossTerminalPanel(QWidget* button, QRect anchor, const QString& source,
                                                 const QVariantMap& extra)
{
    const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    calls << QStringLiteral("panel %1 source=%2 anchor=%3 extra=%4")
                 .arg(button->objectName(), source, anchor == global ? "button" : "elsewhere")
                 .arg(extra.size());
    return this;
}

void StandInManager::setFlags(const QVariantMap& flags)
{
    calls << QStringLiteral("flags newCrossPanel=%1").arg(flags.value("newCrossPanel").toBool());
}
