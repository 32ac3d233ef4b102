#pragma once

#include <QString>

#include <string>
#include <type_traits>

/// A value as it appears in a log line: numbers, enumerators and booleans in decimal, pointers in hexadecimal.
template<typename T>
QString toText(const T& value)
{
    if constexpr (std::is_convertible_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, std::string>)
        return QString::fromStdString(value);
    else if constexpr (std::is_enum_v<T> || std::is_same_v<T, bool>)
        return QString::number(static_cast<qint64>(value));
    else if constexpr (std::is_pointer_v<T>)
        return "0x" + QString::number(reinterpret_cast<quintptr>(value), 16);
    else
        return QString::number(value);
}

/// Fills "%1", "%2", ... in one pass, so that a value which itself holds "%2" stays as it is.
template<typename... Values>
QString formatText(const QString& format, const Values&... values)
{
    if constexpr (sizeof...(Values) == 0)
        return format;
    else
        return format.arg(toText(values)...);
}
