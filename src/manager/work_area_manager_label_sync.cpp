#include "manager/work_area_manager.h"

#include "labelsync/document_label_sync.h"
#include "labelsync/send_my_device.h"
#include "labelsync/work_area_label_sync.h"
#include "manager/device_online_listener.h"
#include "manager/telemetry.h"
#include "softbus/business/cloud_call.h"
#include "softbus/business/communicator_proxy.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/tab_bar.h"
#include "runtime/config.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/content_dialog.h"
#include "uikit/lite_style.h"

#include <optional>

namespace {

using SoftBus::Business::KCommunicatorProxy;
using SoftBus::Export::CobLifeState;

constexpr auto kAccountKey = "kvelkaworkarea_switch";
constexpr auto kLineWord = "labelsync";
constexpr auto kShowOtherDevice = "show_crossterminal_other_device";
constexpr auto kRelayFile = "relay_file";
constexpr auto kConfirmIdQuery = "login.params.confirmId";
constexpr QSize kRelayFailedDialogSize(428, 200);

enum LineField { Word = 0, Action = 1, Argument = 2, Token = 3 };

accountsdk::KAccountSdkProxy* accountSdk()
{
    auto* application = KCoreApplication::instance();
    return application ? application->getAccountSDK() : nullptr;
}

/// The relay request of a "relay_file" line; empty when its argument is no Base64 of a JSON object.
std::optional<KLabelSyncTag> relayRequestOf(const QString& argument)
{
    const QString json = QString::fromUtf8(QByteArray::fromBase64(argument.toUtf8()));
    const QJsonObject object = KCrossTerminalUtil::parseJsonObject(json, "KVelkaWorkAreaManager::handleCommandLine");
    if (object.isEmpty())
        return std::nullopt;
    KLabelSyncTag request;
    request.userId = object.value("userId").toString();
    request.deviceId = object.value("deviceId").toString();
    request.uuid = object.value("uuid").toString();
    request.fileId = object.value("fileId").toString();
    request.ftype = object.value("fileType").toString();
    request.name = object.value("fileName").toString();
    return request;
}

/// The account check of a line: an empty id names nobody, so it never matches.
bool isSignedInAs(const QString& userId)
{
    const QString signedIn = KVelkaWorkAreaHelper::getLoginUserId();
    return !signedIn.isEmpty() && signedIn == userId;
}

} // namespace

void KVelkaWorkAreaManager::initLabelSync()
{
    if (auto* application = KVelkaApplication::instance()) {
        accountsdk::KAccountSdkProxy* accounts = application->getAccountSDK();
        if (accounts && accounts->isEnable(kAccountKey))
            connect(accounts, &accountsdk::KAccountSdkProxy::currentAccountChanged, this,
                    &KVelkaWorkAreaManager::onSdkUserInfoChange);
        KCloudSvrProxy* proxy = application->cloudSvrProxy();
        if (proxy && plx::tovc::value("LoginSrc", "version") != QLatin1String("xa"))
            connect(proxy, &KCloudSvrProxy::socketConnected, this, &KVelkaWorkAreaManager::onSocketConnected);
    }
    KWorkAreaLabelSync::instance()->init();
    KDocumentLabelSync* documents = KDocumentLabelSync::instance();
    documents->init();
    connect(documents, &KDocumentLabelSync::sigFileLabelMessageNotice, this,
            &KVelkaWorkAreaManager::sigFileLabelMessageNotice);
    KSendMyDevice::instance()->init();
}

bool KVelkaWorkAreaManager::queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot)
{
    return KDocumentLabelSync::instance()->queryDocumentStatus(params, receiver, slot);
}

bool KVelkaWorkAreaManager::relayDocumentStatus(const QString& cmd, const QVariantMap& params, QObject* receiver,
                                                const QString& slot, const QJsonObject& uploadConf)
{
    return KDocumentLabelSync::instance()->requestRelayCloseFile(cmd, params, receiver, slot, uploadConf);
}

void KVelkaWorkAreaManager::uninitLabelSync()
{
    KWorkAreaLabelSync::instance()->uninit();
}

