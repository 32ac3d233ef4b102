#pragma once

#include "runtime/dirs.h"
#include "runtime/line_file.h"
#include "uikit/logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

/// What the host has written to its log and telemetry files under the home, after writing what is pending.

/// The log lines, in order, that contain `marker`.
inline QStringList logLinesWith(const QString& marker)
{
    KxLoggerLite::flush();
    QFile file(plx::dirs::dedivoHome() + "/logs/qor.log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const QString text = QString::fromUtf8(line); text.contains(marker))
            lines.append(text);
    }
    return lines;
}

/// The recorded telemetry events of that name, oldest first.
inline QList<QJsonObject> telemetryEvents(const QString& name)
{
    plx::KLineFile::underHome("telemetry/events.log").flush();
    QFile file(plx::dirs::dedivoHome() + "/telemetry/events.log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value("name").toString() == name)
            events.append(event);
    }
    return events;
}
