#pragma once

#include "uikit/logger.h"

#include <QString>

/// One line of the store in the suite's log.
inline void logSyncSettings(void (*write)(const std::wstring&, const std::wstring&), const QString& text)
{
    write(L"kvelkarion", text.toStdWString());
}
