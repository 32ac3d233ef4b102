// Opening the work-area popup again: it was shown and closed once, so its page and the browser engine are warm. Timed
// from the corner button's request until the popup and its page are visible and the event loop has nothing left.

#include "running_frame.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "manager/work_area_manager.h"
#include "manager/work_area_popup.h"
#include "support/wait.h"
#include "uikit/web_view_container.h"

#include <benchmark/benchmark.h>

namespace {

KVelkaWorkAreaWidget* requestPopup(KVelkaMainWindow* window)
{
    const QRect anchor(window->mapToGlobal(QPoint(window->width() - 100, 30)), QSize(90, 24));
    return qobject_cast<KVelkaWorkAreaWidget*>(KVelkaWorkAreaManager::instance()->notifyPopup(window, anchor));
}

bool pageIsVisible(KVelkaWorkAreaWidget* popup)
{
    KVelkaBrowserWidgetBase* browser = popup->browser()->webView();
    QWidget* view = browser ? browser->container()->getWebView() : nullptr;
    return popup->isVisible() && view && view->isVisible();
}

void popupReopen(benchmark::State& state)
{
    KVelkaMainWindow* window = runningFrame().currentMainWindow();
    KVelkaWorkAreaWidget* popup = requestPopup(window);
    if (!popup || !waitUntil([popup] { return pageIsVisible(popup); })) {
        state.SkipWithError("the popup did not show its page");
        return;
    }
    drainEvents();

    for (auto _ : state) {
        state.PauseTiming();
        KVelkaWorkAreaManager::instance()->notifyPopoff(window);
        if (!waitUntil([popup] { return !popup->isVisible(); })) {
            state.SkipWithError("the popup did not close");
            break;
        }
        drainEvents();
        state.ResumeTiming();

        if (requestPopup(window) != popup || !waitUntil([popup] { return pageIsVisible(popup); })) {
            state.SkipWithError("the popup did not show its page again");
            break;
        }
        drainEvents();
    }
    KVelkaWorkAreaManager::instance()->notifyPopoff(window);
    drainEvents();
}

} // namespace

void registerDisplayBenchmarks()
{
    benchmark::RegisterBenchmark("popupReopen", popupReopen)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20);
}
