#include "manager/work_area_manager.h"

#include "crossterminaljsapipanel/panel_js_handle.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "manager/settings_wrapper.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/residual_records.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

using KCrossTerminalUtil::isRecordedPageType;

/// Closes that are not a user letting a document go: the frame closing everything, a move to another window, a
/// reload. A locked tab closed that way is not recently closed.
bool keepsFixedTabOutOfResidual(int closeMode)
{
    switch (closeMode) {
    case KVelkaSubPage::CloseModeNone:
    case KVelkaSubPage::CloseModeProgram:
    case KVelkaSubPage::CloseModeMove:
    case KVelkaSubPage::CloseModeReload:
        return true;
    default:
        return false;
    }
}

/// The keys under which the same-document lookup files a record: its cloud file id and its path.
QStringList documentKeys(const KVelkaWorkAreaRecoverItem& record)
{
    QStringList keys;
    if (const QString fileId = KVelkaWorkAreaManager::residualFileId(record); !fileId.isEmpty())
        keys.append(QLatin1String("file:") + fileId);
    if (!record.filePath.isEmpty())
        keys.append(QLatin1String("path:") + ResidualRecord::pathBucket(record.filePath));
    return keys;
}

/// The current area of a window's container, with the error lines of the residual writes when there is none.
KVelkaWorkArea* currentWorkAreaOf(const KVelkaWorkAreaManager& manager, KVelkaMainWindow* window, const char* caller)
{
    KVelkaWorkAreas* workAreas = manager.getWorkAreas(window);
    if (!workAreas) {
        logError("%1, getWorkAreas is nullptr", caller);
        return nullptr;
    }
    KVelkaWorkArea* area = workAreas->getCurrentWorkArea();
    if (!area)
        logError("%1, getCurrentWorkArea is nullptr", caller);
    return area;
}

/// The record of the tab that is current in the window, when it is a recorded document.
bool currentTabRecord(KVelkaMainWindow* window, KVelkaWorkAreaRecoverItem& record)
{
    KVelkaCentralArea* central = window->centralArea();
    KVelkaSubPage* subPage = central && central->subPages() ? central->subPages()->currentSubPage() : nullptr;
    return subPage && isRecordedPageType(subPage->widgetType()) && subPage->getWorkAreaRecoverItem(record);
}

/// The record of a locked tab that leaves its area, with what the sub-page itself knows where the record is silent.
bool closedTabRecord(KVelkaSubPage& subPage, KVelkaWorkAreaRecoverItem& record)
{
    if (!subPage.getWorkAreaRecoverItem(record))
        return false;
    if (record.title.isEmpty())
        record.title = subPage.windowTitle();
    if (record.id.isEmpty())
        record.id = subPage.getWorkAreaItemId();
    if (record.pageType == -1)
        record.pageType = subPage.widgetType();
    if (record.suffix.isEmpty())
        record.suffix = QFileInfo(record.title).suffix();
    return true;
}

/// A recently closed document, closed now.
KVelkaWorkAreaItem* newResidualItem(KVelkaWorkAreaRecoverItem record, qint64 closedAt)
{
    auto* item = KVelkaWorkArea::createItem();
    ResidualRecord::markClosed(record, closedAt);
    item->setRecoverItem(record);
    return item;
}

/// The entry of the same document takes the closing tab's id and time. It is stored under its id, so it moves to the
/// new key, and the group of the old one goes at the next write.
void takeOverResidualEntry(KVelkaWorkArea& shared, KVelkaWorkAreaItem& found, const QString& id, qint64 closedAt)
{
    KVelkaWorkAreaRecoverItem entry = found.getRecoverItem();
    entry.bLock = false;
    entry.id = id;
    entry.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt);
    shared.removeItem(found.getItemId());
    found.setRecoverItem(entry);
    shared.addItem(&found, /*pending=*/false);
}

/// What the record of a closing window lists: how many documents it keeps, and the title of the first, which names
/// the window among the closed ones.
struct WindowDocuments
{
    int count = 0;
    QString firstTitle;
};

/// The record of a closing window: the id of its own residual record, the residual user it is written for, when the
/// window closed, and how many of its tabs the record keeps.
struct WindowRecord
{
    QString residualId;
    QString userId;
    qint64 closedAt = 0;
    int maxTabs = 0;
};

