#include "uikit/logger.h"

#include "runtime/line_file.h"

#include <QString>

namespace {

plx::KLineFile& logFile()
{
    static plx::KLineFile& file = plx::KLineFile::underHome("logs/qor.log");
    return file;
}

/// Appends wide text (one code point per `wchar_t` here) as UTF-8; what is not a character becomes U+FFFD.
void appendUtf8(QByteArray& out, const std::wstring& text)
{
    for (const wchar_t wide : text) {
        const auto code = char32_t(wide);
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | code >> 6);
            out += char(0x80 | (code & 0x3f));
        } else if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) {
            out += "\xef\xbf\xbd";
        } else if (code < 0x10000) {
            out += char(0xe0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3f));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xf0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3f));
            out += char(0x80 | (code >> 6 & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }
}

// Straight to UTF-8: a line is written for most things that happen, and a pass through QString costs more than the
// rest of the line.
void write(char level, const std::wstring& tag, const std::wstring& text)
{
    QByteArray line;
    line.reserve(int(tag.size() + text.size()) + 8);
    line += level;
    line += ' ';
    appendUtf8(line, tag);
    line += ": ";
    appendUtf8(line, text);
    logFile().appendStampedUtf8(line);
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
