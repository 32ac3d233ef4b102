/*
 * Keeps the records of closed tabs and closed windows, the residual areas, in step with what the
 * user closes and opens again. A closed tab enters through _addResidualItemTo, which stamps it
 * with markClosed and puts it into the user's residual area. When a document opens again,
 * syncUpdateResidualWorkAreaItem takes its entry off that list, while updateWindowResidualItemInfo
 * counts a tab off the closed window it came from. Objects that leave an area without being
 * deleted go to the manager's free items, where a later close finds them by id. Stored records are
 * edited through the area's settings controller, inside the group named by getResidualUuid, so the
 * in-memory items and their groups have to be removed together.
 */
#include "workarea/work_area.h"

#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/sync_settings.h"
#include "manager/work_area_manager.h"
#include "runtime/perf.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/group_guard.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/residual_records.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {

constexpr auto kFileIdProperty = "File_ID";

using KCrossTerminalUtil::isRecordedPageType;

/// The cloud file id and the path of the document that a new tab shows.
struct TabDocument
{
    // Empty when the page offers no id; the tab can then match only entries that carry no id of
    // their own.
    QString cloudFileId;
    QString path;
};

// The page type of `subPage` decides where the id comes from, but the cloud info and the path are
// read from the page's current sub page, which need not be `subPage`. Either field may stay empty.
TabDocument tabDocument(KVelkaSubPage* subPage, KVelkaPage* page)
{
    TabDocument document;
    const int pageType = subPage->widgetType();
    auto* docSubPage = qobject_cast<KVelkaQorSubPage*>(page->subPages()->currentSubPage());
    if (KCrossTerminalUtil::isValidWorkAreaDocItem(pageType)) {
        if (docSubPage) {
            const QVariantMap info = docSubPage->getClouldFileInfo();
            // The test is for the key, not for its value: a file id that is present but empty
            // still wins over the recover id.
            if (info.contains(RecordKey::kFileId))
                document.cloudFileId = info.value(RecordKey::kFileId).toString();
            else if (info.contains(RecordKey::kRecoverFileId))
                document.cloudFileId = info.value(RecordKey::kRecoverFileId).toString();
        }
    } else if (KCrossTerminalUtil::isOtherWorkAreaPageType(pageType)) {
        document.cloudFileId = page->property(kFileIdProperty).toString();
    }
    if (docSubPage)
        document.path = docSubPage->getDocPath();
    return document;
}

/// A recently closed entry that a newly opened tab shows again: by cloud file id when the entry has one, else by
/// exact path.
bool isReopenedBy(const KVelkaWorkAreaRecoverItem& entry, const TabDocument& tab)
{
    // An entry that carries an id, or merely the recover id key, never falls back to its path.
    // With an empty recover id it matches no tab, even one that shows the same path.
    if (!entry.fileId().isEmpty() || entry.extendMap.contains(RecordKey::kRecoverFileId)) {
        const QString id =
            !entry.fileId().isEmpty() ? entry.fileId() : entry.extendMap.value(RecordKey::kRecoverFileId).toString();
        return !id.isEmpty() && id == tab.cloudFileId;
    }
    return !entry.filePath.isEmpty() && entry.filePath == tab.path;
}

/// An entry of a residual area that stands for `record`: the same document of the same page type, or the same
/// window entry. An ordinary entry never matches by id alone.
bool isResidualEntryOf(const KVelkaWorkAreaRecoverItem& entry, const KVelkaWorkAreaRecoverItem& record)
{
    // The page type has to agree before anything else counts, so one path shown by two kinds of
    // page gives two separate entries.
    if (entry.pageType != record.pageType)
        return false;
    if (!entry.filePath.isEmpty() && KCrossTerminalUtil::isSamePath(entry.filePath, record.filePath))
        return true;
    if (!entry.fileId().isEmpty() && entry.fileId() == record.fileId())
        return true;
    // Ids are compared for window entries alone, where the id names the closed window.
    return entry.itemType == record.itemType && entry.id == record.id && entry.itemType == ResidualRecord::kWindowEntry;
}

