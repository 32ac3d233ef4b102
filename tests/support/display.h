#pragma once

/// Gives this process and its children an X server of their own, with a window manager, until the process exits.
/// Activation, the mouse and web views need one. Call it before the application is made.
void useRealDisplay();
