#pragma once

class KVelkaApplication;

/// When a call asks the cloud service for a window of the suite that this shell does not have, says so in a plain
/// passing notice in the current window's status line that names the window asked for.
void showSuiteWindowNotices(KVelkaApplication& application);
