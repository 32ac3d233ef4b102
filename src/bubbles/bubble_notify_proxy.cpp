#include "bubbles/bubble_notify_proxy.h"

#include "platform/named_signal.h"

namespace {

constexpr auto kCloseEvent = "transferfilebubble_close_event";

} // namespace

KBubbleNotifyProxy::KBubbleNotifyProxy(QObject* parent)
    : QObject(parent)
{
}

KBubbleNotifyProxy::~KBubbleNotifyProxy()
{
    stopWatch();
}

void KBubbleNotifyProxy::startWatch()
{
    if (m_watching)
        return;
    m_watching = true;
    if (!m_notifier) {
        m_notifier = new KNamedSignal(kCloseEvent, this);
        connect(m_notifier, &KNamedSignal::raised, this, &KBubbleNotifyProxy::onCloseActived);
    }
    m_notifier->listen();
}

void KBubbleNotifyProxy::stopWatch()
{
    if (!m_watching)
        return;
    m_watching = false;
    // This may run inside the notifier's own signal: it goes later, but is let go of now, so that a watch that
    // starts again right away makes a fresh one.
    if (KNamedSignal* notifier = m_notifier) {
        m_notifier = nullptr;
        notifier->stopListening();
        notifier->disconnect(this);
        notifier->deleteLater();
    }
}

void KBubbleNotifyProxy::notifyOthers()
{
    KNamedSignal(kCloseEvent).raise();
}

void KBubbleNotifyProxy::onCloseActived()
{
    emit sigCloseNotify();
    stopWatch();
}
