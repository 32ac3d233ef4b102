#include "crossterminaljsapipanel/panel_js_handle.h"

#include "crossterminaljsapipanel/document_index.h"
#include "crossterminaljsapipanel/page_call.h"
#include "crossterminaljsapipanel/tab_icons.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_area_json.h"
#include "workarea/work_areas.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <optional>

using namespace KPanelPageCall;

namespace {

constexpr auto kFunction = "KVelkaCrossTerminalPanelJsHandle::generateWorkareaAndTagsJson";
constexpr auto kFixedArea = "fixedArea";
constexpr auto kLastAccessTime = "lastAccessTime";
constexpr auto kWorkAreaIdKey = "workAreaId";
constexpr auto kWebSuffix = "webSuffix";
constexpr auto kExtraTabIcon = "extraTabIcon";
constexpr auto kLogTime = "yyyy-MM-dd hh:mm:ss";
constexpr int kWindowEntry = 1;
constexpr int kNoPageType = -1;

using Items = QList<QPointer<KVelkaWorkAreaItem>>;

/// An item with the time it is ordered by, read once.
struct Timed
{
    QPointer<KVelkaWorkAreaItem> item;
    qint64 time = 0;
};

void sortNewestFirst(std::vector<Timed>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Timed& a, const Timed& b) { return a.time > b.time; });
}

/// The active item of the window's current work area, and that area's status in `status`.
QString getWorkAreaActivateItemId(KVelkaMainWindow* window, int& status)
{
    constexpr auto function = "`anonymous-namespace'::getWorkAreaActivateItemId";
    if (!window)
        return {};
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager) {
        logError("%1 : KVelkaWorkAreaManager::instance() is nullptr", function);
        return {};
    }
    KVelkaWorkAreas* areas = manager->getWorkAreas(window);
    if (!areas) {
        logError("%1, getWorkAreas is nullptr", function);
        return {};
    }
    KVelkaWorkArea* current = areas->getCurrentWorkArea();
    if (!current) {
        logError("%1, getCurrentWorkArea is nullptr", function);
        return {};
    }
    status = current->getStatus();
    return current->getActiveItemId();
}

/// The tag of an item of an open or closed work area.
QJsonObject areaItemTag(KVelkaWorkAreaItem* item, KVelkaWorkArea* area, qint64 time, const QString& workAreaId,
                        const QString& activeItemId, bool newFormat)
{
    KVelkaSubPage* subPage = item->getSubPage();
    KTagJsonContext context;
    context.activeItemId = activeItemId;
    context.areaVisible = area->isVisible();
    context.isOpen = subPage && subPage->isOpened();
    context.webSuffix = subPage ? subPage->property(kWebSuffix).toString() : QString();
    context.lastAccessTime = time;
    context.workAreaId = workAreaId;
    context.status = area->getStatus();
    context.skipPath = newFormat;
    return tagToJson(item->getRecoverItem(), context);
}

/// The recently closed candidates while they are merged and limited: an index keeps the first-match order of a
/// walk over them.
class ClosedList
{
public:
    void append(KVelkaWorkAreaItem* item)
    {
        m_index.append(item->getRecoverItem());
        m_entries.push_back({item, item->getLastClosedDateTime()});
    }
    void drop(int position)
    {
        m_index.drop(position);
        m_entries[std::size_t(position)].item = nullptr;
        ++m_dropped;
    }
    int find(const KVelkaWorkAreaRecoverItem& record) const { return m_index.find(record); }
    qint64 closedAt(int position) const { return m_entries[std::size_t(position)].time; }
    bool isEmpty() const { return size() == 0; }
    int size() const { return int(m_entries.size()) - m_dropped; }

    /// The entries that were not dropped, newest first.
    std::vector<Timed> newestFirst() const
    {
        std::vector<Timed> entries;
        entries.reserve(m_entries.size());
        std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(entries),
                     [](const Timed& entry) { return !entry.item.isNull(); });
        sortNewestFirst(entries);
        return entries;
    }

