#include "workarea/work_area.h"

#include "frame/common_event.h"
#include "frame/do_close_log_helper.h"
#include "frame/main_window.h"
#include "frame/sync_settings.h"
#include "manager/work_area_manager.h"
#include "workarea/blocker.h"
#include "workarea/group_guard.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"
#include "workarea/signal_merger.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

#include <algorithm>

#include <utility>

namespace {

/// Set while one area's write carries the other areas that wait to be written.
bool g_writingTogether = false;

/// Whether every document of the area has its tab in the area's open window: only then do the tabs' places
/// make one order. While a window closes or its documents still reopen, some places are the old ones.
bool showsEveryTab(const KVelkaWorkArea& area)
{
    const KVelkaMainWindow* window = area.getMainWindow();
    if (!area.isVisible() || area.isDoClosing() || !window || window->isClosing() || window->isMainWinClosing())
        return false;
    const QList<QPointer<KVelkaWorkAreaItem>> items = area.getItems();
    return std::all_of(items.cbegin(), items.cend(),
                       [](const QPointer<KVelkaWorkAreaItem>& item) { return !item || item->getSubPage(); });
}

constexpr auto kCloseHandlerAbort = "closeHandlerAbort";

/// A default area that nobody has touched: writing it would only record an empty area of this device.
bool isUntouchedDefaultArea(const KVelkaWorkArea& area)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    return manager && area.isDefault() && area.getItemCount() == 0
           && area.getData().deviceType == manager->getDeviceType();
}

/// Writes the area's items below the current group, the area's own, and adds the keys written to `written` unless it
/// is null. An item that may not be stored is noted for deletion instead.
void writeItems(ISyncSettingsData* data, const QHash<QString, QPointer<KVelkaWorkAreaItem>>& items,
                QStringList& removedItemIds, const QString& areaGroup, bool residual, QSet<QString>* written)
{
    const bool residualSaving = KCrossTerminalPanelConfig::isResidualSettingSaveEnabled();
    for (const auto& item : items) {
        if (!item)
            continue;
        const QString itemId = item->getItemId();
        if (!item->getAbility()->isSerializable()) {
            removedItemIds.append(itemId);
            continue;
        }
        if (residualSaving && !item->getSaveStatus())
            continue;
        const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
        // An empty key would write the item's keys over the area's own.
        if (!isUsableRecoverItem(record) || itemId.isEmpty())
            continue;

        KSyncSettingsGroupGuard itemGroup(data, itemId);
        serializeRecoverItem(data, &record);
        if (written)
            written->insert(itemId);
        if (residual)
            logInfo("%1, serialize workarea-uid: %2 uid: %3 titleName: %4, suffix: %5, pageType: %6",
                    "KVelkaWorkArea::serialize", areaGroup, record.id, record.title, record.suffix, record.pageType);
    }
}

/// The item groups that a write deletes: the invalid ones, and those of removed items unless another writer's record
/// held the item or it was added to survive this write.
QStringList obsoleteGroups(const QStringList& invalid, const QStringList& removed, const QStringList& unstored,
                           const QStringList& pending)
{
    const auto kept =
        QSet<QString>(unstored.cbegin(), unstored.cend()) + QSet<QString>(pending.cbegin(), pending.cend());
    QStringList obsolete = invalid;
    for (const QString& id : removed) {
        if (!kept.contains(id))
            obsolete.append(id);
    }
    // An empty name would drop nothing at best and the area's own keys at worst.
    obsolete.removeAll(QString());
    obsolete.removeDuplicates();
    return obsolete;
}

} // namespace

void KVelkaWorkArea::setDirty(bool dirty)
{
    if (m_dirtyBlocker->isBlocked())
        return;
    if (!m_loaded && !m_residual)
        return;
    if (dirty)
        startDelayedWrite();
    if (m_dirty != dirty) {
        m_dirty = dirty;
        emit dirtyStatusChanged();
    }
}