void KVelkaWorkAreaManager::notifyCommandLineChanged()
{
    constexpr auto kName = "KVelkaWorkAreaManager::notifyCommandLineChanged";
    logInfo(kAddOnLog, "%1: begin", kName);
    m_commandLine = KCrossTerminalUtil::getLabelSyncSoftbusAction();
    accountsdk::KAccountSdkProxy* accounts = accountSdk();
    accountsdk::IAccount* account = accounts ? accounts->getAccount(kAccountKey) : nullptr;
    if (!account)
        return;
    if (!account->isLogined()) {
        handleGuideLogin();
        return;
    }
    if (m_deviceOnline) {
        handleCommandLine(m_commandLine);
        return;
    }
    logInfo(kAddOnLog, "%1: softbusHandleCommandLine = true", kName);
    m_softbusHandleCommandLine = true;
    // The bus answers on a thread of its own; only the GUI thread looks at the manager.
    QPointer<KVelkaWorkAreaManager> guard(this);
    KCommunicatorProxy::instance()->isDeviceOnline([guard](int code, const bool& online) {
        postToGuiThread(guard, [guard, code, online] { guard->onDeviceOnlineReply(code, online); });
    });
}

void KVelkaWorkAreaManager::onDeviceOnlineReply(int code, bool online)
{
    logInfo(kAddOnLog, "%1: error:%2 online:%3 softbusHandleCommandLine:%4",
            "KVelkaWorkAreaManager::onDeviceOnlineReply", code, online, m_softbusHandleCommandLine);
    if (code != 0)
        return;
    m_deviceOnline = online;
    if (online && m_softbusHandleCommandLine) {
        handleCommandLine(m_commandLine);
        m_commandLine.clear();
        m_softbusHandleCommandLine = false;
    }
}

void KVelkaWorkAreaManager::notifyProcessStartupGuideLogin()
{
    logInfo(kAddOnLog, "%1: begin", "KVelkaWorkAreaManager::notifyProcessStartupGuideLogin");
    m_commandLine = KCrossTerminalUtil::getLabelSyncSoftbusAction();
    handleGuideLogin();
}

void KVelkaWorkAreaManager::handleGuideLogin()
{
    accountsdk::KAccountSdkProxy* accounts = accountSdk();
    if (!accounts)
        return;
    logInfo(kAddOnLog, "%1: begin", "KVelkaWorkAreaManager::handleGuideLogin");
    m_confirmId = accounts->generateConfirmId();
    accounts->login({{"src", kAccountKey}, {"confirmId", m_confirmId}, {"bizSrc", "pc_account_loginvireo"}});
    postManuRelayLoginShow();
}

void KVelkaWorkAreaManager::onSdkUserInfoChange()
{
    m_softbusGuideLogin = false;
    accountsdk::KAccountSdkProxy* accounts = accountSdk();
    if (!accounts || m_confirmId.isEmpty())
        return;
    m_softbusGuideLogin = accounts->query(kConfirmIdQuery).toString().compare(m_confirmId, Qt::CaseInsensitive) == 0;
    accounts->confirmLoginSuccess(m_confirmId);
    m_confirmId.clear();
}

void KVelkaWorkAreaManager::onSocketConnected()
{
    KCommunicatorProxy::instance()->listenCurrentDeviceOnlineChange(KDeviceOnlineListener(this));
}

SoftBus::Export::CobLifeState KVelkaWorkAreaManager::onCurrentDeviceOnlineChange(int code, bool online)
{
    constexpr auto kName = "KVelkaWorkAreaManager::onCurrentDeviceOnlineChange";
    logInfo(kAddOnLog, "%1: error:%2 online:%3 softbusGuideLogin:%4, softbusHandleCommandLine:%5", kName, code, online,
            m_softbusGuideLogin, m_softbusHandleCommandLine);
    if (code != 0)
        return CobLifeState::Continue;
    m_deviceOnline = online;
    if (!online)
        return CobLifeState::Continue;
    if (!m_softbusGuideLogin && !m_softbusHandleCommandLine) {
        m_commandLine.clear();
        return CobLifeState::Continue;
    }
    if (m_softbusGuideLogin) {
        logInfo(kAddOnLog, "%1: handleCommandLine begin", kName);
        postManuRelayLoginSuccess();
    } else {
        logInfo(kAddOnLog, "%1: softbusHandleCommandLine begin", kName);
    }
    handleCommandLine(m_commandLine);
    m_commandLine.clear();
    m_softbusGuideLogin = false;
    m_softbusHandleCommandLine = false;
    return CobLifeState::Continue;
}