private:
    KDocumentIndex m_index{KDocumentIndex::Match::AnyPageType};
    std::vector<Timed> m_entries;
    int m_dropped = 0;
};

KDocumentIndex indexOf(const QList<KVelkaWorkAreaRecoverItem>& records, KDocumentIndex::Match match)
{
    KDocumentIndex index(match);
    for (const KVelkaWorkAreaRecoverItem& record : records)
        index.append(record);
    return index;
}

/// The items of the areas shown in their windows.
Items itemsOfShownAreas(const KVelkaWorkAreaManager& manager)
{
    Items items;
    for (const QPointer<KVelkaWorkArea>& area : manager.getWorkAreaList()) {
        if (area && area->isVisible())
            items += area->getItems();
    }
    return items;
}

/// The items of closed windows that were opened again: their areas stay in the residual list.
Items itemsOfReopenedWindows(const KVelkaWorkAreaManager& manager)
{
    Items items;
    for (const QPointer<KVelkaWorkArea>& area : manager.getResidualWorkAreaList()) {
        if (area && !area->isResidual())
            items += area->getItems();
    }
    return items;
}

/// The living items newest first by last access, each also entered into `index`.
std::vector<Timed> newestFirst(const Items& items, KDocumentIndex& index)
{
    std::vector<Timed> entries;
    for (const QPointer<KVelkaWorkAreaItem>& item : items) {
        if (item) {
            entries.push_back({item, item->getLastAccessTime()});
            index.append(item->getRecoverItem());
        }
    }
    sortNewestFirst(entries);
    return entries;
}

/// The Base64 icon of a tab whose kind shows one (possibly empty), none otherwise; it is cached on the way.
using TabIcon = std::function<std::optional<QString>(KVelkaSubPage*, int pageType)>;

/// `cache` enters a tab's icon into `icons` and answers its key.
TabIcon cachedTabIcon(std::function<QString(KVelkaSubPage*)> cache, const QMap<QString, QByteArray>& icons)
{
    return [cache = std::move(cache), &icons](KVelkaSubPage* subPage, int pageType) -> std::optional<QString> {
        const QString key = cache(subPage);
        if (!KTabIcons::hasExtraTabIcon(pageType) || key.isEmpty() || !icons.contains(key))
            return std::nullopt;
        return QString::fromLatin1(icons.value(key).toBase64());
    };
}

/// The open tabs that are neither locked nor listed among the locked ones, in the given order.
void appendOpenTags(QJsonArray& open, const std::vector<Timed>& entries, const KDocumentIndex& fixedIndex,
                    const TabIcon& tabIcon, bool newFormat)
{
    for (const Timed& entry : entries) {
        KVelkaWorkAreaItem* item = entry.item;
        if (!item)
            continue;
        const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
        KVelkaSubPage* subPage = item->getSubPage();
        if (record.pageType == kNoPageType || !subPage || fixedIndex.contains(record) || record.bLock)
            continue;
        const std::optional<QString> icon = tabIcon(subPage, record.pageType);
        KVelkaWorkArea* area = item->getWorkArea();
        if (!area)
            continue;
        QJsonObject tag =
            areaItemTag(item, area, entry.time, area->getResidualUuid(), area->getActiveItemId(), newFormat);
        if (icon)
            tag.insert(kExtraTabIcon, *icon);
        open.append(tag);
    }
}

/// The residual user's own closed documents, unless that user's shared area is the "default" user's. Their area
/// stands in for the residual list when that is empty, so that purged entries still leave it.
void addUserClosedItems(ClosedList& closed, const KVelkaWorkAreaManager& manager, const QString& residualUser,
                        const QString& defaultAreaId, QList<QPointer<KVelkaWorkArea>>& residualAreas)
{
    KVelkaWorkArea* userArea = manager.getResidualWorkArea(manager.getResidualWorkAreaId(residualUser));
    if (!userArea || userArea->getUid() == defaultAreaId || !userArea->isResidual())
        return;
    userArea->updateResidualItems(/*useSettingsUser=*/false);
    for (const QPointer<KVelkaWorkAreaItem>& item : userArea->getItems()) {
        if (item)
            closed.append(item);
    }
    if (residualAreas.isEmpty())
        residualAreas.append(userArea);
}

