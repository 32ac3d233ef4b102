#include "uikit/logger.h"

#include <QDebug>

void KxLoggerLite::writeInfo(const std::wstring& tag, const std::wstring& text)
{
    qInfo().noquote() << QString::fromStdWString(tag) << QString::fromStdWString(text);
}

void KxLoggerLite::writeWarning(const std::wstring& tag, const std::wstring& text)
{
    qWarning().noquote() << QString::fromStdWString(tag) << QString::fromStdWString(text);
}

void KxLoggerLite::writeError(const std::wstring& tag, const std::wstring& text)
{
    qCritical().noquote() << QString::fromStdWString(tag) << QString::fromStdWString(text);
}
