#pragma once

#include "softbus/business/communicator.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class KxWebViewJSApiHandler;
class KxWebViewJSContext;
class QThread;

namespace SoftBus::Business {

/// What the device-bus callbacks of a page handler hold: they may run on any thread, and reach the handler only on
/// its own thread (the GUI thread), only while it lives. Make it on the handler's thread.
class JsCallGuard
{
public:
    explicit JsCallGuard(KxWebViewJSApiHandler* handler);

    /// Whether the handler is still there. Any thread may ask.
    bool handlerAlive() const { return *m_alive; }

    /// Runs `task` with the handler: at once when called on the handler's thread, else queued to it. Dropped once
    /// the handler is gone.
    void deliver(std::function<void(KxWebViewJSApiHandler* handler)> task) const;

private:
    QPointer<KxWebViewJSApiHandler> m_handler; ///< looked at on the handler's thread only
    QThread* m_thread;
    std::shared_ptr<const std::atomic<bool>> m_alive;
};

/// The callback of a one-shot proxy request: `answer` runs with the handler, the code and a copy of the reply.
template<typename Reply>
std::function<void(int, const Reply&)>
guardedReply(KxWebViewJSApiHandler* handler, std::function<void(KxWebViewJSApiHandler*, int, const Reply&)> answer)
{
    return [guard = JsCallGuard(handler), answer = std::move(answer)](int code, const Reply& reply) {
        guard.deliver([answer, code, reply](KxWebViewJSApiHandler* live) { answer(live, code, reply); });
    };
}

/// The callback of a proxy subscription: the same, and Finished once the handler is gone, so that the proxy drops it.
template<typename Notice>
std::function<CobLifeState(int, const Notice&)>
guardedNotice(KxWebViewJSApiHandler* handler, std::function<void(KxWebViewJSApiHandler*, int, const Notice&)> answer)
{
    return [guard = JsCallGuard(handler), answer = std::move(answer)](int code, const Notice& notice) {
        if (!guard.handlerAlive())
            return CobLifeState::Finished;
        guard.deliver([answer, code, notice](KxWebViewJSApiHandler* live) { answer(live, code, notice); });
        return CobLifeState::Continue;
    };
}

/// Sets the answer on a copy of `context` and sends it through the handler's page object; dropped without one.
void publishAnswer(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& context, const QVariant& data, int code);
void publishAnswer(KxWebViewJSApiHandler* handler, const KxWebViewJSContext& context, const QVariant& data,
                   bool success);

/// Sends the event `name` with `payload` to the handler's page; dropped without a page or without its event sink.
void fireEvent(KxWebViewJSApiHandler* handler, const QString& name, const QJsonObject& payload);

} // namespace SoftBus::Business