/// The documents already kept by the duplicate check, indexed so that each later entry is checked in constant time.
/// An entry is a duplicate of a kept one with the same cloud file id, or with the same title, page type and path.
class KeptDocuments
{
public:
    // Tries the file id first, then the path. A record whose file id is new can still be covered
    // by path: a cloud copy and an entry without an id are duplicates when title, page type and
    // path agree.
    bool covers(const KVelkaWorkAreaRecoverItem& record) const
    {
        if (const QString fileId = record.fileId(); !fileId.isEmpty() && m_fileIds.contains(fileId))
            return true;
        // The key only narrows the search; isSamePath makes the decision, so a collision of keys
        // cannot turn two different paths into one document.
        const QStringList paths = m_paths.value(documentKey(record));
        return std::any_of(paths.begin(), paths.end(),
                           [&](const QString& path) { return KCrossTerminalUtil::isSamePath(path, record.filePath); });
    }

    // A record with neither file id nor path leaves no trace here, so entries without both are
    // never taken for duplicates of each other.
    void keep(const KVelkaWorkAreaRecoverItem& record)
    {
        if (const QString fileId = record.fileId(); !fileId.isEmpty())
            m_fileIds.insert(fileId);
        if (!record.filePath.isEmpty())
            m_paths[documentKey(record)].append(record.filePath);
    }

private:
    static QString documentKey(const KVelkaWorkAreaRecoverItem& record)
    {
        // Page type 3, title "Plan" and path "C:\Docs\Plan.txt" give the three parts "3", "Plan"
        // and "c:/docs/plan.txt". The title is not folded, so "plan" and "Plan" are different
        // documents here.
        return QString::number(record.pageType) + '\n' + record.title + '\n'
               + ResidualRecord::pathBucket(record.filePath);
    }

    QSet<QString> m_fileIds;
    // Holds the paths as recorded, not folded, because isSamePath compares them again.
    QHash<QString, QStringList> m_paths;
};

/// The record of `cfg` of the user the residual area was made or loaded for.
ISyncSettingsController* residualController(const KVelkaWorkArea& area, const QString& cfg)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return nullptr;
    // The area's own user id comes first, so that its entries are removed from the record of the
    // user they belong to.
    if (!area.getResidualUserId().isEmpty())
        return manager->getResidualSettingsOfUser(area.getResidualUserId(), cfg);
    return manager->getResidualSettings(/*useSettingsUser=*/false, cfg);
}

} // namespace

// Closing again overwrites the earlier time, so the record tells only the latest close.
void ResidualRecord::markClosed(KVelkaWorkAreaRecoverItem& record, qint64 closedAt)
{
    record.extendMap.insert(RecordKey::kLastClosedDateTime, closedAt);
    record.extendMap.insert(RecordKey::kIsResidual, true);
}

// Gives 0 for a record that was never stamped, which reads as older than any real close time.
qint64 ResidualRecord::lastClosedDateTime(const KVelkaWorkAreaRecoverItem& record)
{
    return record.extendMap.value(RecordKey::kLastClosedDateTime).toLongLong();
}

// "C:\Docs\A.txt" and "c:/docs/a.TXT" both give "c:/docs/a.txt". Paths that isSamePath holds equal
// must share a bucket, or KeptDocuments would miss the duplicate.
QString ResidualRecord::pathBucket(const QString& path)
{
    // isSamePath folds nothing more than the case and the kind of slash.
    return QString(path).replace('\\', '/').toCaseFolded();
}

