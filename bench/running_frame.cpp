/*
 * Starts the frame that the benchmarks work on and supplies the small text files they open. The
 * first call of runningFrame pays for the start-up and returns once a main window exists and its
 * events are drained; later calls hand back the same object.
 */
#include "running_frame.h"

#include "frame/application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>

KVelkaApplication& runningFrame()
{
    // Static, since the application refers to them for as long as it lives.
    static int argc = 1;
    static char name[] = "qor-bench";
    static char* argv[] = {name, nullptr};
    static KVelkaApplication* application = [] {
        auto* started = new KVelkaApplication(argc, argv);
        started->start({});
        if (!waitUntil([started] { return started->currentMainWindow() != nullptr; }))
            qFatal("The frame made no main window");
        drainEvents();
        return started;
    }();
    return *application;
}

QStringList benchDocuments(const QString& prefix, int count)
{
    const QString folder = temporaryPath("bench-documents");
    QDir().mkpath(folder);
    QStringList paths;
    paths.reserve(count);
    for (int index = 0; index < count; ++index) {
        // For example, prefix "open" and count 2 give open-0.txt and open-1.txt.
        const QString path = QString("%1/%2-%3.txt").arg(folder, prefix).arg(index);
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("Cannot write %s", qPrintable(path));
            file.write("bench\n");
        }
        paths.append(path);
    }
    return paths;
}
