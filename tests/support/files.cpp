/*
 * Writes files under the temporary home and reads back files from whatever path is given.
 */
#include "support/files.h"

#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString writeTemporaryFile(const QString& name, const QByteArray& bytes)
{
    QString path = temporaryPath("files/" + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as a failure too. The failure is not fatal, so the caller still gets
    // the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
