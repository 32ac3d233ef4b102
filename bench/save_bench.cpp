// One write of a work area into the sync-settings store, as the GUI thread does it after a change.

#include "running_frame.h"

#include "frame/plugin_widget.h"
#include "manager/work_area_manager.h"
#include "support/temporary_home.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString documentId(int index)
{
    return QString::number(1'700'000'000'000 + index);
}

/// A loaded area of the manager with `count` documents, each with the values that a refresh from its tab leaves in
/// its record.
KVelkaWorkArea* areaOfDocuments(int count)
{
    KVelkaWorkArea* area = KVelkaWorkAreaManager::instance()->createWorkArea(/*isDefault=*/false);
    for (int index = 0; index < count; ++index) {
        KVelkaWorkAreaRecoverItem record;
        record.id = documentId(index);
        record.title = QString("report %1.txt").arg(index);
        record.pageType = KVelkaPluginWidget::pageQor;
        record.tabIndex = index;
        record.suffix = "txt";
        record.filePath = temporaryPath("documents/" + record.title);
        record.fileSize = QString::number(1000 + index);
        record.extendMap.insert("fileId", QString());
        record.extendMap.insert("url", QString());
        record.extendMap.insert("isDirty", false);
        record.extendMap.insert("isOleDocument", QString());
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        area->addItem(item, /*pending=*/false);
    }
    return area;
}

// The GUI thread's part of one write: the record is filled and handed to the store, which puts it on disk on a
// thread of its own.
void save(benchmark::State& state)
{
    runningFrame();
    const int count = int(state.range(0));
    const std::unique_ptr<KVelkaWorkArea> area(areaOfDocuments(count));
    area->serializeToSettings(); // the first write makes the groups, later ones rewrite them
    int active = 0;
    for (auto _ : state) {
        state.PauseTiming();
        area->setActiveItemId(documentId(++active % count)); // a switch of tabs
        state.ResumeTiming();
        area->serializeToSettings();
    }
    state.SetComplexityN(count);
}

BENCHMARK(save)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
