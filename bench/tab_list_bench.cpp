// The integrated panel's list of open and recently closed documents, which is built anew at every change of a work
// area while the panel is shown: 200 open tabs and a growing number of closed documents.

#include "running_frame.h"

#include "crossterminaljsapipanel/panel_js_handle.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

constexpr int kOpenTabs = 200;

void setIntegratedPanel(bool on)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", on);
    plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", on);
}

/// The window with 200 open documents, opened on the first call.
void openTabs(KVelkaMainWindow* window)
{
    const QStringList paths = benchDocuments("listed-open", kOpenTabs);
    if (window->centralArea()->subPages()->count() >= kOpenTabs)
        return;
    window->notifyOpenFiles(paths, KVelkaPage::ProxyBackground, nullptr, {}, /*activate=*/false, 0);
    if (!waitUntil([&] { return window->centralArea()->subPages()->count() >= kOpenTabs; }))
        qFatal("The tabs did not open");
    drainEvents();
}

/// The shared residual area holding `count` documents closed within the last day, newest first.
KVelkaWorkArea* closedDocuments(int count)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager->getUserResidualWorkArea(manager->getResidualUserId(), /*useSettingsUser=*/false);
    const QStringList paths = benchDocuments("listed-closed", count);
    const qint64 closedAt = QDateTime::currentMSecsSinceEpoch() - 1000;
    for (int index = 0; index < count; ++index) {
        KVelkaWorkAreaRecoverItem record;
        record.id = QString::number(1'700'000'000'000 + index);
        record.title = QFileInfo(paths[index]).fileName();
        record.pageType = KVelkaPluginWidget::pageQor;
        record.suffix = "txt";
        record.filePath = paths[index];
        record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt - index);
        record.extendMap.insert(RecordKey::kIsResidual, true);
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        area->addItem(item, /*pending=*/false);
    }
    area->serializeToSettings();
    return area;
}

void tabList(benchmark::State& state)
{
    auto* window = runningFrame().currentMainWindow();
    setIntegratedPanel(true);
    openTabs(window);
    const int count = static_cast<int>(state.range(0));
    KVelkaWorkArea* shared = closedDocuments(count);
    auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
    // The first build starts the clean-up of closed windows' records, which no later one repeats.
    handle->generateWorkareaAndTagsJson();
    drainEvents();

    for (auto _ : state) {
        const QJsonObject list = handle->generateWorkareaAndTagsJson();
        if (list.value("open").toArray().size() < kOpenTabs || list.value("close").toArray().isEmpty()) {
            state.SkipWithError("the list lacks tabs");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(count);
    if (shared->getItemCount() != count)
        state.SkipWithError("building the list changed the closed documents");

    KVelkaWorkAreaManager::instance()->resetResidualWorkAreas();
    setIntegratedPanel(false);
}

} // namespace

BENCHMARK(tabList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
