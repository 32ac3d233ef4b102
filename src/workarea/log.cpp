#include "workarea/log.h"

#include "uikit/logger.h"

void workAreaLog(LogLevel level, const QString& text, LogTag tag)
{
    switch (level) {
    case LogLevel::Info:
        KxLoggerLite::writeInfo(tag.name, text.toStdWString());
        break;
    case LogLevel::Error:
        KxLoggerLite::writeError(tag.name, text.toStdWString());
        break;
    case LogLevel::Warning:
        KxLoggerLite::writeWarning(tag.name, text.toStdWString());
        break;
    }
}
