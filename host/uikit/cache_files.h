#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

/// Keeps the bytes of files that are read again and again, such as icon resources. Any thread may ask.
class KCacheFileManager : public QObject
{
    Q_OBJECT

public:
    explicit KCacheFileManager(QObject* parent = nullptr);

    /// The bytes of the file, read again when its size or time changed since; empty when it cannot be read.
    QByteArray getFileCache(const QString& filePath);

private:
    struct Entry;
    QMutex m_mutex;
    QHash<QString, std::shared_ptr<const Entry>> m_entries;
};

/// Folders of per-user caches.
class KCachePathMaker
{
public:
    /// `<home>/cache/<user>` with the id escaped into one folder name; empty for an empty id.
    static QString getUserCacheFileRootPath(const QString& userId);
};
