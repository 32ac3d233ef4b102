#pragma once

#include <QDateTime>
#include <QString>

/// The machine's host name without its local domain, as other devices show it.
QString hostNameWithoutLocalDomain();

/// `dateTime` in a Qt date-time format such as "yyMMdd@hhmmss".
QString formatDateTime(const QDateTime& dateTime, const QString& format);