// Moves one closed tab into the residual area of the current residual user. The item must be known
// to the manager as a residual or a free item; an unknown id is ignored. An item already in the
// area is left alone, and so keeps its first close time.
void KVelkaWorkAreaFace::_addResidualItemTo(const QString& itemId)
{
    static const PerfProxy::KEnvState perfEnv(QStringLiteral("_addResidualItemTo"));
    const PerfProxy::KPerfScope perf(perfEnv);
    constexpr auto kName = "_addResidualItemTo";

    auto* manager = KVelkaWorkAreaManager::instance();
    if (itemId.isEmpty() || !manager || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    auto& residualItems = manager->getRefResidualItems();
    auto& freeItems = manager->getRefFreeItems();
    if (!residualItems.contains(itemId) && !freeItems.contains(itemId))
        return;

    // The id may be present and still lead to a null item, so the free items are asked as well
    // before giving up.
    KVelkaWorkAreaItem* item = residualItems.value(itemId);
    if (!item) {
        item = freeItems.value(itemId);
        if (!item) {
            logWarning("%1, inValidWorkAreaItem id: %2 is not found cannot addResidualList", kName, itemId);
            return;
        }
        logInfo("%1, id: %2 getRefResidualItems not founded, getRefFreeItems is founded, addResidualList", kName,
                itemId);
    }

    // A copy: the changes below reach the item only through setRecoverItem.
    KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
    if (!isRecordedPageType(record.pageType)) {
        logWarning("%1, inValidWorkAreaItem id: %2, pageType: %3, name:%4, suffix: %5", kName, itemId, record.pageType,
                   record.title, record.suffix);
        return;
    }

    const QString userId = manager->getResidualUserId();
    KVelkaWorkArea* area = manager->getUserResidualWorkArea(
        userId, /*useSettingsUser=*/userId == KVelkaWorkAreaManager::getDefaultResidualId());
    if (!area) {
        logInfo("%1, add residualWorkArea is nullptr uid: %2 titleName: %3, suffix: %4, pageType: %5", kName, record.id,
                record.title, record.suffix, record.pageType);
        return;
    }
    if (area->getItem(itemId)) {
        logInfo("%1, add residualWorkArea residualList has added, uid: %2 titleName: %3, suffix: %4, pageType: %5",
                kName, record.id, record.title, record.suffix, record.pageType);
        return;
    }

    // A later close of the same document takes the id of its earlier entry and so replaces it.
    if (residualItems.contains(itemId))
        manager->indexResidualItem(itemId);
    // The log line has to come before the assignment because it prints both ids. With an earlier
    // entry "A1" and a new record "B7", the record goes on as "A1".
    if (const QString earlierId = manager->getResidualWorkAreaItemId(record);
        !earlierId.isEmpty() && earlierId != record.id) {
        logInfo("%1, residualWorkArea residualList has included, update uid, uid: %2, freeItemId: %3 titleName: %4, "
                "suffix: %5",
                kName, earlierId, record.id, record.title, record.suffix);
        record.id = earlierId;
    }
    // A closed tab cannot stay pinned. The fixed item is looked up by `itemId`, since record.id
    // may by now be the id of the earlier entry.
    if (record.bLock) {
        record.bLock = false;
        manager->removeFixedItem(itemId);
    }
    ResidualRecord::markClosed(record, QDateTime::currentMSecsSinceEpoch());
    // The item gets its final record, with id, lock and close time settled, before the area takes
    // it in.
    item->setRecoverItem(record);
    area->addItem(item, /*pending=*/false);
    logInfo("%1, add residualWorkArea residualList  uid: %2 titleName: %3, suffix: %4, pageType: %5", kName, record.id,
            record.title, record.suffix, record.pageType);
}

// Does nothing while this area is residual, where the marks belong. A caller that turns a residual
// area into an ordinary one must reset m_residual first.
void KVelkaWorkArea::clearItemResidualMarks(KVelkaWorkAreaItem* item)
{
    if (m_residual || !item)
        return;
    KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
    // Two separate statements, since joining the removals with || would skip the second one
    // whenever the first succeeds.
    const bool hadClosed = record.extendMap.remove(RecordKey::kLastClosedDateTime) > 0;
    const bool hadResidual = record.extendMap.remove(RecordKey::kIsResidual) > 0;
    if (hadClosed || hadResidual)
        item->setRecoverItem(record);
}

// Turns the area of a closed window back into an ordinary one, keeping its items. Areas of the
// UserResidual type are left untouched.
void KVelkaWorkArea::clearWindowResidualMarks()
{
    if (!m_residual || m_residualType != WindowResidual)
        return;
    // Has to precede the loop: clearItemResidualMarks returns at once while this flag is set.
    m_residual = false;
    m_residualType = UserResidual;
    m_residualUuid.clear();
    m_residualUserId.clear();
    for (const auto& item : std::as_const(m_items)) {
        if (!item)
            continue;
        // "relativeWorkAreaId" stays: when the tab opens again, the closed window's entry counts it off.
        clearItemResidualMarks(item);
        item->setResidualSaved(false);
        // Locked tabs keep their save status; the others are marked to be saved, because
        // writeItems skips items without that status when residual saving is on.
        if (!item->getRecoverItem().bLock)
            item->setSaveStatus(true);
    }
    // Comes after m_residual is reset, so the delayed write goes to the ordinary work area record.
    // It has an effect only if the area is loaded and not blocked from becoming dirty.
    setDirty(true);
}

// Searches the residual areas for the entry of a document that an ordinary area has just opened,
// and moves the first match to the free items. One call removes at most one entry.
void KVelkaWorkArea::syncUpdateResidualWorkAreaItem(KVelkaSubPage* subPage)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!subPage || !KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage) || m_residual || !manager)
        return;
    KVelkaPage* page = subPage->page();
    if (!page || !page->subPages())
        return;
    const int pageType = subPage->widgetType();
    const TabDocument tab = tabDocument(subPage, page);
    const QList<QPointer<KVelkaWorkArea>> areas = manager->getResidualWorkAreaList();
    // The configuration comes from disk, so it is asked last.
    if ((tab.cloudFileId.isEmpty() && tab.path.isEmpty()) || areas.isEmpty()
        || !KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled())
        return;

    for (const auto& area : areas) {
        // The tabs of a closed window are counted off by updateWindowResidualItemInfo instead,
        // which also keeps the window's entry up to date.
        if (!area || area->isWindowResidual())
            continue;
        for (const auto& entry : std::as_const(area->m_items)) {
            if (!entry || entry->getRecoverItem().pageType != pageType || !isReopenedBy(entry->getRecoverItem(), tab))
                continue;
            // The document is open again: its entry leaves the recently closed list.
            // A copy: the entry leaves the list that holds it.
            const QPointer<KVelkaWorkAreaItem> found = entry; // NOLINT(performance-unnecessary-copy-initialization)
            KVelkaWorkArea* owner = found->getWorkArea();
            if (!owner)
                return;
            const QString key = found->getItemId();
            if (owner->removeItem(key)) {
                const KVelkaWorkAreaRecoverItem& record = found->getRecoverItem();
                logInfo("%1, residualList removeItem uuid: %2 titleName: %3, filePath: %4",
                        "KVelkaWorkArea::syncUpdateResidualWorkAreaItem", record.id, record.title, record.filePath);
                // The object lives on under its old key, so that _addResidualItemTo can find it
                // when the document closes again.
                manager->getRefFreeItems().insert(key, found);
            }
            // The search must end here, also after a failed removal: removeItem may have changed
            // the container that the inner loop walks through.
            return;
        }
    }
}

