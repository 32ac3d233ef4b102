#pragma once

/// Writes Qt's own messages, and those of the frame and the add-on that go through qDebug() and its kin, into the
/// suite's log under the home as well as to the terminal.
void logQtMessages();
