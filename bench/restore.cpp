// restore/N: a run comes back with its last active work area of N documents. Timed from the notice of the first
// main window until every tab is back with its item and the event loop has nothing left to do.

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/sync_settings_store.h"
#include "frame/work_area_manager_proxy.h"
#include "runtime/dirs.h"
#include "runtime/settings.h"
#include "support/temporary_home.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

// Limits the wait for the tabs in one round, so that a restore that never completes ends with an
// error.
constexpr qint64 kGiveUpMs = 60'000;
// The "1" is appended as text, not added: one hour before 1700000000 is 1699996400, which gives
// "16999964001". The value is fixed for the whole process, so every round stores the same area.
const QString kAreaId = QString::number(QDateTime::currentSecsSinceEpoch() - 3600) + "1";

// The second field of statm counts resident pages: 25,600 pages of 4,096 bytes are 100 MB. Answers
// 0 when the file cannot be opened.
double residentMegabytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Files that exist already are kept, so later calls only collect the paths. Numbers are padded to
// five digits, as in document-00007.txt.
QStringList writeDocuments(int count)
{
    QStringList paths;
    const QString folder = temporaryPath("restore");
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QString("document-%1.txt").arg(i, 5, 10, QChar('0')));
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("A short document.\n");
        paths.append(path);
    }
    return paths;
}

// What the last run left: one area, shown last, holding the documents in tab order.
void storeLastRun(const QStringList& paths)
{
    // A store of its own, as no application exists yet at this point of a round.
    KSyncSettingsStore store(QDir(plx::dirs::dedivoHome()).filePath("sync"));
    ISyncSettingsController* controller = store.getUserSettings({}, RecordAppId::kWorkArea);
    ISyncSettingsData* record = controller->data();
    // Drops what the previous round's application left in the record.
    record->clear();
    record->setValue(RecordKey::kLastActiveWorkAreaId, kAreaId);
    KVelkaWorkAreaData area;
    area.id = kAreaId;
    area.name = "Restored";
    area.deviceType = "PC";
    area.isDefault = true;
    // From here on values go into the area's group, so the last active id had to be set before it.
    // Each item opens a further group inside, which closes at the end of its pass.
    KSyncSettingsGroupGuard areaGroup(record, kAreaId);
    Serialize(record, &area);
    record->setValue(RecordKey::kLastVisible, "1");
    for (int i = 0; i < paths.size(); ++i) {
        KVelkaWorkAreaRecoverItem item;
        item.id = kAreaId + QString::number(i + 1);
        item.title = QFileInfo(paths[i]).fileName();
        item.pageType = 3;
        item.tabIndex = i + 1;
        item.suffix = "txt";
        item.filePath = paths[i];
        KSyncSettingsGroupGuard itemGroup(record, item.id);
        serializeRecoverItem(record, &item);
    }
    controller->sync();
}

void enableAutoRecover()
{
    plx::KCommonSettings settings;
    settings.beginGroup("Application Settings");
    settings.setValue("autorecoverpage", true);
}

// Counts only tabs that already carry an item id; a tab that is open but not yet tied to its item
// does not end the wait in restore.
int boundTabs(KVelkaMainWindow* window)
{
    int bound = 0;
    for (const auto& subPage : window->centralArea()->subPages()->subPageList())
        if (subPage && !subPage->getWorkAreaItemId().isEmpty())
            ++bound;
    return bound;
}

// Until nothing is left to deliver; timers that are not due yet do not count.
void runUntilIdle()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // processEvents alone does not deliver deferred deletions, so they are sent explicitly after
    // each pass.
    while (dispatcher->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void restore(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList paths = writeDocuments(count);
    enableAutoRecover();
    // QApplication keeps references to argc and argv, so they are declared outside the loop and
    // outlive each round's application.
    int argc = 1;
    char name[] = "qor-bench";
    char* argv[] = {name, nullptr};
    double megabytes = 0;

    for (auto _ : state) {
        storeLastRun(paths);
        // The record must be stored before this point, for the application to find it. Loading the
        // add-on and settling come before the baseline, so neither counts in time or memory.
        auto application = std::make_unique<KVelkaApplication>(argc, argv);
        application->workAreaManagerProxy()->load();
        runUntilIdle();
        const double before = residentMegabytes();

        QElapsedTimer timer;
        timer.start();
        KVelkaMainWindow* window = application->createMainWindow();
        window->showToFront(true, true, false);
        while (boundTabs(window) < count) {
            QCoreApplication::processEvents();
            if (timer.elapsed() > kGiveUpMs) {
                state.SkipWithError("the tabs did not all come back");
                return;
            }
        }
        runUntilIdle();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        // Keeps the largest growth of all rounds: 40 MB followed by 35 MB stays 40.
        megabytes = std::max(megabytes, residentMegabytes() - before);
        // Qt allows one application at a time, so this one must be gone before the next round
        // makes another. The time is already set, so the teardown is not in it.
        application.reset();
    }
    state.counters["MB"] = megabytes;
}

} // namespace

BENCHMARK(restore)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
