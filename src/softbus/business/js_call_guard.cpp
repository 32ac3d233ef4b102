#include "softbus/business/js_call_guard.h"

#include "softbus/business/js_result.h"

#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_js_context.h"
#include "workarea/gui_thread.h"

#include <QThread>

namespace SoftBus::Business {

namespace {

constexpr auto kLifeName = "deviceBusCallbacks";

/// A child of the handler that tells the handler's callbacks when it has gone.
class HandlerLife : public QObject
{
public:
    explicit HandlerLife(QObject* handler)
        : QObject(handler)
    {
        setObjectName(kLifeName);
    }

    ~HandlerLife() override { *alive = false; }

    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

std::shared_ptr<const std::atomic<bool>> lifeOf(QObject* handler)
{
    auto* life = static_cast<HandlerLife*>(handler->findChild<QObject*>(kLifeName, Qt::FindDirectChildrenOnly));
    if (!life)
        life = new HandlerLife(handler);
    return life->alive;
}

template<typename Outcome>
void publish(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& context, const QVariant& data, Outcome outcome)
{
    KxWebViewAsynJSObject* page = handler->jsObject();
    if (!page)
        return;
    KxWebViewJSContext answer = context;
    setJsResult(answer.result(), data, outcome);
    page->publishResult(answer);
}

} // namespace

JsCallGuard::JsCallGuard(KxWebViewJSApiHandler* handler)
    : m_handler(handler)
    , m_thread(handler->thread())
    , m_alive(lifeOf(handler))
{
}

void JsCallGuard::deliver(std::function<void(KxWebViewJSApiHandler*)> task) const
{
    if (QThread::currentThread() == m_thread) {
        if (m_handler)
            task(m_handler);
        return;
    }
    postToGuiThread(m_handler, [handler = m_handler, task = std::move(task)] { task(handler); });
}

void publishAnswer(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& context, const QVariant& data, int code)
{
    publish(handler, context, data, code);
}

void publishAnswer(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& context, const QVariant& data,
                   bool success)
{
    publish(handler, context, data, success);
}

void fireEvent(KxWebViewJSApiHandler* handler, const QString& name, const QJsonObject& payload)
{
    KxWebViewAsynJSObject* page = handler->jsObject();
    KxJSApiEventHandler* events = page ? page->eventHandler() : nullptr;
    if (events)
        events->broadcastEvent(name, JsonHelper::convertQJsonToString(payload));
}

} // namespace SoftBus::Business
