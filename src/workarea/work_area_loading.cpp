#include "workarea/work_area.h"

#include "frame/main_window.h"
#include "frame/sync_settings.h"
#include "frame/work_area_manager_proxy.h"
#include "manager/work_area_manager.h"
#include "workarea/blocker.h"
#include "workarea/group_guard.h"
#include "workarea/records.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

#include <QSet>

#include <utility>

namespace {

/// What the item groups of one area's record hold.
struct StoredItems
{
    QStringList groups;
    QList<KVelkaWorkAreaRecoverItem> records;
    QStringList unusableGroups;
};

/// Reads the item groups below the current group, which must be the area's.
StoredItems readItemGroups(ISyncSettingsData* data)
{
    StoredItems stored;
    stored.groups = data->childGroups();
    stored.groups.removeAll(QString());
    for (const QString& group : std::as_const(stored.groups)) {
        KSyncSettingsGroupGuard itemGroup(data, group);
        KVelkaWorkAreaRecoverItem record;
        unSerializeRecoverItem(data, &record);
        if (!isUsableRecoverItem(record)) {
            stored.unusableGroups.append(group);
            continue;
        }
        // The group's own keys: a value that one document has must not be looked for in another's group.
        readRecoverItemExtends(data, data->childKeys(), &record);
        stored.records.append(record);
    }
    return stored;
}

/// The ids of the live items that the record does not hold.
QStringList itemIdsMissingFrom(const QHash<QString, QPointer<KVelkaWorkAreaItem>>& items, const QStringList& groups)
{
    const auto stored = QSet<QString>(groups.cbegin(), groups.cend());
    QStringList missing;
    for (const auto& item : items) {
        if (item && !stored.contains(item->getItemId()))
            missing.append(item->getItemId());
    }
    return missing;
}

/// Gives the area the item of a stored record: the live item of that document wherever it is, else a new one.
void adoptStoredItem(KVelkaWorkArea& area, const KVelkaWorkAreaRecoverItem& record)
{
    auto* item = KVelkaWorkAreaFace::findItemInWorkAreas(record.id);
    if (!item) {
        item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        area.addItem(item, /*pending=*/false);
        return;
    }
    item->setRecoverItem(record);
    KVelkaWorkArea* owner = item->getWorkArea();
    if (!owner)
        area.addItem(item, /*pending=*/false);
    else if (owner != &area)
        KVelkaWorkAreaFace::moveWorkAreaItem(owner->getUid(), item->getItemId(), area.getUid(), {});
}

bool isAutoRecoverPage()
{
    auto* proxy = KVelkaWorkAreaManagerProxy::instance();
    return proxy && proxy->isAutoRecoverPage();
}

} // namespace

void KVelkaWorkArea::loadFromSettings()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (manager && manager->isIndependentMode())
        return;
    m_loaded = false;
    const QString keptActiveItemId = m_data.activeItemId;
    if (!manager)
        return;
    auto* controller = m_residual ? residualSettings(/*useSettingsUser=*/false, {}) : manager->getWorkAreaSettings();
    if (!controller || !controller->data())
        return;
    rememberResidualUser(controller);

    StoredItems stored;
    if (const QString group = getResidualUuid(); !group.isEmpty()) {
        KSyncSettingsGroupGuard areaGroup(controller->data(), group);
        UnSerialize(controller->data(), &m_data);
        stored = readItemGroups(controller->data());
    }
    // The tab shown now wins over the one recorded by whoever wrote the record.
    if (m_visible)
        m_data.activeItemId = keptActiveItemId;

    const QStringList unstored = itemIdsMissingFrom(m_items, stored.groups);
    for (const auto& record : std::as_const(stored.records)) {
        if (!m_items.contains(record.id))
            adoptStoredItem(*this, record);
    }

    m_unstoredItemIds = unstored;
    for (const QString& id : unstored) {
        if (id != m_data.activeItemId)
            KVelkaWorkAreaFace::closeWorkAreaItem(getUid(), id, /*residual=*/false);
    }

    m_loaded = true;
    if (!m_dirtyBlocker->isBlocked() && m_dirty) {
        m_dirty = false;
        emit dirtyStatusChanged();
    }
    if (m_visible)
        attachToMainWindow();
}

