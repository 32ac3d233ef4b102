#include "platform/host_info.h"

#include <QHostInfo>

QString hostNameWithoutLocalDomain()
{
    QString name = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    if (!domain.isEmpty() && name.endsWith('.' + domain, Qt::CaseInsensitive))
        name.chop(domain.size() + 1);
    // Link-local names carry ".local" even without a configured domain.
    const QLatin1String kLinkLocal(".local");
    if (name.endsWith(kLinkLocal, Qt::CaseInsensitive))
        name.chop(kLinkLocal.size());
    return name;
}

QString formatDateTime(const QDateTime& dateTime, const QString& format)
{
    return dateTime.toString(format);
}
