#include "platform/x11_press_listener.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// Since 2.1 the server sends raw events also while another client holds a grab.
constexpr quint16 kMajorVersion = 2;
constexpr quint16 kMinorVersion = 2;
constexpr int kHookAction = 0;

template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPointer<Reply> adopt(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool hasRawEvents(xcb_connection_t* connection, QString* error)
{
    const auto version = adopt(xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, kMajorVersion, kMinorVersion), nullptr));
    if (!version) {
        setError(error, QStringLiteral("the X server did not answer the XInput version query"));
        return false;
    }
    if (version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1)) {
        setError(error, QStringLiteral("the X server has XInput %1.%2, raw events need 2.1")
                            .arg(version->major_version)
                            .arg(version->minor_version));
        return false;
    }
    return true;
}

bool selectRawPresses(xcb_connection_t* connection, xcb_window_t root, QString* error)
{
    struct
    {
        xcb_input_event_mask_t head;
        quint32 mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const auto failure =
        adopt(xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &selection.head)));
    if (failure) {
        setError(error,
                 QStringLiteral("the X server refused the raw button events, error %1").arg(failure->error_code));
        return false;
    }
    return true;
}

xcb_window_t rootOfScreen(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; screens.rem > 0 && index < screen; ++index)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

std::unique_ptr<KX11PressListener> KX11PressListener::open(KVelkaMouseHook::Procedure procedure, QString* error)
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const auto closeOnFailure = [connection] {
        xcb_disconnect(connection);
        return nullptr;
    };
    if (xcb_connection_has_error(connection)) {
        setError(error,
                 QStringLiteral("no connection to the X server of DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY")));
        return closeOnFailure();
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) {
        setError(error, QStringLiteral("the X server has no XInput extension"));
        return closeOnFailure();
    }
    const xcb_window_t root = rootOfScreen(connection, screen);
    if (root == XCB_WINDOW_NONE) {
        setError(error, QStringLiteral("the X server has no screen %1").arg(screen));
        return closeOnFailure();
    }
    if (!hasRawEvents(connection, error) || !selectRawPresses(connection, root, error))
        return closeOnFailure();
    return std::unique_ptr<KX11PressListener>(new KX11PressListener(connection, extension->major_opcode, procedure));
}

KX11PressListener::KX11PressListener(xcb_connection_t* connection, quint8 extension,
                                     KVelkaMouseHook::Procedure procedure)
    : m_connection(connection)
    , m_extension(extension)
    , m_procedure(procedure)
    , m_notifier(new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &KX11PressListener::readEvents);
    // Events that came in with the answers of the set-up already wait in the connection, and the socket will not
    // tell of them.
    QTimer::singleShot(0, this, &KX11PressListener::readEvents);
}

KX11PressListener::~KX11PressListener()
{
    delete m_notifier;
    xcb_disconnect(m_connection);
}

void KX11PressListener::readEvents()
{
    // A receiver may stop the hook.
    const QPointer<KX11PressListener> alive(this);
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const auto owned = adopt(event);
        if ((event->response_type & ~0x80) != XCB_GE_GENERIC)
            continue;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension != m_extension || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            continue;
        const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        if (const auto message = KVelkaMouseHook::messageOfX11Button(press->detail))
            m_procedure(kHookAction, message, 0);
        if (!alive)
            return;
    }
    // A server that went away leaves the socket readable for good.
    if (xcb_connection_has_error(m_connection))
        m_notifier->setEnabled(false);
}
