#include "uikit/logger.h"

#include "runtime/line_file.h"

#include <QString>

namespace {

plx::KLineFile& logFile()
{
    static plx::KLineFile& file = plx::KLineFile::underHome("logs/qor.log");
    return file;
}

void write(char level, const std::wstring& tag, const std::wstring& text)
{
    logFile().appendStamped(
        QStringLiteral("%1 %2: %3").arg(QChar(level), QString::fromStdWString(tag), QString::fromStdWString(text)));
}

} // namespace

void KxLoggerLite::writeInfo(const std::wstring& tag, const std::wstring& text)
{
    write('I', tag, text);
}

void KxLoggerLite::writeWarning(const std::wstring& tag, const std::wstring& text)
{
    write('W', tag, text);
}

void KxLoggerLite::writeError(const std::wstring& tag, const std::wstring& text)
{
    write('E', tag, text);
}

void KxLoggerLite::flush()
{
    logFile().flush();
}
