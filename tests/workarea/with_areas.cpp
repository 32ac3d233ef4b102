#include "workarea/with_areas.h"

#include "frame/application.h"
#include "frame/common_event.h"
#include "frame/plugin_widget.h"
#include "frame/sync_settings.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/signal_merger.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <QSignalSpy>

void WithAreas::SetUp()
{
    start();
}

KVelkaMainWindow* WithAreas::window()
{
    return windows().value(0);
}

KVelkaWorkArea* WithAreas::newArea()
{
    return manager().createWorkArea(/*isDefault=*/false);
}

KVelkaWorkArea* WithAreas::residualArea(const QString& id)
{
    auto* area = new KVelkaWorkArea(&manager());
    KVelkaWorkAreaData data;
    data.id = id;
    area->setData(data);
    area->setResidual(true);
    return area;
}

KVelkaWorkAreaRecoverItem WithAreas::documentRecord(const QString& id)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = id;
    record.title = id + ".txt";
    record.pageType = KVelkaPluginWidget::pageQor;
    record.suffix = "txt";
    record.filePath = temporaryPath("documents/" + record.title);
    return record;
}

KVelkaWorkAreaItem* WithAreas::documentItem(const QString& id)
{
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(documentRecord(id));
    return item;
}

ISyncSettingsController* WithAreas::workAreaSettings()
{
    return manager().getWorkAreaSettings();
}

QStringList WithAreas::storedItemIds(KVelkaWorkArea* area)
{
    auto* settings = area->isResidual()
                         ? manager().getResidualSettings(/*useSettingsUser=*/false, area->getResidualCfgId())
                         : workAreaSettings();
    if (!settings)
        return {};
    KSyncSettingsGroupGuard group(settings->data(), area->getResidualUuid());
    return settings->data()->childGroups();
}

void WithAreas::storeGroups(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                            const QMap<QString, QString>& areaKeys, ISyncSettingsController* settings)
{
    if (!settings)
        settings = workAreaSettings();
    ISyncSettingsData* data = settings->data();
    KSyncSettingsGroupGuard area(data, id);
    data->setValue("id", id);
    for (auto key = areaKeys.cbegin(); key != areaKeys.cend(); ++key)
        data->setValue(key.key(), key.value());
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        KSyncSettingsGroupGuard group(data, item.key());
        for (auto key = item->cbegin(); key != item->cend(); ++key)
            data->setValue(key.key(), key.value());
    }
}

void WithAreas::switchResidualSaving(bool on)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", on);
    plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", on);
}

bool WithAreas::waitForWrite(KVelkaWorkArea* area)
{
    QSignalSpy written(area, &KVelkaWorkArea::dataChanged);
    return waitUntil([&] { return written.count() > 0; });
}

bool WithAreas::isWritePending(KVelkaWorkArea* area)
{
    auto* merger = area->findChild<KVelkaSignalMerger*>();
    return merger && merger->isPending();
}

void WithAreas::deliver(KVelkaWorkArea* area, int eventType)
{
    KCommonEvent event(eventType);
    QCoreApplication::sendEvent(area, &event);
}
