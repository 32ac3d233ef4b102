// Opening many files at once in one window: each tab becomes an item of the window's work area.

#include "running_frame.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_areas.h"

#include <benchmark/benchmark.h>

namespace {

// Null when the manager, the window's container or its current area is missing; openTabs then
// gives up with an error instead of a figure.
KVelkaWorkArea* currentAreaOf(KVelkaMainWindow* window)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* container = manager ? manager->getWorkAreas(window) : nullptr;
    return container ? container->getCurrentWorkArea() : nullptr;
}

// Closes every tab except the start page, forcing each one, then lets the events that follow from
// it run.
void closeAllTabs(KVelkaMainWindow* window)
{
    for (const auto& subPage : window->centralArea()->subPages()->subPageList()) {
        if (!subPage || subPage->widgetType() == KVelkaPluginWidget::pageStart)
            continue;
        subPage->setForceClose(true);
        subPage->tryClose();
    }
    drainEvents();
}

void openTabs(benchmark::State& state)
{
    auto* window = runningFrame().currentMainWindow();
    const int count = static_cast<int>(state.range(0));
    const QStringList files = benchDocuments("open", count);
    for (auto _ : state) {
        // Asked for anew in each round, as the tabs were all closed in between.
        auto* area = currentAreaOf(window);
        if (!area) {
            state.SkipWithError("the window has no work area");
            return;
        }
        window->notifyOpenFiles(files, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
        // The count is that of the whole area, not just of the files opened here, hence "at
        // least".
        if (!waitUntil([area, count] { return area->getItemCount() >= count; })) {
            state.SkipWithError("the tabs did not all become items");
            return;
        }
        // Still timed: the work that the new items leave in the event loop belongs to opening
        // them.
        drainEvents();

        state.PauseTiming();
        closeAllTabs(window);
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

} // namespace

// Wall-clock time, because the tabs arrive while the benchmark waits on the event loop.
BENCHMARK(openTabs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