/// Adds the "default" user's documents; of two entries for one document the later closed one stays.
void mergeDefaultClosedItems(ClosedList& closed, const Items& defaultItems)
{
    // Counted, not logged one by one: the list is built at every change while the panel is shown.
    int merged = 0;
    for (const QPointer<KVelkaWorkAreaItem>& item : defaultItems) {
        if (!item || KCrossTerminalUtil::isOtherWorkAreaPageType(item->getRecoverItem().pageType))
            continue;
        const int match = closed.find(item->getRecoverItem());
        if (match < 0) {
            closed.append(item);
            ++merged;
        } else if (closed.closedAt(match) < item->getLastClosedDateTime()) {
            closed.drop(match);
            closed.append(item);
        }
    }
    if (merged > 0)
        logInfo("%1, merge default residualList cnt: %2", kFunction, merged);
}

ClosedList closedCandidates(const KVelkaWorkAreaManager& manager, const QString& residualUser,
                            const QString& defaultAreaId, const Items& defaultItems,
                            QList<QPointer<KVelkaWorkArea>>& residualAreas)
{
    ClosedList closed;
    addUserClosedItems(closed, manager, residualUser, defaultAreaId, residualAreas);
    mergeDefaultClosedItems(closed, defaultItems);
    return closed;
}

/// The recently closed tags as they are chosen, with the entries to purge and the limits that chose them.
struct ClosedListing
{
    int maxCount = 0;
    int maxDays = 0;
    qint64 oldestKept = 0;
    /// One more than the tags listed so far.
    int counter = 1;
    /// Within the age limit but beyond the count: kept in their area, only not shown.
    int unseen = 0;
    bool overflow = false;
    QJsonArray tags;
    QMap<QString, KVelkaWorkAreaRecoverItem> excluded;
    /// The closed windows that are listed.
    QStringList windowIds;
};

ClosedListing startClosedListing()
{
    ClosedListing listing;
    listing.maxCount = KCrossTerminalPanelConfig::maxResidualVisibilityNum();
    listing.maxDays = KCrossTerminalPanelConfig::maxResidualDateTimeRange();
    // Closed more than that many days ago by the local calendar: before the start of the day that many days back.
    listing.oldestKept = QDateTime(QDate::currentDate().addDays(-listing.maxDays), QTime(0, 0)).toMSecsSinceEpoch();
    return listing;
}

using ResidualCfgCheck = std::function<bool(const QString& residualUid)>;

/// What a closed entry is checked against.
struct ClosedChecks
{
    const KDocumentIndex& fixedIndex;
    const KDocumentIndex& openIndex;
    const ResidualCfgCheck& isResidualCfgValid;
    bool newFormat;
};

/// Formatted only for a line that is written: the list is built at every change while the panel is shown.
QString closedTimeText(qint64 closedAt)
{
    return QDateTime::fromMSecsSinceEpoch(closedAt).toString(kLogTime);
}

/// Leaves an entry out, to be purged from its area, with the line that says why.
template<typename... Values>
void exclude(ClosedListing& listing, const KVelkaWorkAreaRecoverItem& record, const char* format,
             const Values&... values)
{
    listing.excluded.insert(record.id, record);
    logInfo(format, kFunction, values...);
}

/// Whether an entry lies beyond the count or the age limit; an old one is purged, a merely surplus one kept.
bool isBeyondLimits(ClosedListing& listing, const KVelkaWorkAreaRecoverItem& record, qint64 closedAt)
{
    const bool tooOld = closedAt < listing.oldestKept;
    if (listing.counter <= listing.maxCount && !tooOld)
        return false;
    listing.overflow = true;
    if (!tooOld) {
        // Counted rather than logged one by one.
        ++listing.unseen;
        return true;
    }
    exclude(listing, record,
            "%1, residualList invalidItem uid: %2, itemType: %3, titleName: %4, suffix: %5, visibleCnt: %6, "
            "time: %7",
            record.id, record.itemType, record.title, record.suffix, listing.counter, closedTimeText(closedAt));
    return true;
}

