#pragma once

class QWindow;

/// Whether the window system still gives the keyboard to `window` or to one of its native children. Asked of the
/// X server itself, so that it holds whatever the toolkit has made of the focus events so far; true off X11, where
/// the toolkit's word is all there is.
bool windowSystemFocusIsIn(const QWindow* window);
