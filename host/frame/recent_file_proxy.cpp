/*
 * Keeps the recent files in memory; adding and removing normalise the path alike, so that a record
 * can be found again.
 */
#include "frame/recent_file_proxy.h"

#include <QDir>

QStringList KVelkaRecentFileProxy::recentFiles() const
{
    return m_files;
}

void KVelkaRecentFileProxy::addRecentFileRecord(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // Removing first avoids duplicates: adding b to [a, b] gives [b, a].
    m_files.removeAll(clean);
    m_files.prepend(clean);
    while (m_files.size() > kLongestList)
        m_files.removeLast();
}

void KVelkaRecentFileProxy::removeRecord(const QString& path)
{
    m_files.removeAll(QDir::cleanPath(QDir::fromNativeSeparators(path)));
}