/// Whether an entry names nothing to bring back (a window without its record, a document without its file) or a
/// document that is open already; such an entry is purged.
bool isStale(ClosedListing& listing, const KVelkaWorkAreaRecoverItem& record, qint64 closedAt,
             const ClosedChecks& checks)
{
    if (record.itemType == kWindowEntry && (!checks.isResidualCfgValid(record.id) || record.itemCount == 0)) {
        exclude(listing, record, "%1, getResidualCfgFilePath file not exists uid: %2, titleName: %3, time: %4",
                record.id, record.title, closedTimeText(closedAt));
        return true;
    }
    if (KVelkaPage::isDocumentPage(record.pageType)
        && (record.filePath.isEmpty() || !QFileInfo::exists(record.filePath))) {
        exclude(listing, record, "%1, residualList isValidWorkAreaDocItem uid: %2 titleName: %3, suffix: %4", record.id,
                record.title, record.suffix);
        return true;
    }
    if (checks.openIndex.contains(record)) {
        exclude(listing, record, "%1, residualList conatiner in workItem uid: %2 titleName: %3, suffix: %4", record.id,
                record.title, record.suffix);
        return true;
    }
    return false;
}

/// Lists one closed entry, or leaves it out.
void listClosedEntry(ClosedListing& listing, const Timed& entry, const ClosedChecks& checks)
{
    KVelkaWorkAreaItem* item = entry.item;
    if (!item) {
        logInfo("%1 item is nullptr", kFunction);
        return;
    }
    const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
    const QVariant closedValue = record.extendMap.value(RecordKey::kLastClosedDateTime);
    if (!closedValue.isValid()) {
        logInfo("%1, residualList invalidItem uid: %2 titleName: %3, suffix: %4 not container lastClosedTime",
                kFunction, record.id, record.title, record.suffix);
        return;
    }
    if (checks.fixedIndex.contains(record)) {
        exclude(listing, record, "%1, residualList included fixedItem uid: %2 titleName: %3", record.id, record.title);
        return;
    }
    const qint64 closedAt = qint64(closedValue.toULongLong());
    if (isBeyondLimits(listing, record, closedAt) || isStale(listing, record, closedAt, checks))
        return;
    KVelkaWorkArea* area = item->getWorkArea();
    if (!area)
        return;
    ++listing.counter;
    if (record.itemType == kWindowEntry)
        listing.windowIds.append(record.id);
    const QJsonObject tag = areaItemTag(item, area, entry.time, area->getUid(), QString(), checks.newFormat);
    listing.tags.append(tag);
    logInfo("%1,info: %2", kFunction, QString::fromUtf8(QJsonDocument(tag).toJson(QJsonDocument::Compact)));
}

/// {"open", "close"} and, when anything was closed, the tip on the limits.
QJsonObject tabList(const QJsonArray& open, const ClosedList& closed, const ClosedListing& listing)
{
    QJsonObject list;
    list.insert("open", open);
    list.insert("close", listing.tags);
    if (closed.isEmpty())
        return list;
    list.insert("residualConfigTipInfo", QJsonObject{{"maxDayRange", listing.maxDays},
                                                     {"maxVisibilityNum", listing.maxCount},
                                                     {"visible", listing.overflow}});
    logInfo("%1, residualList nCnt: %2 itemVisiblCnt: %3 nMaxVisiblityNum: %4, dayRange: %5, unseenCnt: %6", kFunction,
            closed.size(), listing.counter, listing.maxCount, listing.maxDays, listing.unseen);
    return list;
}

} // namespace

