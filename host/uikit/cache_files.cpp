#include "uikit/cache_files.h"

#include "runtime/dirs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

struct KCacheFileManager::Entry
{
    qint64 size;
    QDateTime modified;
    QByteArray bytes;
};

KCacheFileManager::KCacheFileManager(QObject* parent)
    : QObject(parent)
{
}

QByteArray KCacheFileManager::getFileCache(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return {};
    {
        const QMutexLocker locker(&m_mutex);
        const auto cached = m_entries.value(filePath);
        if (cached && cached->size == info.size() && cached->modified == info.lastModified())
            return cached->bytes;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto entry = std::make_shared<const Entry>(Entry{info.size(), info.lastModified(), file.readAll()});
    const QMutexLocker locker(&m_mutex);
    m_entries.insert(filePath, entry);
    return entry->bytes;
}

QString KCachePathMaker::getUserCacheFileRootPath(const QString& userId)
{
    if (userId.isEmpty())
        return {};
    // One folder for any id: no separator or dot name leaves the cache folder.
    const QString folder = QString::fromLatin1(QUrl::toPercentEncoding(userId, {}, "."));
    return plx::dirs::dedivoHome() + "/cache/" + folder;
}
