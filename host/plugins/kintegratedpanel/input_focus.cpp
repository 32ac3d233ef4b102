#include "input_focus.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr auto kXcbEventType = "xcb_generic_event_t";
// The high bit of an X event's type marks an event that another client sent.
constexpr quint8 kXcbEventTypeMask = 0x7f;

/// The window that has the keyboard focus now, asked of the X server named by the environment on a connection of
/// its own; none when there is no answer.
xcb_window_t x11FocusWindow()
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return XCB_WINDOW_NONE;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return focus;
}

bool isWithin(const QWindow* window, const QWindow* candidate)
{
    return candidate == window || window->isAncestorOf(candidate);
}

} // namespace

bool isWindowSystemFocusOut(const QByteArray& eventType, const void* message)
{
    if (eventType != kXcbEventType || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & kXcbEventTypeMask) != XCB_FOCUS_OUT)
        return false;
    return reinterpret_cast<const xcb_focus_out_event_t*>(event)->detail != XCB_NOTIFY_DETAIL_POINTER;
}

bool windowSystemFocusIsIn(const QWindow* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (!window)
        return false;
    const xcb_window_t focus = x11FocusWindow();
    if (focus == XCB_WINDOW_NONE)
        return false;
    for (const QWindow* candidate : QGuiApplication::allWindows()) {
        if (candidate->handle() && candidate->winId() == focus && isWithin(window, candidate))
            return true;
    }
    return false;
}
