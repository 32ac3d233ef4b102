/*
 * Gives the panel's page its script object and binds a handler to each name space the page can
 * call. The constructor only adds the skin image scheme to the container; the handlers are made
 * later, in `initHandlers`, whose closing signal tells the panel that `jsApi()` can be used.
 */
#include "crossterminaljsapipanel/panel_js_wrapper.h"

#include "crossterminaljsapipanel/device_center_js_handler.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/skin_scheme.h"
#include "labelsync/label_sync_js_api_handler.h"
#include "workarea/log.h"

#include "uikit/web_view_container.h"
#include "uikit/web_view_scheme.h"

namespace {

const QString kCommonNameSpace = QStringLiteral("crossterminal.common");
const QString kLabelSyncNameSpace = QStringLiteral("softbus.common");
const QString kDeviceCenterNameSpace = QStringLiteral("devicecenter.external");

} // namespace

KVelkaCrossTerminalJsWrapper::KVelkaCrossTerminalJsWrapper(KxWebViewContainer* container, QWidget* panel)
    : KVelkaCommonJSAPI(container)
    , m_panel(panel)
{
    if (container)
        container->addCustomScheme(skinImageScheme());
}

KVelkaCrossTerminalJsWrapper::~KVelkaCrossTerminalJsWrapper() = default;

void KVelkaCrossTerminalJsWrapper::initHandlers()
{
    // A second call ends here, so `m_jsApi` is not replaced and no signal is connected twice.
    if (isHandlersValid()) {
        logError("%1 : handlers invalid!", Q_FUNC_INFO);
        return;
    }
    m_jsApi = new KVelkaCrossTerminalJsApi(this);
    setHandler(kCommonNameSpace, m_jsApi);
    // Queued: the wish to close is passed on from the event loop, after the script call that
    // raised it has returned.
    connect(m_jsApi, &KVelkaCrossTerminalJsApi::queryClose, this, &KVelkaCrossTerminalJsWrapper::queryClose,
            Qt::QueuedConnection);
    connect(this, &KVelkaCrossTerminalJsWrapper::sigPanelHide, m_jsApi, &KVelkaCrossTerminalJsApi::onPanelHide,
            Qt::QueuedConnection);

    auto* labelSync = new KLabelSyncJSApiHandler(this, this);
    setHandler(kLabelSyncNameSpace, labelSync);
    connect(labelSync, &KLabelSyncJSApiHandler::queryClose, this, &KVelkaCrossTerminalJsWrapper::queryClose,
            Qt::QueuedConnection);

    setHandler(kDeviceCenterNameSpace, new KDeviceCenter::External::KDeviceCenterJSHandler(this, this));

    // The signal comes last because the panel's `onJsApiHandlerInited` reads `jsApi()` as soon as
    // it is told.
    KVelkaCommonJSAPI::initHandlers();
    emit sigJsApiHandlerInited();
}
