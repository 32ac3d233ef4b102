/*
 * Converts each Qt string to a wide string and passes it to the logger at the matching level under
 * one tag.
 */
#include "frame/frame_log.h"

#include "uikit/logger.h"

namespace {

const std::wstring kTag = L"kvelkarion";

} // namespace

namespace frame_log {

void info(const QString& text)
{
    KxLoggerLite::writeInfo(kTag, text.toStdWString());
}

void warning(const QString& text)
{
    KxLoggerLite::writeWarning(kTag, text.toStdWString());
}

void error(const QString& text)
{
    KxLoggerLite::writeError(kTag, text.toStdWString());
}

} // namespace frame_log
