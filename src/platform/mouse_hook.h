#pragma once

#include <QString>

/// Mouse-button presses anywhere on the screen, also on the windows of other programs, for floating windows that
/// close on a press outside them. A press reaches the procedure on the GUI thread as the button-down message number
/// that the suite's receivers know (`Message`), with code 0 and no data. Presses are only watched, never taken: every
/// program still gets its own.
///
/// On X11 the presses come from XInput2 raw events of the root window, without a grab. Where the application has no
/// X11 windows (offscreen, Wayland) only presses on the application's own windows can be seen, through an event
/// filter of the application.
namespace KVelkaMouseHook {

enum Message : quintptr {
    NoPress = 0,
    LeftButtonDown = 513,
    RightButtonDown = 516,
    MiddleButtonDown = 519,
    ExtraButtonDown = 523,
};

using Procedure = void (*)(int code, quintptr message, qintptr data);

/// Starts watching, replacing a hook that is installed. Call it on the GUI thread of a running application. False,
/// with the reason in `error`, when the presses cannot be watched; nothing is installed then.
bool install(Procedure procedure, QString* error = nullptr);
/// Stops watching; nothing when no hook is installed. The hook also goes with the application.
void uninstall();
bool isInstalled();

/// Whether `message` is a button press: one of the four above, or the same on a window's frame (161, 164, 167 and
/// 171), which other hooks of the suite report.
bool isButtonDown(quintptr message);

/// The message of an X11 pointer button; `NoPress` for the wheel (buttons 4 to 7) and unknown buttons.
Message messageOfX11Button(quint32 button);
/// The message of a Qt mouse button; `NoPress` for none or several.
Message messageOfQtButton(Qt::MouseButton button);

} // namespace KVelkaMouseHook
