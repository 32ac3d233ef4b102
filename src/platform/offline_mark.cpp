#include "platform/offline_mark.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

bool isProcessAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

bool isLockFileHeld(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    QLockFile lock(path);
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (!lock.getLockInfo(&pid, &hostName, &application))
        return false;
    // A holder on another host cannot be asked; its lock counts as held.
    if (!hostName.isEmpty() && hostName != QSysInfo::machineHostName())
        return true;
    return isProcessAlive(pid);
}
