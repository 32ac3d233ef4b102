#pragma once

#include "workarea/gui_thread.h"

#include "bus/soft_bus_export.h"

#include <QPointer>

#include <atomic>
#include <memory>

/// A device-bus listener of this device's online state for `Receiver`, which takes each notice on the GUI thread
/// with `onCurrentDeviceOnlineChange(int code, bool online)` and answers whether to keep listening. The bus calls the
/// listener on a thread of its own: there it touches nothing but an atomic state, and the guard of the receiver is
/// looked at on the GUI thread alone. Once the receiver is gone, or has answered Finished, the next notice ends the
/// listening.
template<typename Receiver>
class KDeviceOnlineListener
{
public:
    using CobLifeState = SoftBus::Export::CobLifeState;

    /// Make it on the GUI thread.
    explicit KDeviceOnlineListener(Receiver* receiver)
        : m_receiver(receiver)
    {
    }

    CobLifeState operator()(int code, const bool& online) const
    {
        if (m_state->load() == CobLifeState::Finished)
            return CobLifeState::Finished;
        postToGuiThread([receiver = m_receiver, state = m_state, code, online] {
            state->store(receiver ? receiver->onCurrentDeviceOnlineChange(code, online) : CobLifeState::Finished);
        });
        return CobLifeState::Continue;
    }

private:
    QPointer<Receiver> m_receiver;
    std::shared_ptr<std::atomic<int>> m_state = std::make_shared<std::atomic<int>>(CobLifeState::Continue);
};
