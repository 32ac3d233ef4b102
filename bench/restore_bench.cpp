// Bringing the last active work area of many documents back into the first main window of a run: timed from the
// window's notice until every tab is back with its item and the event loop has nothing left to do.

#include "running_frame.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/sync_settings_store.h"
#include "frame/work_area_manager_proxy.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr qint64 kGiveUpMs = 60'000;

double residentMegabytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Until nothing is left to deliver; timers that are not due yet do not count.
void runUntilIdle()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    while (dispatcher->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The state the last run left: its windows gone, the add-on not yet loaded, and one area shown last that holds the
// documents in tab order.
void prepareStart(KVelkaApplication& application, const QString& areaId, const QStringList& paths)
{
    for (KVelkaMainWindow* window : application.mainWindows()) {
        QPointer<KVelkaMainWindow> closing = window;
        closing->setProperty("ForceClose", true);
        closing->close();
        if (!waitUntil([&] { return !closing; }))
            qFatal("A window of the last run did not close");
    }
    application.workAreaManagerProxy()->unload();

    // The area of the last run is in "workarea" alone: "active" would hold the area that the previous round showed.
    application.syncSettings()->getUserSettings({}, RecordAppId::kActive)->data()->clear();
    ISyncSettingsData* record = application.syncSettings()->getUserSettings({}, RecordAppId::kWorkArea)->data();
    record->clear();
    record->setValue(RecordKey::kLastActiveWorkAreaId, areaId);
    KVelkaWorkAreaData area;
    area.id = areaId;
    area.name = "Restored";
    area.deviceType = "PC";
    area.isDefault = true;
    KSyncSettingsGroupGuard areaGroup(record, areaId);
    Serialize(record, &area);
    record->setValue(RecordKey::kLastVisible, "1");
    for (int index = 0; index < paths.size(); ++index) {
        KVelkaWorkAreaRecoverItem item;
        item.id = areaId + QString::number(index + 1);
        item.title = QFileInfo(paths[index]).fileName();
        item.pageType = 3;
        item.tabIndex = index + 1;
        item.suffix = QFileInfo(paths[index]).suffix();
        item.filePath = paths[index];
        KSyncSettingsGroupGuard itemGroup(record, item.id);
        serializeRecoverItem(record, &item);
    }

    application.workAreaManagerProxy()->load();
    application.workAreaManagerProxy()->setAutoRecoverPage(true);
    runUntilIdle();
    // What was stored above reaches the disk now: the store's thread would otherwise write it while the restore is
    // timed.
    if (auto* store = qobject_cast<KSyncSettingsStore*>(application.syncSettings()))
        store->syncAll();
}

int boundTabs(KVelkaMainWindow* window)
{
    int bound = 0;
    for (const auto& subPage : window->centralArea()->subPages()->subPageList())
        if (subPage && !subPage->getWorkAreaItemId().isEmpty())
            ++bound;
    return bound;
}

void restore(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList paths = benchDocuments("restore", count);
    KVelkaApplication& application = runningFrame();
    const QString areaId = QString::number(QDateTime::currentSecsSinceEpoch() - 3600) + "1";
    double megabytes = 0;

    for (auto _ : state) {
        prepareStart(application, areaId, paths);
        const double before = residentMegabytes();

        QElapsedTimer timer;
        timer.start();
        KVelkaMainWindow* window = application.createMainWindow();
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
        megabytes = std::max(megabytes, residentMegabytes() - before);
    }
    state.counters["MB"] = megabytes;
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(restore)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
