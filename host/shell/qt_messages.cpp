/*
 * Puts a handler in front of the one Qt had before: each message is written to the suite's log by
 * severity, then passed on.
 */
#include "shell/qt_messages.h"

#include "uikit/logger.h"

#include <QString>

namespace {

constexpr auto kTag = L"qt";

QtMessageHandler terminal = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::wstring text = qFormatLogMessage(type, context, message).toStdWString();
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        KxLoggerLite::writeInfo(kTag, text);
        break;
    case QtWarningMsg:
        KxLoggerLite::writeWarning(kTag, text);
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        KxLoggerLite::writeError(kTag, text);
        // A fatal message ends the process as soon as the handler returns.
        KxLoggerLite::flush();
        break;
    }
    terminal(type, context, message);
}

} // namespace

void logQtMessages()
{
    // Call this once. A second call would get onMessage back as the previous handler, and
    // onMessage would then call itself without end.
    terminal = qInstallMessageHandler(onMessage);
}
