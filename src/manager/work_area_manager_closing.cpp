#include "manager/work_area_manager.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/sync_settings.h"
#include "manager/plugin_settings.h"
#include "manager/settings_wrapper.h"
#include "manager/telemetry.h"
#include "uikit/dc_info.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>

namespace {

constexpr auto kCheckOverSize = "checkoversize";
constexpr auto kCrashInfoEvent = "perf_split_cef_qorcrashinfo";
constexpr auto kClosedTimeFormat = "yyyy-MM-dd hh:mm:ss";

/// The records that the panel syncs itself; every other pending record is a closed window's.
constexpr auto kSharedRecordAppIds = "residual;workarea;active";

/// A window that stays open after the close in progress.
bool staysOpen(const KVelkaMainWindow* window)
{
    return window && !window->isMainWinClosing() && !window->isClosing();
}

/// An area that a window staying open shows or holds: dropping it would take the items of that window's tabs.
bool isHeldByOpenWindow(const KVelkaWorkArea& area)
{
    if (area.isDoClosing())
        return false;
    const KVelkaWorkAreas* workAreas = area.getWorkAreas();
    return staysOpen(area.getMainWindow()) || (workAreas && staysOpen(workAreas->getMainWindow()));
}

/// Removes the listed child groups of the record's current group, then empties the list.
void removeGroupsOf(ISyncSettingsData* data, QStringList& ids)
{
    ids.removeAll(QString());
    if (!ids.isEmpty())
        data->removeGroups(ids);
    ids.clear();
}

/// Takes every live area out of the hash and deletes it. The ids of areas that are not force-saved are noted, as
/// for any deleted area, but the list is emptied: the records stay as they are for the user they belong to.
void releaseAreas(QHash<QString, QPointer<KVelkaWorkArea>>& areas, QStringList& removedIds)
{
    const auto all = std::exchange(areas, {});
    for (const auto& area : all) {
        if (!area)
            continue;
        if (!area->isForceSave())
            removedIds.append(area->getUid());
        delete area.data();
    }
    removedIds.clear();
}

void deleteItems(KVelkaWorkAreaManager::ItemHash& items)
{
    const auto all = std::exchange(items, {});
    for (const auto& item : all)
        delete item.data();
}

} // namespace

void KVelkaWorkAreaManager::notifyOnMainWindowAboutQueryClose(KVelkaMainWindow* window)
{
    auto* app = KVelkaApplication::instance();
    if (!app)
        return;
    if (app->mainWindows().size() == 1)
        saveLastActiveWorkArea(window);
    setMainWindowFixedItemSaveStatus(window, /*save=*/false);
    m_closingItems.clear();
    KVelkaWorkAreaFace::collectWindowRecoverItems(window, m_closingItems);
    // A window with one document gets no record of its own, so its tab is kept as a single closed document.
    if (m_closingItems.size() == 1)
        m_closingItems.clear();
}

void KVelkaWorkAreaManager::cancelMainWindowClose(KVelkaMainWindow* window)
{
    setMainWindowFixedItemSaveStatus(window, /*save=*/true);
    m_closingItems.clear();
}

void KVelkaWorkAreaManager::saveLastActiveWorkArea(KVelkaMainWindow* window)
{
    auto* app = KVelkaApplication::instance();
    if (!window && app)
        window = app->currentMainWindow();
    KVelkaWorkAreas* workAreas = window ? getWorkAreas(window) : nullptr;
    KVelkaWorkArea* area = workAreas ? workAreas->getCurrentWorkArea() : nullptr;
    if (!area)
        return;
    const QString id = area->getUid();

    ISyncSettingsController* controller = getWorkAreaSettings();
    if (!controller)
        return;
    if (ISyncSettingsData* data = controller->data()) {
        data->setValue(RecordKey::kLastActiveWorkAreaId, id);
        controller->commit();
    }

    if (!isSaveActivedWorkArea())
        return;
    if (ISyncSettingsController* active = getActiveSettings(); active && active->data()) {
        active->data()->clear();
        if (isAutoRecoverDefaultWorkArea())
            area->serialize(active);
        else
            active->commit();
    }
    setLastActiveWorkAreaId(id);
}

