#include "platform/mouse_hook.h"

#include "platform/x11_press_listener.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

constexpr int kHookAction = 0;

/// Sees the presses on the application's own windows, where nothing shows those of other programs. Each press
/// reaches the window first and then, through the application again, its widgets; only the first counts.
class ApplicationPressFilter : public QObject
{
public:
    ApplicationPressFilter(KVelkaMouseHook::Procedure procedure, QObject* parent)
        : QObject(parent)
        , m_procedure(procedure)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt turns the second press of a double click into the double-click event.
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (press && watched->isWindowType()) {
            if (const auto message = KVelkaMouseHook::messageOfQtButton(static_cast<QMouseEvent*>(event)->button()))
                m_procedure(kHookAction, message, 0);
        }
        return false;
    }

private:
    KVelkaMouseHook::Procedure m_procedure;
};

// Owned by the application, so that it goes with it.
QPointer<QObject> g_hook;

} // namespace

namespace KVelkaMouseHook {

bool install(Procedure procedure, QString* error)
{
    uninstall();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || !procedure) {
        if (error)
            *error = QStringLiteral("no application to watch the mouse in");
        return false;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        auto* filter = new ApplicationPressFilter(procedure, application);
        application->installEventFilter(filter);
        g_hook = filter;
        return true;
    }
    std::unique_ptr<KX11PressListener> listener = KX11PressListener::open(procedure, error);
    if (!listener)
        return false;
    listener->setParent(application);
    g_hook = listener.release();
    return true;
}

void uninstall()
{
    delete g_hook.data();
}

bool isInstalled()
{
    return !g_hook.isNull();
}

Message messageOfX11Button(quint32 button)
{
    switch (button) {
    case 1:
        return LeftButtonDown;
    case 2:
        return MiddleButtonDown;
    case 3:
        return RightButtonDown;
    case 8:
    case 9:
        return ExtraButtonDown;
    default:
        return NoPress;
    }
}

bool isButtonDown(quintptr message)
{
    constexpr quintptr kFrameOffset = LeftButtonDown - 161; // the frame's messages lie 352 below the client's
    switch (message) {
    case LeftButtonDown:
    case RightButtonDown:
    case MiddleButtonDown:
    case ExtraButtonDown:
    case LeftButtonDown - kFrameOffset:
    case RightButtonDown - kFrameOffset:
    case MiddleButtonDown - kFrameOffset:
    case ExtraButtonDown - kFrameOffset:
        return true;
    default:
        return false;
    }
}

Message messageOfQtButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButtonDown;
    case Qt::MiddleButton:
        return MiddleButtonDown;
    case Qt::RightButton:
        return RightButtonDown;
    case Qt::BackButton:
    case Qt::ForwardButton:
        return ExtraButtonDown;
    default:
        return NoPress;
    }
}

} // namespace KVelkaMouseHook
