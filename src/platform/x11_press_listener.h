#pragma once

#include "platform/mouse_hook.h"

#include <QObject>

#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

/// Hands each raw button press of the X server to a procedure. It has a connection of its own, so it sees the
/// presses whatever the toolkit does with its connection, and it selects the raw events of the root window, which
/// the server sends to every client that asks, grab or no grab.
class KX11PressListener : public QObject
{
    Q_OBJECT
public:
    /// A listener on the display of DISPLAY, or null with the reason in `error`.
    static std::unique_ptr<KX11PressListener> open(KVelkaMouseHook::Procedure procedure, QString* error);
    ~KX11PressListener() override;

private:
    KX11PressListener(xcb_connection_t* connection, quint8 extension, KVelkaMouseHook::Procedure procedure);
    void readEvents();

    xcb_connection_t* m_connection;
    quint8 m_extension;
    KVelkaMouseHook::Procedure m_procedure;
    QSocketNotifier* m_notifier;
};