/// Counts the window's documents in tab order. Locked tabs come back with the frame's own snapshot, not from the
/// closed window, so they are left out of its record.
WindowDocuments countWindowDocuments(const KVelkaWorkAreaManager& manager, const QList<KVelkaWorkAreaItem*>& items)
{
    WindowDocuments documents;
    for (KVelkaWorkAreaItem* item : items) {
        const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
        if (record.bLock || manager.isFixedItemIncluded(record)) {
            item->setSaveStatus(false);
        } else if (isRecordedPageType(record.pageType)) {
            if (++documents.count == 1)
                documents.firstTitle = record.title;
        }
    }
    return documents;
}

/// The shared residual area of the record's user, which lists the closed window. Made here, it opens on the window.
KVelkaWorkArea* sharedAreaListingWindow(KVelkaWorkAreaManager& manager, const WindowRecord& record,
                                        const KVelkaWorkArea& closing)
{
    bool created = false;
    KVelkaWorkArea* shared = manager.getUserResidualWorkArea(record.userId, /*useSettingsUser=*/false, &created);
    if (shared && created) {
        shared->setActiveItemId(record.residualId);
        shared->setActiveItemName(closing.getData().activeItemName);
    }
    return shared;
}

/// The shared area's entry for the closed window, counting at most the tabs that its record keeps.
KVelkaWorkAreaItem* createWindowEntry(const WindowRecord& record, const WindowDocuments& documents)
{
    KVelkaWorkAreaRecoverItem entry;
    entry.id = record.residualId;
    entry.title = documents.firstTitle;
    entry.itemType = ResidualRecord::kWindowEntry;
    entry.itemCount = std::min(documents.count, record.maxTabs);
    entry.extendMap.insert(RecordKey::kLastClosedDateTime, record.closedAt);
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(entry);
    return item;
}

/// The closing window's area is from now on the residual set of its own record, written for the record's user.
void becomeWindowRecord(KVelkaWorkArea& area, const WindowRecord& record)
{
    area.setResidual(true);
    area.setResidualType(KVelkaWorkArea::WindowResidual);
    area.setResidualUserId(record.userId);
}

/// Marks the window's documents closed with it and points them at its record. The first tabs up to the window
/// limit are kept, in tab order; the others and every tab that is no document stay out of the record.
void markDocumentsClosedWithWindow(KVelkaWorkAreaManager& manager, const QList<KVelkaWorkAreaItem*>& items,
                                   const WindowRecord& record)
{
    int index = 1;
    for (KVelkaWorkAreaItem* item : items) {
        if (!item->getSaveStatus())
            continue;
        KVelkaWorkAreaRecoverItem closed = item->getRecoverItem();
        if (!isRecordedPageType(closed.pageType)) {
            item->setSaveStatus(false);
            continue;
        }
        manager.setFreeItemExtension(item->getItemId(), RecordKey::kRelativeWorkAreaId, record.residualId);
        item->setResidualSaved(true);
        item->setSaveStatus(index <= record.maxTabs);
        ResidualRecord::markClosed(closed, record.closedAt);
        closed.extendMap.insert(RecordKey::kRelativeWorkAreaId, record.residualId);
        item->setRecoverItem(closed);
        ++index;
    }
}

/// An area without an active item takes the window's current tab, so that the window reopens on it.
void keepCurrentTabActive(KVelkaWorkArea& area, KVelkaMainWindow* window)
{
    if (!area.getActiveItemId().isEmpty())
        return;
    if (KVelkaWorkAreaRecoverItem active; currentTabRecord(window, active)) {
        area.setActiveItemId(active.id);
        area.setActiveItemName(active.title);
    }
}

} // namespace

KVelkaWorkArea* KVelkaWorkAreaManager::createResidualWorkArea(const QString& id)
{
    // Without an id the area's keys would be written among the record's areas.
    if (id.isEmpty())
        return nullptr;
    if (KVelkaWorkArea* area = getResidualWorkArea(id))
        return area;

    auto* area = new KVelkaWorkArea(this);
    KVelkaWorkAreaData data;
    data.id = id;
    data.createDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch());
    data.pid = QString::number(QCoreApplication::applicationPid());
    area->setData(data);
    area->setResidual(true);
    // It writes to this user's record even after the account changes.
    area->setResidualUserId(getResidualUserId());
    m_residualWorkAreas.insert(id, area);
    m_removedResidualIds.removeAll(id);
    connect(area, &KVelkaWorkArea::dataChanged, this, &KVelkaWorkAreaManager::onWorkAreaDataChanged);
    return area;
}

