#pragma once

#include <QString>
#include <QStringList>

/// The X display of this test, used as a person would use it, through xdotool. Start it before the application.
namespace desktop {

/// Gives this test an X server with a window manager of its own.
void start();

/// Visible windows of process `pid` whose title matches the regular expression `titlePattern`.
QStringList windows(const QString& titlePattern, qint64 pid);
/// Waits until such a window shows; empty when none does within the wait limit.
QString waitForWindow(const QString& titlePattern, qint64 pid);
/// Waits until process `pid` shows no window matching the pattern.
[[nodiscard]] bool waitForNoWindow(const QString& titlePattern, qint64 pid);
QString title(const QString& window);

/// Brings the window to the front and gives it the keyboard.
[[nodiscard]] bool activate(const QString& window);
/// Types text into the focused window.
void type(const QString& text);
/// Presses keys such as "ctrl+s" in the focused window.
void press(const QString& keys);
/// Moves the mouse into the window and clicks the button there: 1 left, 2 middle, 3 right, 4 to 7 the wheel, 8 and
/// 9 back and forward.
[[nodiscard]] bool click(const QString& window, int button);

/// Clicks the button at the point (x, y) of the window.
[[nodiscard]] bool clickAt(const QString& window, int x, int y, int button);
/// Drags with the left button held along the row y of the window, from x `fromX` to x `toX`, in small steps as a
/// hand moves.
[[nodiscard]] bool drag(const QString& window, int fromX, int toX, int y);
/// The width of the window, 0 when it is gone.
int width(const QString& window);

/// Saves a picture of the whole screen as `<name>.png` in the build's folder of end-to-end pictures, and gives its
/// path; empty when it could not be taken.
QString saveScreenshot(const QString& name);

} // namespace desktop
