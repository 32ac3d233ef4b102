#pragma once

#include <string>

/// The suite's log, `<home>/logs/qor.log`: one line per call, on disk within a few tens of milliseconds and at exit.
/// Any thread may write to it.
class KxLoggerLite
{
public:
    static void writeInfo(const std::wstring& tag, const std::wstring& text);
    static void writeWarning(const std::wstring& tag, const std::wstring& text);
    static void writeError(const std::wstring& tag, const std::wstring& text);
    /// Writes every line given so far before returning.
    static void flush();
};