KVelkaWorkArea* KVelkaWorkAreaManager::getUserResidualWorkArea(const QString& userId, bool useSettingsUser,
                                                               bool* created)
{
    if (created)
        *created = false;
    if (KVelkaWorkArea* area = getResidualWorkArea(getResidualWorkAreaId(userId)))
        return area;
    KVelkaWorkAreaHelper::refreshResidualWorkArea(useSettingsUser);
    if (KVelkaWorkArea* area = getResidualWorkArea(getResidualWorkAreaId(userId)))
        return area;

    // Registered even when an id was noted before whose area is gone, so that later closes find this one.
    QString id = getResidualWorkAreaId(userId);
    const bool newId = id.isEmpty();
    if (newId)
        id = KVelkaWorkAreaHelper::newResidualId();
    KVelkaWorkArea* area = createResidualWorkArea(id);
    if (!area)
        return nullptr;
    // Nothing is stored under a new id, so there is nothing to read before the first write.
    if (newId)
        area->setLoaded(true);
    m_residualAreaIds.insert(userId, id);
    if (created)
        *created = true;
    return area;
}

QString KVelkaWorkAreaManager::getResidualWorkAreaItemId(const KVelkaWorkAreaRecoverItem& item)
{
    if (m_residualItems.isEmpty())
        return {};
    if (m_residualDocumentKeys.size() != m_residualItems.size()) {
        m_residualIdsByDocument.clear();
        m_residualDocumentKeys.clear();
        for (auto it = m_residualItems.cbegin(); it != m_residualItems.cend(); ++it)
            indexResidualItem(it.key());
    }

    const QString fileId = residualFileId(item);
    const QString& path = item.filePath;
    const KVelkaWorkAreaItem* newest = nullptr;
    qint64 newestClosedAt = 0;
    for (const QString& key : documentKeys(item)) {
        for (const QString& id : m_residualIdsByDocument.value(key)) {
            const KVelkaWorkAreaItem* candidate = m_residualItems.value(id);
            if (!candidate)
                continue;
            const KVelkaWorkAreaRecoverItem& record = candidate->getRecoverItem();
            const bool same = (!fileId.isEmpty() && fileId == residualFileId(record))
                              || (!path.isEmpty() && KCrossTerminalUtil::isSamePath(path, record.filePath));
            const qint64 closedAt = ResidualRecord::lastClosedDateTime(record);
            if (same && (!newest || closedAt > newestClosedAt)) {
                newest = candidate;
                newestClosedAt = closedAt;
            }
        }
    }
    return newest ? newest->getRecoverItem().id : QString();
}

void KVelkaWorkAreaManager::indexResidualItem(const QString& itemId)
{
    for (const QString& key : m_residualDocumentKeys.value(itemId)) {
        auto bucket = m_residualIdsByDocument.find(key);
        if (bucket == m_residualIdsByDocument.end())
            continue;
        bucket->removeAll(itemId);
        if (bucket->isEmpty())
            m_residualIdsByDocument.erase(bucket);
    }
    const KVelkaWorkAreaItem* item = m_residualItems.value(itemId);
    const QStringList keys = item ? documentKeys(item->getRecoverItem()) : QStringList();
    for (const QString& key : keys)
        m_residualIdsByDocument[key].append(itemId);
    m_residualDocumentKeys.insert(itemId, keys);
}

bool KVelkaWorkAreaManager::isFixedItemIncluded(const KVelkaWorkAreaRecoverItem& item) const
{
    if (m_fixedItems.isEmpty())
        return false;
    if (m_fixedItems.contains(item.id))
        return true;
    return std::any_of(m_fixedItems.begin(), m_fixedItems.end(), [&](const QPointer<KVelkaWorkAreaItem>& fixed) {
        if (!fixed)
            return false;
        const KVelkaWorkAreaRecoverItem& record = fixed->getRecoverItem();
        return record.pageType == item.pageType
               && (record.id == item.id
                   || (!record.filePath.isEmpty() && KCrossTerminalUtil::isSamePath(record.filePath, item.filePath))
                   || (!record.fileId().isEmpty() && record.fileId() == item.fileId()));
    });
}

void KVelkaWorkAreaManager::removeMainWindowFixedItems(KVelkaMainWindow* window)
{
    KVelkaWorkAreas* workAreas = window ? getWorkAreas(window) : nullptr;
    KVelkaWorkArea* area = workAreas ? workAreas->getCurrentWorkArea() : nullptr;
    if (!area)
        return;
    for (const auto& item : area->getItems()) {
        if (item)
            m_fixedItems.remove(item->getItemId());
    }
}

