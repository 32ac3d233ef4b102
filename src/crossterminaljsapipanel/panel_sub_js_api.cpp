#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "crossterminaljsapipanel/panel_tags.h"
#include "workarea/log.h"

#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/lite_style.h"
#include "uikit/web_view_js_context.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kWorkAreaId = QStringLiteral("workAreaId");
const QString kTagId = QStringLiteral("tagId");

void answer(KxWebViewJSContext& context, bool result)
{
    context.result()["callstatus"] = "ok";
    context.result()["result"] = result;
}

/// `text` as a script's string literal: quotes, backslashes and line ends of a page's text stay text.
QString scriptString(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

KVelkaCrossTerminalPanelSubJsApi::KVelkaCrossTerminalPanelSubJsApi(KxWebViewContainer* container)
    : KVelkaCommonJSAPI(container)
{
}

KVelkaCrossTerminalPanelSubJsApi::~KVelkaCrossTerminalPanelSubJsApi() = default;

void KVelkaCrossTerminalPanelSubJsApi::setWebView(KVelkaCrossTerminalPanelSubWidget* view)
{
    if (!view) {
        logError("%1: failed! subWidget is nullptr", Q_FUNC_INFO);
        return;
    }
    m_view = view;
    logError("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubJsApi::notifyJsShowEvent()
{
    KxJSApiEventHandler* events = eventHandler();
    if (!events) {
        logInfo("%1 : eventHandler() invalid!", Q_FUNC_INFO);
        return;
    }
    events->broadcastEvent(QStringLiteral("crossterminal.subwidget.event.show"), QStringLiteral("{}"));
    logInfo("%1", Q_FUNC_INFO);
}

bool KVelkaCrossTerminalPanelSubJsApi::doCallFunction(const QString& method, KxWebViewJSContext& context,
                                                      QObject* handler)
{
    const bool called = KVelkaCommonJSAPI::doCallFunction(method, context, handler);
    logError("%1: method = %2", Q_FUNC_INFO, method);
    return called;
}

QVariantMap KVelkaCrossTerminalPanelSubJsApi::getParams(const KxWebViewJSContext& context) const
{
    const QVariantMap params = context.getValue(QString::fromLatin1(KxWebViewJSContext::kParamsKey), QString()).toMap();
    if (!params.isEmpty())
        return params;
    const QString method =
        context.getValue(QString::fromLatin1(KxWebViewJSContext::kMethodKey), QStringLiteral("unKnown method"))
            .toString();
    // The method's name comes from the page: it goes into the script as a string, never as code.
    const QString message =
        QStringLiteral("Call method %1 warning.Please put parameters into the \"params\" object.").arg(method);
    if (m_view)
        m_view->executeJavaScript(QStringLiteral("(function(){alert(%1);}());").arg(scriptString(message)));
    return {};
}

void KVelkaCrossTerminalPanelSubJsApi::getApplicationInfo(KxWebViewJSContext& context)
{
    context.result()["callstatus"] = "ok";
    context.result()["jsApiVersion"] = "1.0";
}

void KVelkaCrossTerminalPanelSubJsApi::setPageReady(KxWebViewJSContext& context)
{
    if (m_view)
        m_view->setPageReady();
    answer(context, m_view != nullptr);
    logInfo("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubJsApi::closeWidget(KxWebViewJSContext& context)
{
    if (m_view)
        m_view->closeSubWidget();
    answer(context, m_view != nullptr);
    logInfo("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubJsApi::resize(KxWebViewJSContext& context)
{
    const QVariantMap params = getParams(context);
    const int width = params.value(QStringLiteral("width")).toInt();
    const int height = params.value(QStringLiteral("height")).toInt();
    if (!m_view) {
        logError("%1: failed! m_subWidget is nullptr", Q_FUNC_INFO);
        answer(context, false);
        return;
    }
    if (width > 0)
        m_view->setFixedWidth(int(KLiteStyle::dpiScaled(width)));
    if (height > 0)
        m_view->setFixedHeight(int(KLiteStyle::dpiScaled(height)));
    answer(context, true);
    logInfo("%1: width = %2, height = %3", Q_FUNC_INFO, width, height);
}

void KVelkaCrossTerminalPanelSubJsApi::getData(KxWebViewJSContext& context)
{
    const QJsonObject data = m_view ? QJsonObject::fromVariantMap(m_view->getData()) : QJsonObject();
    context.result()["data"] = JsonHelper::convertQJsonToJsonCpp(data);
    answer(context, m_view != nullptr);
    logInfo("%1", Q_FUNC_INFO);
}

void KVelkaCrossTerminalPanelSubJsApi::openTag(KxWebViewJSContext& context)
{
    const QVariantMap params = getParams(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    const QString tagId = params.value(kTagId).toString();
    const bool opened = KCrossTerminalTags::openTag(Q_FUNC_INFO, workAreaId, tagId);
    if (opened && m_view && m_view->getParentWidget()) {
        m_view->getParentWidget()->close();
        m_view->closeSubWidget();
    }
    answer(context, opened);
    if (opened)
        logError("%1 : workAreaId = %2, tagId = %3", Q_FUNC_INFO, workAreaId, tagId);
}

void KVelkaCrossTerminalPanelSubJsApi::closeTag(KxWebViewJSContext& context)
{
    const QVariantMap params = getParams(context);
    answer(context, KCrossTerminalTags::closeTag(Q_FUNC_INFO, params.value(kWorkAreaId).toString(),
                                                 params.value(kTagId).toString(), std::nullopt));
}
