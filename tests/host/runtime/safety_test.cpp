#include "runtime/safety.h"

#include "support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner;

QString makeFile(const QString& name, const QByteArray& content, QFile::Permissions permissions = kReadWrite)
{
    QString path = temporaryPath("files/" + name);
    QDir().mkpath(temporaryPath("files"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    file.setPermissions(permissions);
    return path;
}

QByteArray programBytes()
{
    QFile program("/bin/true");
    program.open(QIODevice::ReadOnly);
    return program.readAll();
}

} // namespace

TEST(LocalFileSafety, PassesDocumentsOnly)
{
    const QString document = makeFile("report.txt", "Quarterly numbers\n");
    const QString script = makeFile("run.sh", "#!/bin/sh\necho\n", kReadWrite | QFile::ExeOwner);
    QFile::link(script, temporaryPath("files/harmless.txt"));
    mkfifo(QFile::encodeName(temporaryPath("files/pipe")).constData(), 0600);

    const struct
    {
        QString path;
        bool safe;
    } cases[] = {
        {document, true},
        {makeFile("paper.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"), true},
        {QUrl::fromLocalFile(document).toString(), true},
        {makeFile("notes.txt", "text", kReadWrite | QFile::ExeOther), false},
        {script, false},
        {makeFile("plain-looking.txt", "#!/usr/bin/python3\nprint()\n"), false},
        {makeFile("tool", programBytes()), false},
        {makeFile("launcher.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n"), false},
        {makeFile("install.sh", "echo\n"), false},
        {makeFile("setup.exe", "MZ"), false},
        {temporaryPath("files/harmless.txt"), false},
        {temporaryPath("files/pipe"), false},
        {temporaryPath("files"), false},
        {temporaryPath("files/missing.txt"), false},
        {"https://example.com/report.txt", false},
        {"", false},
    };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(plx::safety::KProcess::checkLocalFileSafe(path), safe) << path.toStdString();
}
