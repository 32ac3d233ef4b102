#include "manager/work_area_manager.h"
#include "workarea/running_host.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <benchmark/benchmark.h>

namespace {

// One application per process: every run of the benchmark shares it.
RunningHost& host()
{
    static RunningHost running;
    return running;
}

/// A loaded area of `count` documents, each with the values that a refresh from its tab leaves in its record.
KVelkaWorkArea* areaOfDocuments(int count)
{
    KVelkaWorkArea* area = host().newArea();
    for (int i = 0; i < count; ++i) {
        KVelkaWorkAreaRecoverItem record = RunningHost::documentRecord(QString::number(1'700'000'000'000 + i));
        record.tabIndex = i;
        record.fileSize = QString::number(1000 + i);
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

// The time that the GUI thread spends on one write of an area, after a change such as a switch of tabs.
void save(benchmark::State& state)
{
    const int count = int(state.range(0));
    KVelkaWorkArea* area = areaOfDocuments(count);
    area->serializeToSettings(); // the first write makes the groups; later ones rewrite them
    int active = 0;
    for (auto _ : state) {
        state.PauseTiming();
        area->setActiveItemId(QString::number(1'700'000'000'000 + (++active % count)));
        state.ResumeTiming();
        area->serializeToSettings();
    }
    delete area;
    state.SetComplexityN(count);
}

BENCHMARK(save)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