void KVelkaWorkAreaManager::notifyOnMainWindowAboutToClose(KVelkaMainWindow* window)
{
    if (!window || !m_initialized)
        return;
    logInfo("%1, windowResidualCnt: %2", "KVelkaWorkAreaManager::notifyOnMainWindowAboutToClose",
            m_closingItems.size());
    auto* app = KVelkaApplication::instance();
    const bool isLast = app && app->mainWindows().size() < 2;

    // The window's tabs go after this notice. Their items must outlive the areas deleted here, or a tab that no
    // window record covers never reaches the recently closed documents.
    for (const auto& area : std::as_const(m_workAreas)) {
        if (!area || !area->isDoClosing() || area->isForceSave())
            continue;
        for (const auto& item : area->getItems()) {
            if (item && item->getSubPage() && area->removeItem(item->getItemId()))
                m_freeItems.insert(item->getItemId(), item);
        }
    }
    deleteUnusedWorkAreas();
    if (KVelkaWorkAreas* workAreas = getWorkAreas(window); workAreas && workAreas->getMainWindow()) {
        setWorkAreas(workAreas->getMainWindow(), nullptr);
        workAreas->setMainWindow(nullptr);
    }
    if (m_settingsFileOverSize && KVelkaWorkAreaSettings().value(kCheckOverSize, true).toBool()) {
        cleanWorkAreaByOverSize();
        cleanResidualWorkAreaByOverSize();
    }
    serializeAllWorkAreas();

    if (!isLast)
        return;
    if (ISyncSettingsController* controller = getWorkAreaSettings(); controller && controller->data())
        postWorkAreaEvent(WorkAreaEvent::CloseAllWindows, QString::number(controller->data()->childGroups().size()));
}

void KVelkaWorkAreaManager::cleanResidualWorkAreaByOverSize()
{
    constexpr auto kName = "KVelkaWorkAreaManager::cleanResidualWorkAreaByOverSize";
    if (!KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const int maxVisible = KCrossTerminalPanelConfig::maxResidualVisibilityNum();
    const int maxDays = KCrossTerminalPanelConfig::maxResidualDateTimeRange();

    for (const auto& area : getResidualWorkAreaList()) {
        if (!area || !area->isResidual() || area->isForceSave() || (area->isDefault() && !area->isDoClosing()))
            continue;
        area->updateResidualItems(/*useSettingsUser=*/false);
        QList<KVelkaWorkAreaItem*> items;
        for (const auto& item : area->getItems())
            items.append(item);
        std::sort(items.begin(), items.end(), lessByLastClosedDateTime);

        // The newest entries within the age limit stay; entries past it do not use up the count.
        int visibleCount = 1;
        for (KVelkaWorkAreaItem* item : std::as_const(items)) {
            if (!item) {
                logInfo("%1 item is nullptr", kName);
                continue;
            }
            const auto closedAt = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(
                item->getRecoverItem().extendMap.value(RecordKey::kLastClosedDateTime).toULongLong()));
            if (visibleCount <= maxVisible && closedAt.daysTo(now) <= maxDays) {
                ++visibleCount;
                continue;
            }
            const KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
            const bool removed = area->removeItem(item->getItemId());
            logInfo("%1, residualList remove uid: %2 titleName: %3, suffix: %4, visibleCnt: %5, time: %6, bRemoved: %7",
                    kName, record.id, record.title, record.suffix, visibleCount,
                    closedAt.toString(QString::fromLatin1(kClosedTimeFormat)), removed);
            // Nothing else refers to a trimmed entry.
            if (removed && !item->getSubPage() && !item->getWorkArea())
                item->deleteLater();
        }
    }
}

void KVelkaWorkAreaManager::cleanWorkAreaByOverSize()
{
    const QString lastActiveId = getLastActiveWorkAreaId();
    QList<KVelkaWorkArea*> spare;
    for (const auto& area : getWorkAreaList()) {
        if (!area || area->getUid() == lastActiveId)
            continue;
        if (!area->isLoaded())
            area->reloadData();
        if (area->isForceSave())
            continue;
        if (area->isDefault()) {
            area->ensureLoaded(/*useSettingsUser=*/false, {});
            if (!area->isDoClosing())
                continue;
        }
        if (isHeldByOpenWindow(*area))
            continue;
        spare.append(area);
    }
    for (KVelkaWorkArea* area : std::as_const(spare)) {
        if (m_workAreas.remove(area->getUid()) && !area->isForceSave()) {
            m_removedWorkAreaIds.append(area->getUid());
            delete area;
        }
    }
}

void KVelkaWorkAreaManager::serializeAllWorkAreas()
{
    ISyncSettingsController* controller = getWorkAreaSettings();
    if (!controller || !controller->data())
        return;
    for (const auto& area : getWorkAreaList()) {
        if (area && (!area->isDoClosing() || area->isForceSave()))
            area->serializeToSettings();
    }
    removeGroupsOf(controller->data(), m_removedWorkAreaIds);
    controller->commit();
}

void KVelkaWorkAreaManager::serializeResidualWorkAreas()
{
    ISyncSettingsController* controller = getResidualSettings(/*useSettingsUser=*/false, {});
    if (!controller || !controller->data())
        return;
    for (const auto& area : getResidualWorkAreaList()) {
        if (area)
            area->serializeToSettings();
    }
    removeGroupsOf(controller->data(), m_removedResidualIds);
    controller->commit();
}

