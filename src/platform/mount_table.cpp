#include "platform/mount_table.h"

#include <QList>
#include <QSet>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr auto kMountTable = "/proc/self/mounts";

// The table escapes blanks, tabs, new lines and backslashes in its fields as three octal digits.
QString unescapeField(const QByteArray& field)
{
    QByteArray text;
    text.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        text.append(field.at(i));
    }
    return QString::fromUtf8(text);
}

QByteArray readAll(int descriptor)
{
    QByteArray table;
    lseek(descriptor, 0, SEEK_SET);
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count <= 0)
            break;
        table.append(buffer, static_cast<int>(count));
    }
    return table;
}

bool contains(const QString& mountPoint, const QString& path)
{
    if (mountPoint == QLatin1String("/"))
        return true;
    return path == mountPoint || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == '/');
}

} // namespace

MountTable& MountTable::instance()
{
    static MountTable table;
    return table;
}

MountTable::~MountTable()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

QVector<MountTable::Mount> MountTable::parse(const QByteArray& table)
{
    QVector<Mount> mounts;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        mounts.append({unescapeField(fields.at(1)), QString::fromUtf8(fields.at(2))});
    }
    return mounts;
}

QString MountTable::typeOfPath(const QVector<Mount>& mounts, const QString& cleanPath)
{
    QString type;
    int longest = -1;
    // A later mount on the same point hides an earlier one, hence ">=".
    for (const Mount& mount : mounts) {
        if (mount.mountPoint.size() >= longest && contains(mount.mountPoint, cleanPath)) {
            longest = mount.mountPoint.size();
            type = mount.type;
        }
    }
    return type;
}

bool MountTable::isRemoteOrOpticalType(const QString& type)
{
    static const QSet<QString> kTypes{
        "nfs",         "nfs4",      "cifs",          "smb3",           "smbfs",       "ncpfs",   "afs",
        "coda",        "9p",        "ceph",          "glusterfs",      "lustre",      "davfs",   "fuse.sshfs",
        "fuse.rclone", "fuse.s3fs", "fuse.smbnetfs", "fuse.curlftpfs", "fuse.davfs2", "iso9660", "udf",
    };
    return kTypes.contains(type);
}

bool MountTable::isRemoteOrOptical(const QString& cleanPath)
{
    const QMutexLocker lock(&m_mutex);
    refreshIfChanged();
    return isRemoteOrOpticalType(typeOfPath(m_mounts, cleanPath));
}

void MountTable::refreshIfChanged()
{
    if (m_descriptor < 0) {
        m_descriptor = open(kMountTable, O_RDONLY | O_CLOEXEC);
        if (m_descriptor < 0)
            return;
        m_mounts = parse(readAll(m_descriptor));
        return;
    }
    // The kernel flags the open table when anything is mounted or unmounted.
    pollfd watch{m_descriptor, POLLPRI, 0};
    if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)))
        m_mounts = parse(readAll(m_descriptor));
}