qint32 KVelkaCrossTerminalPanelJsHandle::getCurrentTabList(IJSExtentionObject* /*object*/,
                                                           const KJSContext& /*context*/, KJSArguments /*arguments*/,
                                                           KJSVariant& result, KJSVariant& /*error*/)
{
    const QJsonObject list = generateWorkareaAndTagsJson();
    return succeedWithJson(result, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

QJsonObject KVelkaCrossTerminalPanelJsHandle::generateWorkareaAndTagsJson()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager) {
        logError("%1 : KVelkaWorkAreaManager::instance() is nullptr", kFunction);
        return {};
    }
    const bool newFormat = KCrossTerminalPanelConfig::isNewJsonParamFormat();

    // Open tabs: the locked ones first, then the others of the areas shown and of reopened windows, newest first.
    Items openItems = itemsOfShownAreas(*manager);
    if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        manager->syncFlushWindowResidualSettings();
    QMap<QString, KVelkaWorkAreaRecoverItem> fixedItems;
    QJsonArray open = generateFixedAreaTagsJson(fixedItems);
    const KDocumentIndex fixedIndex = indexOf(fixedItems.values(), KDocumentIndex::Match::SamePageType);
    openItems += itemsOfReopenedWindows(*manager);
    KDocumentIndex openIndex(KDocumentIndex::Match::AnyPageType);
    const TabIcon tabIcon =
        cachedTabIcon([this](KVelkaSubPage* subPage) { return cacheTabIcon(subPage); }, m_tabIconCache);
    appendOpenTags(open, newestFirst(openItems, openIndex), fixedIndex, tabIcon, newFormat);

    // Recently closed: the residual user's shared area, merged with the "default" user's.
    const Items defaultItems = getDefaultResidualItems();
    const QString defaultAreaId = manager->getResidualWorkAreaId(KVelkaWorkAreaManager::getDefaultResidualId());
    KVelkaWorkAreaHelper::refreshResidualWorkArea(/*useSettingsUser=*/false);
    const QString residualUser = manager->getResidualUserId();
    QList<QPointer<KVelkaWorkArea>> residualAreas = manager->getResidualWorkAreaList();
    const ClosedList closed = closedCandidates(*manager, residualUser, defaultAreaId, defaultItems, residualAreas);
    ClosedListing listing = startClosedListing();
    const ResidualCfgCheck isCfgValid = [this](const QString& uid) { return isResidualCfgValid(uid); };
    for (const Timed& entry : closed.newestFirst())
        listClosedEntry(listing, entry, {fixedIndex, openIndex, isCfgValid, newFormat});

    QJsonObject list = tabList(open, closed, listing);
    if (!listing.excluded.isEmpty())
        KCrossTerminalUtil::removeInvalidListWorkAreaItems(residualAreas, listing.excluded.values());
    if (!residualUser.isEmpty() && !m_cleanedResidualUser.value(residualUser)) {
        m_cleanedResidualUser.insert(residualUser, true);
        removeInvalidWindowResidualCfgFile(listing.windowIds);
    }
    return list;
}

QJsonArray
KVelkaCrossTerminalPanelJsHandle::generateFixedAreaTagsJson(QMap<QString, KVelkaWorkAreaRecoverItem>& fixedItems)
{
    auto* application = KVelkaApplication::instance();
    if (!application)
        return {};
    KVelkaMainWindow* window = application->currentMainWindow();
    QList<KVelkaWorkAreaRecoverItem> records = getOpenedTabRecoverItems(window, /*lockedOnly=*/true);
    if (records.isEmpty())
        return {};
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a.extendMap.value(kLastAccessTime).toLongLong() > b.extendMap.value(kLastAccessTime).toLongLong();
    });
    int status = KVelkaWorkArea::StatusNone;
    const QString activeItemId = getWorkAreaActivateItemId(window, status);
    const bool newFormat = KCrossTerminalPanelConfig::isNewJsonParamFormat();
    QJsonArray tags;
    for (const KVelkaWorkAreaRecoverItem& record : records) {
        if (record.pageType == kNoPageType)
            continue;
        fixedItems.insert(record.id, record);
        KTagJsonContext context;
        context.activeItemId = activeItemId;
        context.areaVisible = true;
        context.isOpen = true;
        context.lastAccessTime = record.extendMap.value(kLastAccessTime).toLongLong();
        context.workAreaId = QString::fromLatin1(kFixedArea);
        context.status = status;
        context.skipPath = newFormat;
        tags.append(tagToJson(record, context));
    }
    return tags;
}

