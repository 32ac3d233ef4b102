// The methods with which the panel's page reaches the transfer features, its switches, the folders of other devices
// and the child view beside the panel.
#include "bubbles/relay_bubble_mgr.h"
#include "bubbles/remote_data_mgr.h"
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "manager/plugin_settings.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "cloud/lumo_types.h"
#include "frame/page.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/json_helper.h"
#include "uikit/lite_style.h"
#include "uikit/web_view_js_context.h"

#include <QCursor>
#include <QJsonObject>

using namespace KCrossTerminalJsAnswer;

namespace {

constexpr auto kFirstRelayLabelKey = "isFirstRelayLabel";
const QString kTransferHelperSource = QStringLiteral("crossterminalpanel");

using KVelkaWorkAreaHelper::cloudProxy;

/// Whether the cross-account transfer library is installed and declares the feature; asked once per process. The
/// host's plug-in manager declares no features of its plug-ins, so none is found here.
bool isCrossAccountTransferFeatureSupport()
{
    static const bool supported = [] {
        logInfo(kAddOnLog, "%1, mirtalshift feature not support", "isCrossAccountTransferFeatureSupport");
        return false;
    }();
    return supported;
}

} // namespace

void KVelkaCrossTerminalJsApi::showTransferHelper(KxWebViewJSContext& context)
{
    if (!KVelkaWorkAreaHelper::isSoftbusTransferHelperEnabled()) {
        logWarning("%1 : TransferHelper not enable", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KCloudSvrProxy* proxy = cloudProxy();
    if (!proxy) {
        logError("%1 : velkaApp or velkaApp->cloudSvrProxy() is nullptr", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    // The service is started, or the user asked to sign in, and the page asks again later.
    if (!proxy->checkLumoRunning()) {
        logWarning("%1 : Lumo not running", KVELKA_DECORATED_NAME);
        proxy->startLumoProcess(QString(), /*wait=*/false);
        setSuccess(context, false);
        return;
    }
    if (!proxy->isLogined()) {
        logWarning("%1 : not login", KVELKA_DECORATED_NAME);
        proxy->login(/*reason=*/0, QString(), QString());
        setSuccess(context, false);
        return;
    }
    qor::lumo::LumoIpcArg argument;
    argument.method = "showTransferHelperDlg";
    argument.argMap = {{"src", kTransferHelperSource.toStdString()}};
    proxy->asyncCall(QStringLiteral("lumoIpcCall"), QGenericArgument("LumoIpcArg", &argument), nullptr, QString());
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::isTransferHelperAvailable(KxWebViewJSContext& context)
{
    setAvailable(context, KVelkaWorkAreaHelper::isSoftbusTransferHelperEnabled());
}

void KVelkaCrossTerminalJsApi::isFirstRelayLabel(KxWebViewJSContext& context)
{
    context.result()["result"] = isFirstRelayLabel();
    context.result()["callstatus"] = "ok";
}

bool KVelkaCrossTerminalJsApi::isFirstRelayLabel() const
{
    return m_settings && m_settings->value(kFirstRelayLabelKey, true).toBool();
}

void KVelkaCrossTerminalJsApi::showFirstRelayWidget(KxWebViewJSContext& context)
{
    context.setDefaultPublishResult(true);
    KVelkaRelayBubbleMgr* bubbles = KVelkaRelayBubbleMgr::instance();
    if (!bubbles) {
        logInfo("%1 : instance is Empty", KVELKA_DECORATED_NAME);
        context.result()["callstatus"] = "error";
        return;
    }
    const QVariantMap params = args(context);
    RelayFileInfo info;
    info.deviceId = params.value(QStringLiteral("deviceId")).toString();
    info.tag.name = params.value(QStringLiteral("name")).toString();
    info.tag.uuid = params.value(QStringLiteral("uuid")).toString();
    info.tag.fileId = params.value(QStringLiteral("fileid")).toString();
    info.tag.ftype = params.value(QStringLiteral("ftype")).toString();
    // Switched off by the remote configuration: the page relays without the hint.
    if (!bubbles->showFirstRelayWidget(info)) {
        context.result()["callstatus"] = "error";
        return;
    }
    emit queryClose();
    if (m_settings && isFirstRelayLabel())
        m_settings->setValue(kFirstRelayLabelKey, false);
    context.result()["callstatus"] = "ok";
}

void KVelkaCrossTerminalJsApi::showSubWidget(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    const QVariantMap data = params.value(QStringLiteral("data")).toMap();
    const int height = params.value(QStringLiteral("height")).toInt();
    if (data.isEmpty()) {
        logError("%1 : failed! data is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    QWidget* owner = panel();
    if (!owner) {
        logError("%1 : failed! panel is nullptr", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    if (!m_subWidget)
        m_subWidget = new KVelkaCrossTerminalPanelSubWidget(owner);
    // To the left of the panel, its top level with the pointer, its bottom never below the panel's. The child
    // takes the height scaled, so it is placed by that height.
    const int scaledHeight = int(KLiteStyle::dpiScaled(height));
    const int panelBottom = owner->pos().y() + owner->height();
    int y = QCursor::pos().y();
    if (y + scaledHeight > panelBottom)
        y = panelBottom - scaledHeight;
    m_subWidget->move(owner->pos().x() - m_subWidget->width(), y);
    m_subWidget->showSubWidget(data, height);
    setSuccess(context, true);
    logInfo("%1", KVELKA_DECORATED_NAME);
}

void KVelkaCrossTerminalJsApi::closeSubWidget(KxWebViewJSContext& context)
{
    if (!m_subWidget) {
        logError("%1, failed! SubWidget is nullptr", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    // A pointer that moved on into the child keeps it open.
    if (!m_subWidget->geometry().contains(QCursor::pos()))
        m_subWidget->close();
    setSuccess(context, true);
    logInfo("%1", KVELKA_DECORATED_NAME);
}

void KVelkaCrossTerminalJsApi::multiDeviceTransferActionSwitch(KxWebViewJSContext& context)
{
    context.result()["switch"] = KCrossTerminalRemoteDataMgr::instance()->getCrossAccountTransferSwitch()
                                 && isCrossAccountTransferFeatureSupport();
    setSuccess(context, true);
}
