#include "shell/home.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

bool prepareHome(const QString& home, QString* error)
{
    const QFileInfo folder(home);
    if (folder.exists() && !folder.isDir()) {
        *error = QStringLiteral("The home %1 is not a folder.").arg(home);
        return false;
    }
    if (!folder.exists()) {
        if (!QDir().mkpath(home)) {
            *error = QStringLiteral("Cannot make the home folder %1.").arg(home);
            return false;
        }
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Permissions do not tell it all: a read-only mount, a full disk or root squashing show only when writing.
    QTemporaryFile probe(QDir(home).filePath(QStringLiteral(".qor-probe-XXXXXX")));
    if (!probe.open()) {
        *error = QStringLiteral("Cannot write in the home %1: %2").arg(home, probe.errorString());
        return false;
    }
    return true;
}
