/*
 * Formats a log line under the bubble's tag; a null object leaves the class name empty.
 */
#include "bubbles/dovra_log.h"

#include <QMetaObject>
#include <QObject>

void dovraLog(const QObject* object, const char* function, const QString& message)
{
    const QString className = object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    logInfo(kDovraLog, "%1::%2 %3", className, QString::fromLatin1(function), message);
}
