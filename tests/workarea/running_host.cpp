/*
 * Runs the real frame for work-area tests and gives them short ways to build records, write stored
 * areas and watch delayed writes. The constructor sets the residual switches and then starts the
 * application, whose manager and main window the other methods reach. Stored data is read and
 * written through nested settings groups, area id first and item id inside it. Waiting and event
 * delivery work on an area directly.
 */
#include "workarea/running_host.h"

#include "frame/common_event.h"
#include "frame/plugin_widget.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/signal_merger.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <QSignalSpy>

RunningHost::RunningHost(bool residualSaving)
{
    // The switches must be set before the start, so the frame comes up with them already in force.
    switchResidualSaving(residualSaving);
    m_application.start({});
}

RunningHost::~RunningHost() = default;

KVelkaWorkAreaManager* RunningHost::manager() const
{
    return KVelkaWorkAreaManager::instance();
}

KVelkaMainWindow* RunningHost::window() const
{
    return m_application.currentMainWindow();
}

KVelkaWorkArea* RunningHost::newArea() const
{
    return manager()->createWorkArea(/*isDefault=*/false);
}

// An empty title falls back to the id: "a" gives the title "a.txt" and a path ending in
// "documents/a.txt". Only the path is composed; no file is written.
KVelkaWorkAreaRecoverItem RunningHost::documentRecord(const QString& id, const QString& title)
{
    KVelkaWorkAreaRecoverItem record;
    record.id = id;
    record.title = title.isEmpty() ? id + ".txt" : title;
    record.pageType = KVelkaPluginWidget::pageQor;
    record.suffix = "txt";
    record.filePath = temporaryPath("documents/" + record.title);
    return record;
}

KVelkaWorkAreaItem* RunningHost::documentItem(const QString& id, const QString& title)
{
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(documentRecord(id, title));
    return item;
}

QStringList RunningHost::storedItemIds(KVelkaWorkArea* area) const
{
    // A residual area is looked up in the record its own configuration id selects, any other area
    // in the common one. Without a record the answer is an empty list.
    auto* settings = area->isResidual()
                         ? manager()->getResidualSettings(/*useSettingsUser=*/false, area->getResidualCfgId())
                         : workAreaSettings();
    if (!settings)
        return {};
    KSyncSettingsGroupGuard group(settings->data(), area->getResidualUuid());
    return settings->data()->childGroups();
}

ISyncSettingsController* RunningHost::workAreaSettings() const
{
    return manager()->getWorkAreaSettings();
}

void RunningHost::switchResidualSaving(bool on)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", on);
    plx::config::setValue("crossTerminalPanel/residualSettingSaveEnabled", on);
}

KVelkaWorkArea* RunningHost::residualArea(const QString& id) const
{
    auto* area = new KVelkaWorkArea(manager());
    KVelkaWorkAreaData data;
    data.id = id;
    area->setData(data);
    area->setResidual(true);
    return area;
}

// Item "i1" with the key "title" in area "a" ends up as a/i1/title, beside a/id. Area keys are
// written after the id, so an "id" among them replaces it.
void RunningHost::storeArea(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                            const QMap<QString, QString>& areaKeys, ISyncSettingsController* settings) const
{
    if (!settings)
        settings = workAreaSettings();
    ISyncSettingsData* data = settings->data();
    KSyncSettingsGroupGuard area(data, id);
    data->setValue("id", id);
    for (auto key = areaKeys.cbegin(); key != areaKeys.cend(); ++key)
        data->setValue(key.key(), key.value());
    for (auto item = items.cbegin(); item != items.cend(); ++item) {
        // Closes at the end of each pass, so the next item's group opens beside this one and not
        // inside it.
        KSyncSettingsGroupGuard group(data, item.key());
        for (auto key = item->cbegin(); key != item->cend(); ++key)
            data->setValue(key.key(), key.value());
    }
}

bool RunningHost::waitForWrite(KVelkaWorkArea* area)
{
    // The spy counts from here on, so a write that has already run is not seen. Call this while
    // the write is still pending.
    QSignalSpy written(area, &KVelkaWorkArea::dataChanged);
    return waitUntil([&] { return written.count() > 0; });
}

bool RunningHost::isWritePending(KVelkaWorkArea* area)
{
    // An area without a merger among its child objects counts as having no write pending.
    auto* merger = area->findChild<KVelkaSignalMerger*>();
    return merger && merger->isPending();
}

void RunningHost::deliver(KVelkaWorkArea* area, int eventType)
{
    // sendEvent handles the event before it returns, so an event on the stack is enough.
    KCommonEvent event(eventType);
    QCoreApplication::sendEvent(area, &event);
}
