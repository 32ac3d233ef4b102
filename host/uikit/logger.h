#pragma once

#include <string>

/// The suite's log. Any thread may write to it.
class KxLoggerLite
{
public:
    static void writeInfo(const std::wstring& tag, const std::wstring& text);
    static void writeWarning(const std::wstring& tag, const std::wstring& text);
    static void writeError(const std::wstring& tag, const std::wstring& text);
};