QList<KVelkaWorkAreaRecoverItem> KVelkaCrossTerminalPanelJsHandle::getOpenedTabRecoverItems(KVelkaMainWindow* window,
                                                                                            bool lockedOnly)
{
    auto* application = KVelkaApplication::instance();
    if (!application)
        return {};
    QList<KVelkaWorkAreaRecoverItem> records;
    for (KVelkaMainWindow* candidate : application->mainWindows()) {
        if (!candidate || (window && candidate != window))
            continue;
        for (KVelkaPage* page : candidate->centralArea()->pages()) {
            for (const QPointer<KVelkaSubPage>& subPage : page->subPages()->subPageList(KVelkaSubPages::OpenOrder)) {
                if (!subPage || !subPage->page())
                    continue;
                const int type = subPage->widgetType();
                if (!KCrossTerminalUtil::isOtherWorkAreaPageType(type)
                    && !KCrossTerminalUtil::isValidWorkAreaDocItem(type))
                    continue;
                KVelkaWorkAreaRecoverItem record;
                if (!subPage->getWorkAreaRecoverItem(record) || (lockedOnly && !record.bLock))
                    continue;
                qint64 time = subPage->property(kLastAccessTime).toLongLong();
                if (time == 0)
                    time = subPage->getStartTime().toMSecsSinceEpoch();
                record.extendMap.insert(kLastAccessTime, time);
                if (lockedOnly)
                    record.extendMap.insert(kWorkAreaIdKey, QString::fromLatin1(kFixedArea));
                records.append(record);
            }
        }
    }
    return records;
}

QList<QPointer<KVelkaWorkAreaItem>> KVelkaCrossTerminalPanelJsHandle::getDefaultResidualItems()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return {};
    if (!manager->isResidualSettingsInited()) {
        manager->queryResidualSaveEnabled();
        KVelkaWorkAreaHelper::refreshResidualWorkArea(/*useSettingsUser=*/true);
    }
    KVelkaWorkArea* area =
        manager->getResidualWorkArea(manager->getResidualWorkAreaId(KVelkaWorkAreaManager::getDefaultResidualId()));
    if (!area)
        return {};
    if (!area->isResidualRefreshed())
        area->updateResidualItems(/*useSettingsUser=*/true);
    return area->getItems();
}

QString KVelkaCrossTerminalPanelJsHandle::cacheTabIcon(KVelkaSubPage* subPage)
{
    QString key = KTabIcons::iconKey(subPage);
    if (key.isEmpty() || m_tabIconCache.contains(key))
        return key;
    std::optional<QByteArray> icon = KTabIcons::iconData(subPage);
    if (icon)
        m_tabIconCache.insert(key, *icon);
    return key;
}

QString KVelkaCrossTerminalPanelJsHandle::residualCfgFilePath(const QString& residualUid)
{
    // An id is part of a file name: one that this add-on cannot have made names no file, and is not looked for.
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || !KVelkaWorkAreaHelper::isDecimalId(residualUid))
        return {};
    return manager->getResidualCfgFilePath(residualUid);
}

bool KVelkaCrossTerminalPanelJsHandle::isResidualCfgValid(const QString& residualUid)
{
    if (!KVelkaWorkAreaHelper::isDecimalId(residualUid))
        return false;
    const QString path = residualCfgFilePath(residualUid);
    if (path.isEmpty() || (!m_residualCfgValid.contains(residualUid) && !QFileInfo::exists(path)))
        m_residualCfgValid.insert(residualUid, false);
    return m_residualCfgValid.value(residualUid, true);
}