void KVelkaWorkAreaManager::setMainWindowFixedItemSaveStatus(KVelkaMainWindow* window, bool save)
{
    if (!window || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    KVelkaWorkArea* area = currentWorkAreaOf(*this, window, "KVelkaWorkAreaManager::setMainWindowFixedItemSaveStatus");
    if (!area)
        return;
    for (const auto& item : area->getItems()) {
        if (item && (item->getRecoverItem().bLock || isFixedItemIncluded(item->getRecoverItem())))
            item->setSaveStatus(save);
    }
}

void KVelkaWorkAreaManager::addWorkAreaFixedResidualItem(KVelkaSubPage* subPage)
{
    constexpr auto kName = "KVelkaWorkAreaManager::addWorkAreaFixedResidualItem";
    if (!subPage)
        return;
    if (const int closeMode = subPage->getCloseMode(); keepsFixedTabOutOfResidual(closeMode)) {
        logInfo("%1 closeMode: %2 not support save fixedResidualItem", kName, closeMode);
        return;
    }
    KVelkaWorkAreaRecoverItem record;
    if (!closedTabRecord(*subPage, record)) {
        logInfo("%1 getWorkAreaRecoverItem failed", kName);
        return;
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    KVelkaWorkArea* shared = getUserResidualWorkArea(getResidualUserId(), /*useSettingsUser=*/false);
    if (!shared)
        return;
    if (record.bLock) {
        record.bLock = false;
        removeFixedItem(record.id);
    }
    KVelkaWorkAreaItem* found = nullptr;
    if (!KCrossTerminalUtil::findWorkAreaItem(record, shared->getItems(), &found) || !found) {
        shared->addItem(newResidualItem(record, now), /*pending=*/false);
        logInfo("%1 addResidualItem uid: %2", kName, record.id);
        return;
    }
    takeOverResidualEntry(*shared, *found, record.id, now);
    logInfo("%1, includedResidualItem, uid: %2", kName, record.id);
}

void KVelkaWorkAreaManager::saveWindowResidualCfgFile(KVelkaMainWindow* window, bool isLast)
{
    constexpr auto kName = "KVelkaWorkAreaManager::saveWindowResidualCfgFile";
    if (!window || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    // The last window of an auto-recovering run comes back as it is at the next start.
    if (isAutoRecoverDefaultWorkArea() && isLast) {
        logInfo("%1, close lastMainWindow not save, lastWorkAreaId: %2", kName, getLastActiveWorkAreaId());
        return;
    }
    KVelkaWorkArea* area = currentWorkAreaOf(*this, window, kName);
    if (!area)
        return;
    const QString areaId = area->getUid();
    const QList<KVelkaWorkAreaItem*> items = liveItemsSorted(*area, lessByTabIndex);
    if (items.isEmpty()) {
        logError("%1, workAreaId: %2 hashItems isEmpty", kName, areaId);
        return;
    }
    const WindowDocuments documents = countWindowDocuments(*this, items);
    if (documents.count < 2) {
        logError("%1, nDocPageCnt <= 1, workAreaId: %2", kName, areaId);
        return;
    }

    const WindowRecord record{KVelkaWorkAreaHelper::newResidualId(), getResidualUserId(),
                              QDateTime::currentMSecsSinceEpoch(),
                              KCrossTerminalPanelConfig::maxWindowResidualVisibilityNum()};
    area->setResidualUuid(record.residualId);
    // The window's record is written anew: what the integrated panel knew of the area's old one no longer holds.
    if (auto* panelHandle = KVelkaCrossTerminalPanelJsHandle::getInstance())
        panelHandle->removeInvalidResidualCfgFile(areaId);
    KVelkaWorkArea* shared = sharedAreaListingWindow(*this, record, *area);
    if (!shared)
        return;
    shared->addItem(createWindowEntry(record, documents), /*pending=*/false);

    becomeWindowRecord(*area, record);
    markDocumentsClosedWithWindow(*this, items, record);
    keepCurrentTabActive(*area, window);
    area->setDirty(true);
    area->serializeToSettings();
    logInfo("%1, oldUuid: %2, residualUuid: %3", kName, areaId, record.residualId);
}

void KVelkaWorkAreaManager::setFreeItemExtension(const QString& itemId, const QString& key, const QVariant& value)
{
    if (itemId.isEmpty() || key.isEmpty() || value.isNull())
        return;
    KVelkaWorkAreaItem* item = m_freeItems.value(itemId);
    if (!item)
        return;
    KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
    record.extendMap.insert(key, value);
    item->setRecoverItem(record);
}