void KVelkaWorkArea::startDelayedWrite()
{
    // An area whose last tab has just gone is not untouched: its record still lists the tab, which a crash would
    // bring back.
    if (isUntouchedDefaultArea(*this) && m_removedItemIds.isEmpty())
        return;
    if (!m_merger) {
        m_merger = new KVelkaSignalMerger(this);
        connect(m_merger, &KVelkaSignalMerger::startAtion, this, &KVelkaWorkArea::onDirtyStatusStartAction);
    }
    m_merger->execute();
}

bool KVelkaWorkArea::isDirty() const
{
    return m_dirty;
}

void KVelkaWorkArea::blockActivate(bool block)
{
    m_activateBlocker->block(block);
}

void KVelkaWorkArea::blockDirty(bool block)
{
    m_dirtyBlocker->block(block);
}

bool KVelkaWorkArea::isActivateBlocked() const
{
    return m_activateBlocker->isBlocked();
}

bool KVelkaWorkArea::isDirtyBlocked() const
{
    return m_dirtyBlocker->isBlocked();
}

ISyncSettingsController* KVelkaWorkArea::residualSettings(bool useSettingsUser, const QString& cfg)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return nullptr;
    const QString appId = cfg.isEmpty() ? getResidualCfgId() : cfg;
    if (!m_residualUserId.isEmpty())
        return manager->getResidualSettingsOfUser(m_residualUserId, appId);
    return manager->getResidualSettings(useSettingsUser, appId);
}

void KVelkaWorkArea::rememberResidualUser(ISyncSettingsController* controller)
{
    if (m_residual && m_residualUserId.isEmpty() && controller)
        m_residualUserId = controller->userId();
}

bool KVelkaWorkArea::isOwnRecord(ISyncSettingsController* controller) const
{
    return controller->appId() == (m_residual ? getResidualCfgId() : QString(RecordAppId::kWorkArea));
}

void KVelkaWorkArea::serializeToSettings()
{
    if (!m_dirty && m_invalidGroupIds.isEmpty())
        return;
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;

    ISyncSettingsController* controller = nullptr;
    if (!m_residual)
        controller = manager->getWorkAreaSettings();
    else if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        controller = residualSettings(/*useSettingsUser=*/false, {});
    if (!controller)
        return;
    // Tabs move in ways that are not all told to the area (a tab that opens between others shifts them): the
    // record takes their places as they are now.
    if (showsEveryTab(*this))
        updateItemsDocInfo();
    serialize(controller);

    // "active" holds the current area of the window written last, so that a normal quit can bring it back.
    if (!m_residual && manager->isSaveActivedWorkArea() && m_workAreas && m_workAreas->getCurrentWorkArea() == this) {
        if (auto* active = manager->getActiveSettings(); active && active->data()) {
            active->data()->clear();
            if (manager->isAutoRecoverDefaultWorkArea())
                serialize(active);
            else
                active->commit();
        }
    }

    if (!m_dirtyBlocker->isBlocked() && (m_loaded || m_residual) && m_dirty) {
        m_dirty = false;
        emit dirtyStatusChanged();
    }
}

void KVelkaWorkArea::serialize(ISyncSettingsController* controller)
{
    if (!controller || !controller->data())
        return;
    if (m_residual && !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    const QString group = getResidualUuid();
    if (group.isEmpty()) {
        // Without a group of its own the area's keys would land among the record's areas.
        logError("%1, workarea without id not serialized", "KVelkaWorkArea::serialize");
        return;
    }

    // Copies such as "active" get the same content, but only the area's own record settles what is to be deleted.
    const bool ownRecord = isOwnRecord(controller);
    ISyncSettingsData* data = controller->data();
    m_data.lastRunDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch());

    KSyncSettingsGroupGuard areaGroup(data, group);
    Serialize(data, &m_data);
    data->setValue(RecordKey::kLastVisible, KVelkaWorkAreaHelper::boolToString(m_visible));

    // An item that was missing from the record at the last load is stored now, so its group goes when it goes. Only
    // then are the written keys needed.
    const bool dropStored = ownRecord && !m_unstoredItemIds.isEmpty();
    QSet<QString> written;
    writeItems(data, m_items, m_removedItemIds, group, m_residual, dropStored ? &written : nullptr);
    if (dropStored)
        m_unstoredItemIds.erase(std::remove_if(m_unstoredItemIds.begin(), m_unstoredItemIds.end(),
                                               [&](const QString& id) { return written.contains(id); }),
                                m_unstoredItemIds.end());

    const QStringList obsolete =
        obsoleteGroups(m_invalidGroupIds, m_removedItemIds, m_unstoredItemIds, m_pendingItemIds);
    if (!obsolete.isEmpty())
        data->removeGroups(obsolete);

    if (ownRecord) {
        m_removedItemIds.clear();
        m_invalidGroupIds.clear();
        m_pendingItemIds.clear();
    }
    controller->commit();
}