void KVelkaWorkAreaManager::onMainWindowSplashFinished()
{
    auto* application = KVelkaApplication::instance();
    accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr;
    accountsdk::IAccount* account = accounts ? accounts->getAccountService()->currentAccount() : nullptr;
    KVelkaStartup* startup = application ? application->startupInfo() : nullptr;
    if (!account || !startup)
        return;
    const QString line = startup->getSoftbusAction();
    if (account->isLogined() && line.startsWith(QLatin1String(kLineWord))) {
        logInfo(kAddOnLog, "%1: begin", "KVelkaWorkAreaManager::onMainWindowSplashFinished");
        handleCommandLine(line);
    }
}

void KVelkaWorkAreaManager::handleCommandLine(const QString& line)
{
    constexpr auto kName = "KVelkaWorkAreaManager::handleCommandLine";
    if (line.isEmpty())
        return;
    logInfo(kAddOnLog, "%1: cmd:%2", kName, line);
    const QStringList fields = line.split('&');
    const QString token = fields.value(Token);
    if (!token.isEmpty()) {
        if (token == m_lastCommandToken) {
            logInfo(kAddOnLog, "%1: prev command line same", kName);
            return;
        }
        m_lastCommandToken = token;
    }
    const QString action = fields.value(Action);
    const QString argument = fields.value(Argument);
    if (action == QLatin1String(kShowOtherDevice)) {
        auto* application = KVelkaApplication::instance();
        KVelkaMainWindow* window = application ? application->currentMainWindow() : nullptr;
        KVelkaTabBar* tabBar = window ? window->tabBar() : nullptr;
        if (!tabBar)
            return;
        if (!isSignedInAs(argument)) {
            showRelayFailedDialog();
            return;
        }
        postManuRelaySingleDocs(true, "3");
        tabBar->openCrossTerminalPanel("vireohandoff");
    } else if (action == QLatin1String(kRelayFile)) {
        const std::optional<KLabelSyncTag> request = relayRequestOf(argument);
        if (!request)
            return;
        logInfo(kAddOnLog, "%1: userId:%2 deviceId:%3 uuid:%4 fileId:%5 fileType:%6 fileName:%7", kName,
                request->userId, request->deviceId, request->uuid, request->fileId, request->ftype, request->name);
        if (!isSignedInAs(request->userId)) {
            showRelayFailedDialog();
            return;
        }
        KLabelSyncTag relay = *request;
        relay.source = QStringLiteral("vireo_relay");
        KWorkAreaLabelSync::instance()->relaySoftbussDeviceTag(relay);
    }
}

void KVelkaWorkAreaManager::showRelayFailedDialog()
{
    auto* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = application ? application->currentMainWindow() : nullptr;
    if (!window)
        return;
    postManuRelayChangeLogin();
    auto* dialog = new KLiteContentDlg(window, KLiteContentDlg::WarningIcon);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setCustomFrameSize(KLiteStyle::dpiScaledSize(kRelayFailedDialogSize));
    dialog->setTitle(tr("document relay fail"));
    dialog->setContent(
        tr("Qor accounts logged in on the two devices are inconsistent,and the document cannot be continued"));
    dialog->setButtonText(KLiteContentDlg::ConfirmButton, tr("ok"));
    dialog->setButtonVisible(KLiteContentDlg::CancelButton, false);
    dialog->setButtonVisible(KLiteContentDlg::OtherButton, false);
    dialog->setModal(true);
    dialog->show();
}

void KVelkaWorkAreaManager::showSendMyDeviceToast()
{
    SoftBus::Business::callCloudService("showSendMyDeviceToastByTransferHelper", {}, nullptr, {});
}
