#pragma once

#include "workarea/text_format.h"

/// The numbers are not in order of severity.
enum class LogLevel { Info = 0, Error = 1, Warning = 2 };

/// The name under which the host logger files a line.
struct LogTag
{
    const wchar_t* name;
};

inline constexpr LogTag kPanelLog{L"crossterminalpanel"};
inline constexpr LogTag kAddOnLog{L"kvelkaworkarea"};
inline constexpr LogTag kFrameLog{L"kvelkarion"};

/// Writes one line to the host logger, from any thread. An unknown level writes nothing.
void workAreaLog(LogLevel level, const QString& text, LogTag tag = kPanelLog);

/// Writes a formatted line at one level. By convention "%1" is the name of the function that logs:
///
///     logInfo("%1 : workAreaId = %2", Q_FUNC_INFO, id);
///     logError(kAddOnLog, "%1: no window", Q_FUNC_INFO);
struct LogWriter
{
    LogLevel level;

    template<typename... Values>
    void operator()(LogTag tag, const QString& format, const Values&... values) const
    {
        workAreaLog(level, formatText(format, values...), tag);
    }

    template<typename... Values>
    void operator()(const QString& format, const Values&... values) const
    {
        (*this)(kPanelLog, format, values...);
    }
};

inline constexpr LogWriter logInfo{LogLevel::Info};
inline constexpr LogWriter logWarning{LogLevel::Warning};
inline constexpr LogWriter logError{LogLevel::Error};
