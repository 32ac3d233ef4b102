// Closing one tab while many documents are already recently closed: the tab becomes one more entry of the shared
// residual area. The delayed write of that area is left out.

#include "running_frame.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/sync_settings_store.h"
#include "frame/tab.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void setResidualSaving(bool on)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", on);
    plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", on);
}

/// The shared residual area of the residual user, holding `count` documents closed earlier, each also among the
/// manager's closed items as a closed tab leaves it.
KVelkaWorkArea* sharedAreaOfClosedDocuments(int count)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager->getUserResidualWorkArea(manager->getResidualUserId(), /*useSettingsUser=*/false);
    const qint64 closedAt = QDateTime::currentMSecsSinceEpoch() - 1000;
    for (int index = 0; index < count; ++index) {
        KVelkaWorkAreaRecoverItem record;
        record.id = QString::number(1'600'000'000'000 + index);
        record.title = QString("closed %1.txt").arg(index);
        record.pageType = KVelkaPluginWidget::pageQor;
        record.suffix = "txt";
        record.filePath = "/documents/" + record.title;
        record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt - index);
        record.extendMap.insert(RecordKey::kIsResidual, true);
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        area->addItem(item, /*pending=*/false);
        manager->getRefResidualItems().insert(record.id, item);
        manager->indexResidualItem(record.id);
    }
    area->serializeToSettings();
    return area;
}

/// Turns the event loop without pausing until the condition holds: a tab's close takes a few turns, and a pause
/// between them would be measured with it.
bool turnUntil(const std::function<bool()>& condition)
{
    constexpr int kMostTurns = 1000;
    for (int turn = 0; turn < kMostTurns && !condition(); ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

KVelkaSubPage* openedTab(KVelkaMainWindow* window, const QString& path)
{
    window->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    KVelkaSubPage* opened = nullptr;
    const bool settled = waitUntil([&] {
        for (const auto& subPage : window->centralArea()->subPages()->subPageList()) {
            auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
            if (document && document->getDocPath() == QFileInfo(path).absoluteFilePath()
                && !document->getWorkAreaItemId().isEmpty())
                opened = document;
        }
        return opened != nullptr;
    });
    drainEvents();
    return settled ? opened : nullptr;
}

/// Writes what the delayed write would, and puts it on disk, so that neither falls into a measured close.
void writeChangedAreas()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    for (const auto& area : manager->getWorkAreaList() + manager->getResidualWorkAreaList()) {
        if (area)
            area->serializeToSettings();
    }
    if (auto* store = qobject_cast<KSyncSettingsStore*>(runningFrame().syncSettings()))
        store->syncAll();
}

void closeTab(benchmark::State& state)
{
    auto* window = runningFrame().currentMainWindow();
    auto* manager = KVelkaWorkAreaManager::instance();
    setResidualSaving(true);
    const int count = static_cast<int>(state.range(0));
    KVelkaWorkArea* shared = sharedAreaOfClosedDocuments(count);
    const QString path = benchDocuments("close", 1).first();

    for (auto _ : state) {
        state.PauseTiming();
        KVelkaSubPage* subPage = openedTab(window, path);
        if (!subPage) {
            state.SkipWithError("the tab did not open");
            break;
        }
        const int before = shared->getItemCount();
        writeChangedAreas();
        state.ResumeTiming();

        subPage->getTab()->tryClose();
        if (!turnUntil([&] { return shared->getItemCount() > before; })) {
            state.SkipWithError("the closed tab was not recorded");
            break;
        }

        state.PauseTiming();
        writeChangedAreas();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);

    manager->resetResidualWorkAreas();
    setResidualSaving(false);
}

} // namespace

BENCHMARK(closeTab)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
