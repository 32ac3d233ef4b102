#pragma once

#include <QMutex>
#include <QString>
#include <QVector>

/// The process's mount table, read again only after the kernel reports a change of it.
class MountTable
{
public:
    static MountTable& instance();

    /// Whether the file system that holds `cleanPath` (absolute, cleaned) is a network or optical one. Looks at the
    /// table only, never at the path.
    bool isRemoteOrOptical(const QString& cleanPath);

    struct Mount
    {
        QString mountPoint;
        QString type;
    };

    /// Parses the text of a mount table.
    static QVector<Mount> parse(const QByteArray& table);
    /// The type of the file system holding the path, by the longest mount point that contains it.
    static QString typeOfPath(const QVector<Mount>& mounts, const QString& cleanPath);
    static bool isRemoteOrOpticalType(const QString& type);

private:
    MountTable() = default;
    ~MountTable();
    void refreshIfChanged();

    QMutex m_mutex;
    int m_descriptor = -1;
    QVector<Mount> m_mounts;
};