void KVelkaWorkArea::unSerialize(ISyncSettingsController* controller)
{
    if (!controller || !controller->data())
        return;
    ISyncSettingsData* data = controller->data();
    rememberResidualUser(controller);
    const QString group = getResidualUuid();

    StoredItems stored;
    bool droppedInvalid = false;
    {
        KSyncSettingsGroupGuard areaGroup(data, group);
        UnSerialize(data, &m_data);
        if (!KVelkaWorkAreaHelper::checkSettingDataGroupId(group)) {
            // Neither shown nor written again.
            m_doClosing = true;
            m_loaded = true;
            return;
        }
        if (auto* manager = KVelkaWorkAreaManager::instance()) {
            if (isDefault())
                m_data.name = manager->createWorkAreaName(true);
            if (m_data.name.isEmpty())
                m_data.name = manager->createWorkAreaName(false);
        }

        stored = readItemGroups(data);
        m_invalidGroupIds += stored.unusableGroups;
        if (!m_invalidGroupIds.isEmpty()) {
            data->removeGroups(m_invalidGroupIds);
            m_invalidGroupIds.clear();
            droppedInvalid = true;
        }
    }

    for (const auto& record : std::as_const(stored.records)) {
        // An item that is already here is newer than its record, such as a tab closed again before the load.
        if (getItem(record.id))
            continue;
        auto* item = createItem();
        item->setRecoverItem(record);
        addItem(item, /*pending=*/false);
    }

    if (droppedInvalid && m_items.isEmpty()) {
        m_doClosing = true;
        m_loaded = true;
        return;
    }
    m_loaded = !m_items.isEmpty();
    tryRemoveResidualCfgDuplicateData();
}

void KVelkaWorkArea::ensureLoaded(bool useSettingsUser, const QString& cfg)
{
    if (m_loaded)
        return;
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;
    auto* controller = m_residual ? residualSettings(useSettingsUser, cfg) : manager->getWorkAreaSettings();
    if (!controller)
        return;

    // A change made before the load, such as a tab closed into a residual area not yet read, must still be
    // written; only what the load itself marked is no change.
    const bool dirtyBefore = m_dirty;
    unSerialize(controller);
    m_loaded = true;
    if (!dirtyBefore && m_dirty && !m_dirtyBlocker->isBlocked()) {
        m_dirty = false;
        emit dirtyStatusChanged();
    }
}

void KVelkaWorkArea::reloadData()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (m_loaded || !manager)
        return;
    auto* controller = m_residual ? residualSettings(/*useSettingsUser=*/false, {}) : manager->getWorkAreaSettings();
    const QString group = getResidualUuid();
    if (!controller || !controller->data() || group.isEmpty())
        return;
    KSyncSettingsGroupGuard areaGroup(controller->data(), group);
    UnSerialize(controller->data(), &m_data);
}

bool KVelkaWorkArea::backupItems()
{
    if (m_recoverMode == RecoverDone)
        return false;
    if (!m_data.activeItemId.isEmpty() && m_backupData.activeItemId.isEmpty())
        m_backupData = m_data;
    if (m_items.isEmpty() || !m_backupItems.isEmpty())
        return true;
    if (m_recoverMode != RecoverNone)
        return true;

    for (const auto& item : std::as_const(m_items)) {
        if (!item || !isRecoverFileType(item->getRecoverItem()))
            continue;
        auto* copy = createItem();
        copy->setRecoverItem(item->getRecoverItem());
        m_backupItems.insert(copy->getItemId(), copy);
    }
    return true;
}

bool KVelkaWorkArea::restoreBackupItems()
{
    if (isAutoRecoverPage() || !isDefault() || getStatus() == StatusCurrent || !m_useBackupItems || !m_items.isEmpty()
        || m_backupItems.isEmpty())
        return false;

    // Through addItem, so that the items belong to the area and their saves reach it; restoring is no change.
    blockDirty(true);
    const auto backups = std::exchange(m_backupItems, {});
    for (const auto& item : backups) {
        if (item)
            addItem(item, /*pending=*/false);
    }
    blockDirty(false);
    m_loaded = true;
    return true;
}

void KVelkaWorkArea::updateItemsDocInfo()
{
    if (!m_mainWindow || !m_mainWindow->centralArea() || !m_visible)
        return;
    ensureLoaded(/*useSettingsUser=*/false, {});
    const auto items = m_items;
    for (const auto& item : items) {
        if (item)
            item->onQueryDocInfoUpdated();
    }
}