// Two areas are involved. The shared one holds an entry for the closed window under `windowId`,
// with its title and tab count; the window's own area holds the tabs. With a count of 3, one
// reopened tab leaves 2; with a count of 1 it leaves 0 and the entry goes.
void KVelkaWorkArea::updateWindowResidualItemInfo(KVelkaWorkAreaItem* item)
{
    constexpr auto kName = "KVelkaWorkArea::updateWindowResidualItemInfo";
    if (!item)
        return;
    KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
    const QString windowId = record.relativeWorkAreaId();
    auto* manager = KVelkaWorkAreaManager::instance();
    // Most tabs come from no closed window; the configuration comes from disk, so it is asked last.
    if (windowId.isEmpty() || !manager || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    KVelkaWorkArea* shared = manager->getResidualWorkArea(manager->getResidualWorkAreaId(manager->getResidualUserId()));
    if (!shared)
        return;
    KVelkaWorkAreaItem* entry = shared->getItem(windowId);
    if (!entry) {
        logInfo("%1, relativeWorkAreaId: %2, defaultResidualId: %3, titleName: %4 not included in default Residual",
                kName, windowId, shared->getUid(), record.title);
        return;
    }

    // The reopened tab is an ordinary one again, and its closed window has one tab fewer to offer.
    record.extendMap.remove(RecordKey::kRelativeWorkAreaId);
    record.extendMap.remove(RecordKey::kIsResidual);
    // Stored without its window id, the tab fails the first check on a second call, so it is
    // counted off only once.
    item->setRecoverItem(record);
    KVelkaWorkAreaRecoverItem entryRecord = entry->getRecoverItem();
    // Keeps the count from falling below zero when the record already says 0.
    if (entryRecord.itemCount > 0) {
        --entryRecord.itemCount;
        entry->setRecoverItem(entryRecord);
        shared->setDirty(true);
    }

    KVelkaWorkArea* windowArea = manager->getResidualWorkArea(windowId);
    if (!windowArea) {
        logInfo("%1, relativeWorkAreaId: %2, titleName: %3 not included in relativeWorkAreaId Residual", kName,
                windowId, record.title);
        return;
    }
    // `windowId` also names the settings record of the window's area. Matching objects go to the
    // free items rather than being deleted, as one of them may still be in use by a tab.
    windowArea->removeResidualItem(record, windowId, /*deleteItem=*/false);

    if (entryRecord.itemCount < 1) {
        // This may delete `entry`, so nothing after it may touch that pointer; the return below
        // ensures this. The empty id selects the shared area's own settings record.
        const int left = shared->removeResidualItem(entryRecord, {}, /*deleteItem=*/true);
        logInfo("%1, residualItemData.itemCount == 0, relativeWorkAreaId: %2, uuid: %3, nCnt: %4", kName, windowId,
                getUid(), left);
        return;
    }
    QList<KVelkaWorkAreaItem*> tabs;
    for (const auto& tab : std::as_const(windowArea->m_items))
        tabs.append(tab);
    // The items come in no tab order, and the window's entry is titled after its first tab.
    std::sort(tabs.begin(), tabs.end(), lessByTabIndex);
    if (!tabs.isEmpty() && tabs.first() && !tabs.first()->getRecoverItem().title.isEmpty()
        && tabs.first()->getRecoverItem().title != entryRecord.title) {
        // If "Budget" was first and has been reopened, an entry titled "Budget" becomes "Notes"
        // once "Notes" is the first tab left. An empty title never replaces the old one.
        entryRecord.title = tabs.first()->getRecoverItem().title;
        entry->setRecoverItem(entryRecord);
        shared->setDirty(true);
    }
}

// Removes every entry that stands for `record`, from the stored group and from memory, and returns
// how many items are left. A return of 0 also covers calls that did nothing, because the area is
// not residual, is empty or has no settings.
int KVelkaWorkArea::removeResidualItem(const KVelkaWorkAreaRecoverItem& record, const QString& cfgUuid, bool deleteItem)
{
    static const PerfProxy::KEnvState perfEnv(QStringLiteral("KVelkaWorkArea::removeResidualItem"));
    const PerfProxy::KPerfScope perf(perfEnv);

    auto* manager = KVelkaWorkAreaManager::instance();
    if (!m_residual || m_items.isEmpty() || !manager)
        return 0;
    ISyncSettingsController* controller = residualController(*this, cfgUuid.isEmpty() ? getResidualCfgId() : cfgUuid);
    if (!controller || !controller->data())
        return 0;
    // The item keys removed below are relative to this group, so the guard must live until the
    // loop has ended.
    KSyncSettingsGroupGuard areaGroup(controller->data(), getResidualUuid());

    auto& freeItems = manager->getRefFreeItems();
    // No step in the loop header: erase already returns the next item, and a second step would
    // skip it.
    for (auto it = m_items.begin(); it != m_items.end();) {
        const QPointer<KVelkaWorkAreaItem> item = it.value();
        if (!item || !isResidualEntryOf(item->getRecoverItem(), record)) {
            ++it;
            continue;
        }
        // Key and id are copied first, because the erase ends the iterator and the item may be
        // deleted before the log line needs them.
        const QString key = it.key();
        const QString entryId = item->getRecoverItem().id;
        // An empty key could reach the area's own keys instead of one item's group.
        if (!key.isEmpty())
            controller->data()->remove(key);
        it = m_items.erase(it);
        // An item that has meanwhile joined another area keeps that area.
        if (item->getWorkArea() == this)
            item->setWorkArea(nullptr);
        if (deleteItem) {
            delete item.data();
        } else {
            // Without this, activating the kept object would still call into an area it no longer
            // belongs to.
            disconnect(item, &KVelkaWorkAreaItem::beforeActivate, this, &KVelkaWorkArea::onItemBeforeActivate);
            disconnect(item, &KVelkaWorkAreaItem::activated, this, &KVelkaWorkArea::onItemActivated);
            // A free item already held under this key is not replaced.
            if (!freeItems.contains(key))
                freeItems.insert(key, item);
        }
        logInfo("%1, remove residualItemData, uid: %2, residualCfgUuid: %3", "KVelkaWorkArea::removeResidualItem",
                entryId, cfgUuid);
    }
    return m_items.size();
}

bool KVelkaWorkArea::removeResidualUidSetting(const QString& residualId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    // The id comes from a page and names a file: only the ids that residual records are made with pass.
    if (residualId.isEmpty() || !manager || !KVelkaWorkAreaHelper::isValidResidualCfgId(residualId))
        return false;
    auto* store = KSyncSettingsManager::instance();
    // The result speaks for the stored record alone and is false without a store. The manager is
    // told to drop its settings in either case.
    const bool removed = store && store->removeUserSettings(manager->getResidualUserId(), residualId);
    manager->removeResidualSettings(/*useSettingsUser=*/false, residualId);
    logInfo("%1, removeSettings finished, bRet: %2, strResidualId: %3", "KVelkaWorkArea::removeResidualUidSetting",
            removed, residualId);
    return removed;
}

// Deletes just the stored group of the item. The item stays in m_items, so taking it out of memory
// is left to the caller.
void KVelkaWorkArea::removeWindowResidualSettingData(KVelkaWorkAreaItem* item)
{
    if (!item || !m_residual || m_items.isEmpty() || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    const QString itemId = item->getItemId();
    if (itemId.isEmpty() || !m_items.contains(itemId))
        return;
    const QString cfgId = getResidualCfgId();
    ISyncSettingsController* controller = residualController(*this, cfgId);
    if (!controller || !controller->data())
        return;
    KSyncSettingsGroupGuard areaGroup(controller->data(), getResidualUuid());
    controller->data()->remove(itemId);
    logInfo("%1, uuid: %2, itemId: %3, cfgUid: %4", "KVelkaWorkArea::removeWindowResidualSettingData", getUid(), itemId,
            cfgId);
}

// Deletes the groups of removed tabs of an ordinary area at once, without waiting for the delayed
// write. The list of removed ids is not cleared here; serialize does that after it has written the
// area's own record.
void KVelkaWorkArea::removeWorkAreaItemSettings()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (m_residual || m_removedItemIds.isEmpty() || !KCrossTerminalPanelConfig::isResidualSettingSaveEnabled()
        || !manager)
        return;
    ISyncSettingsController* controller = manager->getWorkAreaSettings();
    const QString group = getResidualUuid();
    if (!controller || !controller->data() || group.isEmpty())
        return;
    QStringList groups = m_removedItemIds;
    // An empty name does not stand for an item and could reach the area's own keys.
    groups.removeAll(QString());
    KSyncSettingsGroupGuard areaGroup(controller->data(), group);
    controller->data()->removeGroups(groups);
    // Makes this removal a write of its own instead of leaving it for the next serialize.
    controller->commit();
}

void KVelkaWorkArea::tryRemoveResidualCfgDuplicateData()
{
    static const PerfProxy::KEnvState perfEnv(QStringLiteral("KVelkaWorkArea::tryRemoveResidualCfgDuplicateData"));
    const PerfProxy::KPerfScope perf(perfEnv);

    if (!KCrossTerminalPanelConfig::isResidualSettingSaveEnabled() || !m_residual || m_items.isEmpty()
        || m_residualDuplicatesHandled)
        return;
    // Set before the work starts, so the check runs once for an area even if it finds nothing or
    // has no settings to edit.
    m_residualDuplicatesHandled = true;

    QList<KVelkaWorkAreaItem*> items;
    for (const auto& item : std::as_const(m_items))
        items.append(item);
    std::sort(items.begin(), items.end(), lessByLastClosedDateTime);

    // Newest first: of each group of equal documents the most recently closed one is kept.
    KeptDocuments kept;
    // Guarded pointers, since deleting one item could take another with it; the loop below skips
    // those that have become null.
    QList<QPointer<KVelkaWorkAreaItem>> duplicates;
    for (KVelkaWorkAreaItem* item : std::as_const(items)) {
        // Window entries stand for whole windows, so they are neither dropped nor used to cover a
        // document.
        if (!item || item->getRecoverItem().itemType == ResidualRecord::kWindowEntry)
            continue;
        // Take closes at times 300, 200 and 100, the first two with file id "F1", the last without
        // an id but with the title, page type and path of the first. The first is kept, the second
        // is covered by its id, the third by its path.
        if (kept.covers(item->getRecoverItem()))
            duplicates.append(item);
        else
            kept.keep(item->getRecoverItem());
    }

    auto* manager = KVelkaWorkAreaManager::instance();
    if (duplicates.isEmpty() || !manager)
        return;
    ISyncSettingsController* controller = residualController(*this, getResidualCfgId());
    if (!controller || !controller->data())
        return;
    KSyncSettingsGroupGuard areaGroup(controller->data(), getResidualUuid());
    for (const auto& item : std::as_const(duplicates)) {
        if (!item)
            continue;
        const QString id = item->getItemId();
        if (id.isEmpty() || !m_items.contains(id))
            continue;
        // The stored group and the map entry go while the id is at hand, and the object last. A
        // group left behind would bring the duplicate back at the next load.
        controller->data()->remove(id);
        m_items.remove(id);
        delete item.data();
    }
}

// Loads the area if needed, then has each item take in its document information again. Ordinary
// areas are left alone.
void KVelkaWorkArea::updateResidualItems(bool useSettingsUser)
{
    if (!m_residual)
        return;
    m_residualRefreshed = true;
    ensureLoaded(useSettingsUser, {});
    // A copy, so the loop stays valid even if an item's update adds to or removes from m_items.
    const auto items = m_items;
    for (const auto& item : items) {
        if (item)
            item->onQueryDocInfoUpdated();
    }
}
