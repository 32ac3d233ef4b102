#include "uikit/web_view_bridge.h"

#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_js_context.h"

KxWebViewBridge::KxWebViewBridge(KxWebViewAsynJSObject* pageObject, QObject* parent)
    : QObject(parent)
    , m_pageObject(pageObject)
    , m_events(new KxJSApiEventHandler(this))
{
    connect(m_events, &KxJSApiEventHandler::eventBroadcast, this, &KxWebViewBridge::eventRaised);
    // A call arrives inside the engine's own message dispatch, and runs later, from a timer: the engine's work is
    // driven by posted events, which an event loop entered from a posted event (a queued call) does not see. A
    // method that runs an event loop, as a menu does, would stall the page until it returned.
    m_dispatch.setSingleShot(true);
    m_dispatch.setInterval(0);
    connect(&m_dispatch, &QTimer::timeout, this, &KxWebViewBridge::runNextCall);
}

KxWebViewBridge::~KxWebViewBridge() = default;

KxWebViewAsynJSObject* KxWebViewBridge::pageObject() const
{
    return m_pageObject;
}

void KxWebViewBridge::answer(const KxWebViewJSContext& context)
{
    if (!context.m_bridge)
        return;
    const Json::Value& result = context.result();
    emit context.m_bridge->answered(
        context.m_callId, JsonHelper::jsonSerialize(result.isNull() ? Json::Value(Json::objectValue) : result));
}

void KxWebViewBridge::refuse(const KxWebViewJSContext& context, const QString& message)
{
    if (context.m_bridge)
        emit context.m_bridge->failed(context.m_callId, message);
}

void KxWebViewBridge::call(const QString& method, const QJsonValue& params, const QString& callId)
{
    m_calls.push_back({method, params, callId});
    if (!m_dispatch.isActive())
        m_dispatch.start();
}

void KxWebViewBridge::runNextCall()
{
    if (m_calls.empty())
        return;
    const Call next = m_calls.front();
    m_calls.pop_front();
    // Restarted first, so that calls keep coming while this one runs an event loop of its own.
    if (!m_calls.empty())
        m_dispatch.start();

    KxWebViewJSContext context(next.method, next.params, next.callId, this);
    const QPointer<KxWebViewAsynJSObject> pageObject = m_pageObject;
    if (!pageObject) {
        refuse(context, QStringLiteral("The page has no script object."));
        return;
    }
    pageObject->handleMethod(next.method, context);
}
