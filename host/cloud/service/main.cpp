/*
 * Starts the service process: it reads the options, prepares the folder, takes the folder's lock
 * and only then listens. The order matters, because the lock file lies in the prepared folder. The
 * event loop then runs until the service reports that it is idle.
 */
#include "cloud/service/cloud_service.h"
#include "cloud/service/scan_player.h"
#include "cloud/wire/cloud_folder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

#include <cstdio>
#include <memory>

namespace {

constexpr auto kLockFile = "qor-cloud.lock";

int fail(const QString& reason)
{
    std::fprintf(stderr, "qor-cloud: %s\n", qPrintable(reason));
    return EXIT_FAILURE;
}

} // namespace

// The cloud of this machine's shells. It serves one folder, of one user, and leaves when no shell has used it for a
// while. A second service for the same folder leaves at once.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qor-cloud"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Joins the shells of this user, each shell one device."));
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("dir"), QStringLiteral("Serves the cloud folder <dir>."),
                                    QStringLiteral("dir"), KCloudFolder::defaultPath());
    parser.addOption(folder);
    const QCommandLineOption playScan(QStringLiteral("play-scan"),
                                      QStringLiteral("Plays one scan transfer to the shells once one has joined."));
    parser.addOption(playScan);
    parser.process(application);

    // Started in /x, "a/../b" and "b" both become /x/b and so meet at the same lock file.
    const QString path = QDir::cleanPath(QDir(parser.value(folder)).absolutePath());
    QString error;
    if (!KCloudFolder::prepare(path, &error))
        return fail(error);

    QLockFile lock(QDir(path).filePath(QLatin1String(kLockFile)));
    // Zero turns off expiry by age, so a service that runs for long keeps its lock. A lock whose
    // process has died can still be taken over.
    lock.setStaleLockTime(0);
    if (!lock.tryLock())
        return lock.error() == QLockFile::LockFailedError ? EXIT_SUCCESS
                                                          : fail(QStringLiteral("Cannot lock %1.").arg(path));

    KCloudService service(path);
    if (!service.listen(&error))
        return fail(error);
    QObject::connect(&service, &KCloudService::idle, &application, &QCoreApplication::quit);
    // Declared after the service, to which it keeps a reference, so that it is destroyed first.
    std::unique_ptr<KScanPlayer> player;
    if (parser.isSet(playScan))
        player = std::make_unique<KScanPlayer>(service);
    return QCoreApplication::exec();
}
