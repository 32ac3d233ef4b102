#pragma once

class QByteArray;
class QWindow;

/// Whether the window system still gives the keyboard to `window` or to one of its native children. Asked of the
/// X server itself, so that it holds whatever the toolkit has made of the focus events so far; true off X11, where
/// the toolkit's word is all there is.
bool windowSystemFocusIsIn(const QWindow* window);

/// Whether a native event of the toolkit tells that the window system has taken the keyboard from the window that
/// received it: an X11 focus-out that is not merely about where the pointer is.
bool isWindowSystemFocusOut(const QByteArray& eventType, const void* message);
