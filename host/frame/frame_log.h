#pragma once

#include <QString>

/// Log lines of the frame, under the tag "kvelkarion". The format is filled in one pass, so a value holding "%2"
/// stays as it is.
namespace frame_log {

void info(const QString& text);
void warning(const QString& text);
void error(const QString& text);

template<typename... Values>
QString format(const QString& text, const Values&... values)
{
    if constexpr (sizeof...(Values) == 0)
        return text;
    else
        return text.arg(values...);
}

} // namespace frame_log