bool KVelkaWorkArea::event(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case KCommonEvent::QueryCloseEvent:
        KVelkaDoCloseLogHelper::beforeQueryCloseEvent(this, event);
        // A new area that was never closed before is not written yet: closing it may still be cancelled, and a
        // second query writes it.
        if (!isNewCreate() || isDefault() || m_doClosing) {
            updateItemsDocInfo();
            setDirty(true);
            serializeToSettings();
        } else {
            setDoClosing(true);
        }
        KVelkaDoCloseLogHelper::afterQueryCloseEvent(this, event);
        break;
    case KCommonEvent::DoCloseEvent:
        KVelkaDoCloseLogHelper::beforeDoCloseEvent(this, event);
        if (!property(kCloseHandlerAbort).toBool()) {
            if (m_workAreas)
                m_workAreas->removeWorkArea(this);
        } else if (m_doClosing) {
            // The user kept the window or the area open: it stays as it was, and whoever counts the finished
            // closes sees it no longer closing.
            m_doClosing = false;
            m_data.forceSave = m_forceSaveBeforeClose;
        }
        emit docloseFinished();
        KVelkaDoCloseLogHelper::afterDoCloseEvent(this, event);
        break;
    default:
        break;
    }
    return QObject::event(event);
}

void KVelkaWorkArea::onItemQueryDestroy(const QString& itemId)
{
    removeItem(itemId);
}

void KVelkaWorkArea::onItemDelayUpdateCachedFinished(const QString& /*itemId*/)
{
    setDirty(true);
    // Every tab that opens asks for this, and a refresh reads every tab: the requests of one turn of the event loop
    // share one refresh, which still comes long before the write.
    if (m_docInfoRefreshQueued)
        return;
    m_docInfoRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_docInfoRefreshQueued = false;
        updateItemsDocInfo();
    });
}

void KVelkaWorkArea::onDirtyStatusStartAction()
{
    if (m_residual || g_writingTogether) {
        serializeToSettings();
        emit dataChanged();
        return;
    }
    // A tab that moves leaves one area and enters another. Written apart, the two could reach the disk half a second
    // apart, and a crash in between would bring the tab back twice or not at all: one write of the record carries
    // every shown area that waits to be written.
    auto* manager = KVelkaWorkAreaManager::instance();
    ISyncSettingsController* record = manager ? manager->getWorkAreaSettings() : nullptr;
    ISyncSettingsData* data = record ? record->data() : nullptr;
    const QScopedValueRollback together(g_writingTogether, true);
    if (data)
        data->setBatch(true);
    const auto endBatch = qScopeGuard([data] {
        if (data)
            data->setBatch(false);
    });
    if (manager) {
        for (const QPointer<KVelkaWorkArea>& other : manager->getWorkAreaList()) {
            if (other && other != this && !other->m_residual && other->m_merger)
                other->m_merger->flush();
        }
    }
    serializeToSettings();
    emit dataChanged();
}

void KVelkaWorkArea::onDirtyStatus(bool /*dirty*/, bool save)
{
    if (save)
        startDelayedWrite();
}

void KVelkaWorkArea::onSyncWorkArea()
{
    setDirty(true);
}