void KVelkaWorkAreaManager::notifyOnCrash()
{
    m_crashed = true;
    if (!m_initialized)
        return;
    refreshWorkAreas();
    serializeAllWorkAreas();
    if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled())
        serializeResidualWorkAreas();
    // The event loop that would write the records later may never turn again.
    if (auto* store = KSyncSettingsManager::instance()) {
        for (ISyncSettingsController* controller : store->getPendingSettings())
            controller->sync();
    }
}

void KVelkaWorkAreaManager::syncFlushWindowResidualSettings()
{
    auto* store = KSyncSettingsManager::instance();
    if (!store)
        return;
    const QStringList shared = QString::fromLatin1(kSharedRecordAppIds).split(';');
    for (ISyncSettingsController* controller : store->getPendingSettings()) {
        const QString appId = controller ? controller->appId() : QString();
        if (appId.isEmpty() || shared.contains(appId, Qt::CaseInsensitive))
            continue;
        const int result = controller->sync();
        logInfo("%1, appId: %2 call settings sync, nRet: %3", "KVelkaWorkAreaManager::syncFlushWindowResidualSettings",
                appId, result);
    }
}

void KVelkaWorkAreaManager::reloadResidualWorkAreas(bool useSettingsUser, const QString& cfg)
{
    if (!m_settingsWrapper)
        init();
    if (!m_settingsWrapper)
        return;
    if (useSettingsUser && !m_residualSettingsInited) {
        m_residualSettingsInited = true;
        m_settingsWrapper->initResidualSetting(/*useSettingsUser=*/true, {});
    }
    ISyncSettingsController* controller = getResidualSettings(useSettingsUser, cfg);
    if (!controller || !controller->data())
        return;
    controller->data()->setBatch(true);
    loadResidualWorkAreas(useSettingsUser, cfg);
    controller->data()->setBatch(false);
}

void KVelkaWorkAreaManager::loadResidualWorkAreas(bool useSettingsUser, const QString& cfg)
{
    auto* store = KSyncSettingsManager::instance();
    ISyncSettingsController* controller =
        store && m_settingsWrapper ? getResidualSettings(useSettingsUser, cfg) : nullptr;
    if (!controller || !controller->data())
        return;
    const QString user = useSettingsUser ? getDefaultResidualId() : getResidualUserId();
    const QString key = store->getSettingsKey(user, cfg);

    // The first area made while the key has none becomes its shared area; later groups wait for another call.
    for (const QString& group : controller->data()->childGroups()) {
        if (!KVelkaWorkAreaHelper::isDecimalId(group) || getResidualWorkArea(group))
            continue;
        KVelkaWorkArea* area = createResidualWorkArea(group);
        if (!area)
            continue;
        area->setResidualUserId(controller->userId());
        if (m_residualAreaIds.contains(key))
            continue;
        m_residualAreaIds.insert(key, group);
        break;
    }
}

void KVelkaWorkAreaManager::resetAllWorkAreas()
{
    // Force-saved areas go too: they belong to the user who is leaving, whose record keeps them.
    releaseAreas(m_workAreas, m_removedWorkAreaIds);
    deleteItems(m_freeItems);
    m_enableCreateWorkArea = true;
}

void KVelkaWorkAreaManager::resetResidualWorkAreas()
{
    releaseAreas(m_residualWorkAreas, m_removedResidualIds);
    deleteItems(m_residualItems);
    m_residualIdsByDocument.clear();
    m_residualDocumentKeys.clear();
    // The next user's closed documents must not be filed under the ids of the last one's areas.
    m_residualAreaIds.clear();
}

void KVelkaWorkAreaManager::collectCrashInfo(KVelkaWorkArea* area)
{
    if (!area)
        return;
    static const QMap<int, QString> kCountKeys{
        {KVelkaPluginWidget::pageQor, QStringLiteral("qorcount")},
        {KVelkaPluginWidget::pageVek, QStringLiteral("vekcount")},
        {KVelkaPluginWidget::pageDax, QStringLiteral("daxcount")},
        {KVelkaPluginWidget::pagePdf, QStringLiteral("pdfcount")},
        {KVelkaPluginWidget::pagePavoPreview, QStringLiteral("olcount")},
    };
    QMap<int, int> counts;
    for (const auto& item : area->getItems()) {
        if (item && kCountKeys.contains(item->getRecoverItem().pageType))
            ++counts[item->getRecoverItem().pageType];
    }
    auto* collector = KDcInfoC::instance();
    if (counts.isEmpty() || !collector)
        return;
    QMap<QString, QString> values;
    for (auto it = kCountKeys.begin(); it != kCountKeys.end(); ++it)
        values.insert(it.value(), QString::number(counts.value(it.key())));
    collector->postGeneralEvent(QString::fromLatin1(kCrashInfoEvent), values, 0, 0, 1.0);
}
