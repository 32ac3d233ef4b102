/*
 * Gives tab-mode main windows their work areas and keeps the areas in memory in step with the
 * stored records. An arriving window enters through notifyMainWindowAdd: a sole window is
 * recovered after a crash or an update, with a file to open, or from the last active area, while a
 * further window may get a new area. Recovery reads the stored groups into m_workAreas, chooses an
 * area and makes it current in the container that hangs on the window as a property. m_recovering
 * holds back saving the last active area meanwhile, and m_removedWorkAreaIds keeps deleted areas
 * from being created again from their stored groups.
 */
#include "manager/work_area_manager.h"

#include "crossterminaljsapipanel/panel_manager.h"
#include "manager/main_window_close_handler.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_popup.h"
#include "platform/host_info.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/records.h"
#include "workarea/thumbnail_mgr.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include "frame/application.h"
#include "frame/backup_manager.h"
#include "frame/central_area.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/proxy_sub_page.h"
#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "runtime/perf.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <limits>
#include <optional>

namespace {

constexpr auto kWorkAreasProperty = "WorkAreasPointer";
// With Qt's date pattern, hh without an AM/PM mark is the 24-hour clock, so a time of 14:07:09
// ends the text as 140709.
constexpr auto kNewAreaDateFormat = "yyMMdd@hhmmss";
constexpr auto kCloseHandlerAbortProperty = "closeHandlerAbort";
// A stored area counts as one that the crashed run showed only when it wrote itself this recently.
constexpr uint kRecentRunSeconds = 600;

// Brackets many reads or writes of one record; nothing without a record.
class BatchScope
{
public:
    // The data pointer is taken once here, so the destructor ends the batch on the same record
    // that the constructor began it on.
    explicit BatchScope(ISyncSettingsController* controller)
        : m_data(controller ? controller->data() : nullptr)
    {
        if (m_data)
            m_data->setBatch(true);
    }
    ~BatchScope()
    {
        if (m_data)
            m_data->setBatch(false);
    }
    // A copy would end the batch a second time, while the first scope is still using it.
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    ISyncSettingsData* m_data;
};

// Keeps an area's changes from being written while it is moved into place; the area may go meanwhile.
class DirtyBlock
{
public:
    explicit DirtyBlock(KVelkaWorkArea* area)
        : m_area(area)
    {
        if (m_area)
            m_area->blockDirty(true);
    }
    ~DirtyBlock()
    {
        if (m_area)
            m_area->blockDirty(false);
    }
    DirtyBlock(const DirtyBlock&) = delete;
    DirtyBlock& operator=(const DirtyBlock&) = delete;

private:
    // A QPointer turns null when the area is deleted, so the destructor then skips the unblocking
    // instead of touching a dead object.
    QPointer<KVelkaWorkArea> m_area;
};

// Performance markers around the stages of a window's arrival; only the first arrival of a process is measured.
enum class Stage {
    // The order of these values is the index into the table in stageEnv: a new stage needs its
    // entry at the same position there.
    Add,
    FirstWindow,
    CrashRecover,
    RecoverUpdate,
    RecoverWithFile,
    RecoverLastActive,
    FurtherWindow,
    CreateContainer,
    CreateArea,
};

const PerfProxy::KEnvState& stageEnv(Stage stage)
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    // Stage::Add is entry 0 and Stage::CreateArea entry 8.
    static const PerfProxy::KEnvState envs[] = {
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAdd")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddSignal")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddCrashRecover")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddRecoverUpdate")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddRecoverUncrashFMW")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddRecoverFMW")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddNotSignal")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddCreate")),
        PerfProxy::KEnvState(QStringLiteral("WorkAreaMWAddEnableCreate")),
    };
    return envs[static_cast<int>(stage)];
}

class StageMarker
{
public:
    StageMarker(bool enabled, Stage stage)
    {
        if (enabled)
            m_scope.emplace(stageEnv(stage));
    }

private:
    // Stays empty when markers are off, so no performance scope is opened; otherwise the scope
    // lasts as long as the marker object.
    std::optional<PerfProxy::KPerfScope> m_scope;
};

KVelkaStartup* startupInfo()
{
    auto* app = KVelkaApplication::instance();
    return app ? app->startupInfo() : nullptr;
}

KVelkaBackupManager* backupManager()
{
    auto* app = KVelkaApplication::instance();
    return app ? app->getBackupMgr() : nullptr;
}

bool backupHasCrash()
{
    auto* backup = backupManager();
    return backup && backup->hasCrash();
}

bool backupNeedsFilesBeforeUpdate()
{
    auto* backup = backupManager();
    return backup && backup->isNeedRecoverFileBeforUpdate();
}

// Expects the arriving window to be in the application's list already, hence 1 and not 0. It is
// also true later in a process, whenever the window is the only one left.
bool isFirstMainWindow()
{
    auto* app = KVelkaApplication::instance();
    return app && app->mainWindows().size() == 1;
}

// A window whose header bar is in another mode than tabs shows a single document and holds no work areas.
bool isTabsWindow(KVelkaMainWindow* window)
{
    auto* header = window->headerBar();
    return !header || header->mode() == KVelkaHeaderBarBase::TabsMode;
}

QStringList childGroupsOf(ISyncSettingsController* controller)
{
    auto* data = controller ? controller->data() : nullptr;
    return data ? data->childGroups() : QStringList();
}

// The independent app type is a prefix of the key, so each type remembers its own last area.
// Without startup information the key is that of a run that is not independent.
QString lastActiveWorkAreaIdKey()
{
    auto* startup = startupInfo();
    const int type = startup ? startup->getIndependentAppType() : KVelkaStartup::NotIndependent;
    return KVelkaStartup::independentAppTypeToString(type) + RecordKey::kLastActiveWorkAreaId;
}

// Two signs of a cancelled close: the abort property set on the area, or an area that no longer
// counts as closing. A property that was never set reads as false.
bool isCloseAborted(KVelkaWorkArea* area)
{
    return area->property(kCloseHandlerAbortProperty).toBool() || !area->isDoClosing();
}

// A window that stays open keeps the area it shows, however empty.
bool isShownInOpenWindow(KVelkaWorkArea* area)
{
    auto* window = area->getMainWindow();
    return area->isVisible() && window && !window->isClosing() && !window->isMainWinClosing();
}

/// The last active area that the "workarea" record names; empty without a record.
QString storedLastActiveWorkAreaId(ISyncSettingsController* settings)
{
    ISyncSettingsData* record = settings ? settings->data() : nullptr;
    return record ? record->value(RecordKey::kLastActiveWorkAreaId) : QString();
}

/// Each area brought back after a crash is written again, now as this run's: a second crash looks for the areas of
/// this run, and an area that nobody touches would still name the run before and be left behind.
void storeAsThisRun(const QList<QPointer<KVelkaWorkArea>>& broughtBack)
{
    for (const auto& area : broughtBack) {
        // Entries can be null, for an id without an area or an area deleted since; an area that
        // ended up in no window is left as it was stored.
        if (area && area->getMainWindow())
            area->setDirty(true);
    }
}

} // namespace

// Gives null for no window, for a window that has no container yet, and for a container that has
// been deleted.
KVelkaWorkAreas* KVelkaWorkAreaManager::getWorkAreas(KVelkaMainWindow* window) const
{
    if (!window)
        return nullptr;
    // The property may hold either the QPointer that setWorkAreas writes or a plain QObject
    // pointer; the stored type decides how it is read. An unset property falls through to the
    // cast, which yields null.
    const QVariant value = window->property(kWorkAreasProperty);
    if (value.userType() == qMetaTypeId<QPointer<KVelkaWorkAreas>>())
        return value.value<QPointer<KVelkaWorkAreas>>();
    return qobject_cast<KVelkaWorkAreas*>(value.value<QObject*>());
}

// Stores a QPointer, not an owner: the container belongs to its parent, and the property reads as
// null once the container is gone.
void KVelkaWorkAreaManager::setWorkAreas(KVelkaMainWindow* window, KVelkaWorkAreas* workAreas)
{
    if (window)
        window->setProperty(kWorkAreasProperty, QVariant::fromValue(QPointer<KVelkaWorkAreas>(workAreas)));
}

// Makes an area that has no stored group yet, fills in its data and registers it under its new id.
// The default area gets number 0 and is not flagged as newly created.
KVelkaWorkArea* KVelkaWorkAreaManager::createWorkArea(bool isDefault)
{
    KVelkaWorkAreaData data;
    data.id = KVelkaWorkAreaHelper::newResidualId();
    // Must be taken before createWorkAreaName, which may advance the counter: with the counter at
    // 3, the area stores 3, is named with 3, and the counter moves to 4.
    data.newWorkAreaNumber = isDefault ? 0 : m_newWorkAreaNumber;
    data.name = createWorkAreaName(isDefault);
    data.deviceType = getDeviceType();
    data.deviceName = hostNameWithoutLocalDomain();
    data.isDefault = isDefault;
    data.createDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch());
    data.pid = QString::number(QCoreApplication::applicationPid());
    data.forceSave = false;

    auto* area = new KVelkaWorkArea(this);
    area->setData(data);
    // The flag protects the area in syncWorkAreasFromSettings, which would otherwise remove a
    // hidden area that the record does not list yet.
    if (!isDefault)
        area->setNewCreate(true);
    // There is nothing stored to read for a new area, so it starts as loaded;
    // deleteUnusedWorkAreas may then judge it by its item count.
    area->setLoaded(true);
    m_workAreas.insert(data.id, area);
    m_removedWorkAreaIds.removeAll(data.id);
    connect(area, &KVelkaWorkArea::dataChanged, this, &KVelkaWorkAreaManager::onWorkAreaDataChanged);
    return area;
}

// Makes the in-memory area for a stored group. Unlike the other overload it does not mark the area
// as loaded: its contents are still in the record, and code that needs them calls ensureLoaded
// first.
KVelkaWorkArea* KVelkaWorkAreaManager::createWorkArea(const QString& id)
{
    KVelkaWorkAreaData data;
    data.id = id;
    data.createDateTime = static_cast<uint>(QDateTime::currentSecsSinceEpoch());
    data.pid = QString::number(QCoreApplication::applicationPid());

    auto* area = new KVelkaWorkArea(this);
    area->setData(data);
    m_workAreas.insert(id, area);
    // An id must not be both registered and listed as removed, or isStoredGroupToCreate would
    // refuse it after the area is gone from memory.
    m_removedWorkAreaIds.removeAll(id);
    connect(area, &KVelkaWorkArea::dataChanged, this, &KVelkaWorkAreaManager::onWorkAreaDataChanged);
    return area;
}

// Areas with a position come first, by position; the rest follow by creation time. A posIndex of
// -1 means no position. Positions 2 and 0 and two unplaced areas created at 100 and 50 sort as 0,
// 2, 50, 100.
bool KVelkaWorkAreaManager::workAreaLessThan(KVelkaWorkArea* first, KVelkaWorkArea* second)
{
    const KVelkaWorkAreaData& a = first->getData();
    const KVelkaWorkAreaData& b = second->getData();
    const bool aPlaced = a.posIndex != -1;
    const bool bPlaced = b.posIndex != -1;
    if (aPlaced)
        return !bPlaced || a.posIndex < b.posIndex;
    if (!bPlaced)
        return a.createDateTime < b.createDateTime;
    // Here only the second area has a position, so the first belongs after it.
    return false;
}

QString KVelkaWorkAreaManager::createWorkAreaName(bool isDefault)
{
    // The cross-device panel speaks of work windows, numbered in the order in which they were made.
    if (KVelkaCrossTerminalPanelMgr::instance()->isCrossTerminalAvailable()) {
        if (isDefault)
            return tr("Default Work Window");
        const QString name = tr("New Work Window") + QString::number(m_newWorkAreaNumber);
        // A damaged record may have stored the largest number: the numbers stop there rather than wrap around.
        if (m_newWorkAreaNumber < std::numeric_limits<int>::max())
            ++m_newWorkAreaNumber;
        return name;
    }
    if (isDefault)
        return tr("Default Work Area");
    return tr("Work Area") + formatDateTime(QDateTime::currentDateTime(), kNewAreaDateFormat);
}

// Makes a new container without looking for an existing one, so callers ask getWorkAreas first; a
// second call would replace the one that the window refers to.
KVelkaWorkAreas* KVelkaWorkAreaManager::createWorkAreas(KVelkaMainWindow* window)
{
    if (!window)
        return nullptr;
    auto* container = new KVelkaWorkAreas(this);
    container->setMainWindow(window);
    setWorkAreas(window, container);
    return container;
}

// Registers areas for stored groups that have none in memory. The "active" record is used only
// when it holds the last active area and the caller allows it; otherwise the ids come from the
// "workarea" record.
void KVelkaWorkAreaManager::loadWorkAreasFromSettings(bool unloadOthers, bool workAreaSettingsOnly)
{
    // Read before anything else, because the end of this method may overwrite the stored value
    // with an empty one.
    const QString lastId = getLastActiveWorkAreaId();
    QStringList ids;
    if (!lastId.isEmpty() && m_saveActivedWorkArea && !workAreaSettingsOnly) {
        ids = childGroupsOf(getActiveSettings());
        // A list without the last active area is of no use for bringing that area back; emptying
        // it leads to the other record below.
        if (!ids.contains(lastId))
            ids.clear();
    }
    if (ids.isEmpty())
        ids = childGroupsOf(getWorkAreaSettings());

    if (unloadOthers) {
        for (const QString& id : std::as_const(ids)) {
            // Group names that are not decimal ids are not areas, and the last active area keeps
            // its loaded state. The others are marked unloaded, so their contents count as not yet
            // read.
            KVelkaWorkArea* area = KVelkaWorkAreaHelper::isDecimalId(id) && id != lastId ? getWorkArea(id) : nullptr;
            if (area)
                area->setLoaded(false);
        }
    }
    for (const QString& id : std::as_const(ids)) {
        if (isStoredGroupToCreate(id))
            createWorkArea(id);
    }
    // The id is used up by loading. A caller that still needs it must have fetched it beforehand,
    // as recoverFirstMainWindow and notifyMainWindowRecover do.
    if (m_saveActivedWorkArea)
        setLastActiveWorkAreaId({});
}

// The gate for creating an area from a record. Without the removed list, a deleted area whose
// group is still stored would come back on the next load; without the lookups, one id could get
// two areas.
bool KVelkaWorkAreaManager::isStoredGroupToCreate(const QString& id) const
{
    return KVelkaWorkAreaHelper::isDecimalId(id) && !getWorkArea(id) && !getResidualWorkArea(id)
           && !m_removedWorkAreaIds.contains(id);
}

// Adds stored areas that are missing in memory and leaves the existing ones as they are, without
// unloading them.
void KVelkaWorkAreaManager::reloadWorkAreas()
{
    if (!m_settingsWrapper)
        init();
    BatchScope batch(getWorkAreaSettings());
    loadWorkAreasFromSettings(false, true);
}

// Brings memory in line with the "workarea" record. With areas 1 and 2 in memory and groups 2 and
// 3 stored, 1 is removed, 2 is read again and 3 is created. Independent mode takes no part in
// this.
void KVelkaWorkAreaManager::syncWorkAreasFromSettings()
{
    if (isIndependentMode())
        return;
    deleteUnusedWorkAreas();

    const QStringList stored = childGroupsOf(getWorkAreaSettings());
    QSet<QString> remaining(stored.cbegin(), stored.cend());
    // A copy, because removing an area inside the loop may change m_workAreas.
    const auto areas = m_workAreas;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        KVelkaWorkArea* area = it.value();
        // Removing the key answers whether the record lists the area, and leaves in the set just
        // the ids that memory lacks.
        if (!remaining.remove(it.key())) {
            // An area missing from the record stays if the user sees it or if it is newly created
            // and may not have been written yet.
            if (area && !area->isVisible() && !area->isNewCreate())
                KVelkaWorkAreaFace::removeWorkArea(it.key());
        } else if (area) {
            area->loadFromSettings();
        }
    }
    // Runs over the list and not the set, so that new areas are created in the record's order.
    for (const QString& id : stored) {
        if (remaining.contains(id) && isStoredGroupToCreate(id))
            createWorkArea(id);
    }
}

// Deletes areas that are closing, and empty ones that no open window shows. Areas marked for
// forced saving are left alone.
void KVelkaWorkAreaManager::deleteUnusedWorkAreas()
{
    QList<QPointer<KVelkaWorkArea>> unused;
    for (const QPointer<KVelkaWorkArea>& area : std::as_const(m_workAreas)) {
        if (!area || area->isForceSave())
            continue;
        // The item count means something only for a loaded area; one that has not been read may
        // still have items in the record. The default area is kept even when empty.
        const bool empty = area->isLoaded() && area->getItemCount() == 0 && !area->isDefault();
        if (area->isDoClosing() || (empty && !isShownInOpenWindow(area)))
            unused.append(area);
    }
    // Deleting waits for a second pass, since the first one iterates over the very map that
    // shrinks here. An area that has gone in between shows up as null.
    for (const QPointer<KVelkaWorkArea>& area : std::as_const(unused)) {
        if (area && m_workAreas.remove(area->getUid()) && !area->isForceSave()) {
            m_removedWorkAreaIds.append(area->getUid());
            delete area.data();
        }
    }
}

// An area that is not in the map is not deleted. One marked for forced saving leaves the map, but
// stays alive and is not listed as removed.
void KVelkaWorkAreaManager::deleteWorkArea(KVelkaWorkArea* area)
{
    if (!area)
        return;
    if (m_workAreas.remove(area->getUid()) && !area->isForceSave()) {
        // The id has to be noted before the delete, while the area can still be asked for it.
        m_removedWorkAreaIds.append(area->getUid());
        delete area;
    }
}

void KVelkaWorkAreaManager::refreshWorkAreas()
{
    for (const QPointer<KVelkaWorkArea>& area : std::as_const(m_workAreas)) {
        // A closing area is skipped unless it is marked for forced saving.
        if (area && !(area->isDoClosing() && !area->isForceSave()))
            area->updateItemsDocInfo();
    }
}

KVelkaCloseHandler* KVelkaWorkAreaManager::createMainWindowCloseHandler(KVelkaMainWindow* window)
{
    if (!window)
        return nullptr;
    // The lambda below holds the window through a QPointer, because the window may be gone when
    // the handler finishes.
    auto* handler = new KVelkaMainWindowCloseHandler(window);
    // The frame says nothing else of a cancelled close: undo what the window's query-close changed.
    connect(handler, &KVelkaCloseHandler::finished, this,
            [this, guarded = QPointer<KVelkaMainWindow>(window)](bool aborted) {
                if (aborted)
                    cancelMainWindowClose(guarded);
            });
    return handler;
}

void KVelkaWorkAreaManager::notifyMainWindowAdd(KVelkaMainWindow* window)
{
    if (!window || !isTabsWindow(window))
        return;
    // Remembered before init changes it; the markers depend on it to tell the first arrival from
    // later ones.
    const bool wasInitialized = m_initialized;
    if (!wasInitialized)
        init();
    const bool markers = isPerfEnabled() && !wasInitialized;
    StageMarker whole(markers, Stage::Add);

    // A counter and not a flag, so that an arrival nested in this one does not end the outer one
    // when it returns.
    ++m_addingDepth;
    if (isFirstMainWindow()) {
        StageMarker stage(markers, Stage::FirstWindow);
        recoverFirstMainWindow(window, markers);
    } else {
        StageMarker stage(markers, Stage::FurtherWindow);
        addFurtherMainWindow(window, markers);
    }
    --m_addingDepth;
    // Comes after the window has been given its areas.
    if (m_thumbnailMgr)
        m_thumbnailMgr->addMainWindow(window);
}

// The order of the cases is their priority: crash items win over files kept for an update, and
// those over a file to open at startup. A startup file does not count when the backup reports a
// crash; the last case then decides.
void KVelkaWorkAreaManager::recoverFirstMainWindow(KVelkaMainWindow* window, bool markers)
{
    if (KVelkaWorkAreaHelper::hasBackupRecoverItems()) {
        StageMarker stage(markers, Stage::CrashRecover);
        recoverCrashedWorkAreas(window);
    } else if (backupNeedsFilesBeforeUpdate()) {
        StageMarker stage(markers, Stage::RecoverUpdate);
        recoverWorkAreaAfterUpdate(window);
    } else if (KVelkaWorkAreaHelper::isStartupNeedOpenFile() && !backupHasCrash()) {
        StageMarker stage(markers, Stage::RecoverWithFile);
        BatchScope batch(getWorkAreaSettings());
        loadWorkAreasFromSettings(false, true);
        // The local area is emptied before it is shown, so the window opens without the tabs of
        // the previous run.
        if (KVelkaWorkArea* local = KVelkaWorkAreaFace::findLocalDeviceWorkArea()) {
            local->ensureLoaded(false, {});
            KVelkaWorkAreaFace::clearWorkAreaItems(local);
        }
        recoverWorkArea(window, {}, false);
    } else {
        StageMarker stage(markers, Stage::RecoverLastActive);
        // Kept in a member because recoverWorkArea loads the areas first, and that may clear the
        // stored id.
        m_lastActiveWorkAreaId = getLastActiveWorkAreaId();
        recoverWorkArea(window, isNeedRestoreLastWorkArea() ? m_lastActiveWorkAreaId : QString(), false);
    }
}

// The window gets a container in any case, but an area only while m_enableCreateWorkArea is set;
// otherwise the container is left for other code to fill.
void KVelkaWorkAreaManager::addFurtherMainWindow(KVelkaMainWindow* window, bool markers)
{
    KVelkaWorkAreas* container = getWorkAreas(window);
    if (!container) {
        StageMarker stage(markers, Stage::CreateContainer);
        container = createWorkAreas(window);
    }
    if (!m_enableCreateWorkArea)
        return;

    StageMarker stage(markers, Stage::CreateArea);
    KVelkaWorkArea* area = createWorkArea(false);
    container->addWorkArea(area);
    // The start page would redraw for every tab that the new area binds.
    QPointer<KVelkaProxySubPage> startPage =
        window->centralArea() ? window->centralArea()->startPageProxySubPage() : nullptr;
    if (startPage)
        startPage->setEnablePolish(false);
    container->setCurrentWorkArea(area, false, true);
    if (startPage)
        startPage->setEnablePolish(true);
}

// No last active area counts as success, since there is nothing to bring back. False means a
// window without tabs, or an area that may not be switched to.
bool KVelkaWorkAreaManager::notifyMainWindowRecover(KVelkaMainWindow* window)
{
    if (!window || !isTabsWindow(window))
        return false;
    if (!m_initialized)
        init();
    const QString id = getLastActiveWorkAreaId();
    if (id.isEmpty())
        return true;
    return recoverWorkArea(window, id, true) != nullptr;
}

// The common path for all recoveries: load the areas, make sure of a container, then show the
// local area for an empty id or the stored one otherwise. Null means that no area was made
// current.
KVelkaWorkArea* KVelkaWorkAreaManager::recoverWorkArea(KVelkaMainWindow* window, const QString& id,
                                                       bool forRecoverNotice)
{
    if (!window)
        return nullptr;
    if (!m_settingsWrapper)
        init();
    BatchScope workAreaBatch(getWorkAreaSettings());
    BatchScope activeBatch(getActiveSettings());

    // For a recover notice the other areas are marked unloaded. The "active" record is considered
    // only when active areas are saved there.
    loadWorkAreasFromSettings(forRecoverNotice, !m_saveActivedWorkArea);
    KVelkaWorkAreas* container = getWorkAreas(window);
    if (!container)
        container = createWorkAreas(window);
    if (id.isEmpty())
        return recoverLocalWorkArea(container);
    return recoverStoredWorkArea(container, id, forRecoverNotice);
}

// Shows this device's own area, or a new default one. Its old items stay only with automatic
// recovery on, after a crash, or while the backup still has files to bring back from before an
// update.
KVelkaWorkArea* KVelkaWorkAreaManager::recoverLocalWorkArea(KVelkaWorkAreas* container)
{
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (area) {
        area->ensureLoaded(false, {});
        loadAutoRecoverSetting();
        if (!m_autoRecover && !backupHasCrash() && !backupNeedsFilesBeforeUpdate())
            KVelkaWorkAreaFace::clearWorkAreaItems(area);
    } else {
        area = createWorkArea(true);
    }
    if (!area->getAbility()->isSwitchable())
        return nullptr;
    container->addWorkArea(area);
    container->setCurrentWorkArea(area, false, true);
    return area;
}

// Falls back in steps: the area with the given id, then this device's local area, then a new
// default one. The area shown can therefore have another id than the one asked for.
KVelkaWorkArea* KVelkaWorkAreaManager::recoverStoredWorkArea(KVelkaWorkAreas* container, const QString& id,
                                                             bool forRecoverNotice)
{
    const bool crashed = backupHasCrash();
    KVelkaWorkArea* area = getWorkArea(id);
    if (!area)
        area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (!area)
        area = createWorkArea(true);

    loadAutoRecoverSetting();
    // On a normal start with automatic recovery off, the default area starts empty while other
    // areas keep their items. A crash, an update or a recover notice leaves the default area's
    // items in place too.
    if (!m_autoRecover && !crashed && !backupNeedsFilesBeforeUpdate() && !forRecoverNotice) {
        area->ensureLoaded(false, {});
        if (area->getData().isDefault)
            KVelkaWorkAreaFace::clearWorkAreaItems(area);
    }
    if (!area->getAbility()->isSwitchable())
        return nullptr;

    // With automatic recovery off, a notice leaves the area pending; a recover mode set earlier is
    // not overwritten.
    if (forRecoverNotice && !m_autoRecover && area->getRecoverMode() == KVelkaWorkArea::RecoverNone)
        area->setRecoverMode(KVelkaWorkArea::RecoverPending);
    container->addWorkArea(area);
    if (m_saveActivedWorkArea) {
        // Reading a group that "active" does not hold would blank the area.
        ISyncSettingsController* active = getActiveSettings();
        if (childGroupsOf(active).contains(area->getResidualUuid()))
            area->unSerialize(active);
    }
    container->setCurrentWorkArea(area, true, true);
    if (crashed)
        collectCrashInfo(area);
    // When another area is shown, the local one is told to use the backup's items.
    KVelkaWorkArea* local = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (local && local != area)
        local->setUseBackupItems(true);
    return area;
}

void KVelkaWorkAreaManager::recoverCrashedWorkAreas(KVelkaMainWindow* window)
{
    // Areas become current one after another here; without the flag, onCurrentMainWindowChanged
    // would save each as the last active one.
    m_recovering = true;
    if (!m_settingsWrapper)
        init();
    QList<QPointer<KVelkaWorkArea>> broughtBack;
    {
        BatchScope batch(getWorkAreaSettings());
        loadWorkAreasFromSettings(false, true);
        broughtBack = bringBackCrashedRun(window);
        // Whatever the crashed run left, the window is never left without a work area.
        KVelkaWorkAreas* container = getWorkAreas(window);
        // Needed because placing an area can fail, for example when it may not be switched to; the
        // local area then takes its place.
        if (!container || !container->getCurrentWorkArea())
            recoverWorkArea(window, {}, false);
    }
    // Comes after the dirty blocks of the single areas have ended, so that the marks lead to a
    // write.
    storeAsThisRun(broughtBack);
    m_recovering = false;
}

// The first area goes into the given window and the others into new ones. With recent areas 4, 7
// and 9 and 7 as the last active one, 4 takes the window, then 9 and 7 open their own.
QList<QPointer<KVelkaWorkArea>> KVelkaWorkAreaManager::bringBackCrashedRun(KVelkaMainWindow* window)
{
    auto* backup = backupManager();
    const QStringList ids = getRecentWorkAreaIdsOfPid(backup ? backup->recoverPid() : QString());
    const QString lastId = storedLastActiveWorkAreaId(getWorkAreaSettings());

    QList<QPointer<KVelkaWorkArea>> broughtBack;
    bool placed = false;
    for (const QString& id : ids) {
        KVelkaWorkArea* area = id == lastId ? nullptr : getWorkArea(id);
        if (!area)
            continue;
        // With several areas, each one but the last active is loaded and loses its active item; a
        // single area keeps it.
        if (ids.size() > 1) {
            area->ensureLoaded(false, {});
            area->setActiveItemId({});
        }
        broughtBack.append(area);
        placeCrashedRunArea(window, id, placed);
    }
    // The last active area comes back last, and only when it was one of the crashed run's recent areas.
    if (ids.isEmpty() || ids.contains(lastId)) {
        // This is also reached when no recent area was found. An id without an area adds a null
        // entry, which storeAsThisRun skips.
        broughtBack.append(getWorkArea(lastId));
        placeCrashedRunArea(window, lastId, placed);
    }
    return broughtBack;
}

// The flag is shared by all calls of one recovery. It is set even if recoverWorkArea shows
// nothing, so later areas go to new windows and the caller checks the given window at the end.
void KVelkaWorkAreaManager::placeCrashedRunArea(KVelkaMainWindow* window, const QString& id, bool& placed)
{
    DirtyBlock block(getWorkArea(id));
    if (!placed) {
        recoverWorkArea(window, id, false);
        placed = true;
    } else if (getWorkArea(id)) {
        KVelkaWorkAreaFace::openWorkAreaInNewWindow(id);
    }
}

// Rebuilds the tabs from the file lists that the backup kept before the update: each file becomes
// an item of the local area, which is then shown as a stored area.
void KVelkaWorkAreaManager::recoverWorkAreaAfterUpdate(KVelkaMainWindow* window)
{
    m_recovering = true;
    if (!getWorkAreas(window))
        createWorkAreas(window);
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (!area)
        area = createWorkArea(true);
    if (!area) {
        m_recovering = false;
        return;
    }

    auto* backup = backupManager();
    const QMap<QString, QStringList> files =
        backup ? backup->getLastOpenFilesBeforUpdate() : QMap<QString, QStringList>();
    // Counts on across the applications, which QMap yields in key order. Two files under the first
    // and one under the second get 1, 2 and 3; an unknown application uses up no number.
    int tabIndex = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const int pageType = KVelkaPage::appNameToPageType(it.key());
        if (pageType == KVelkaPage::kUnknownApp)
            continue;
        for (const QString& path : it.value()) {
            KVelkaWorkAreaRecoverItem record;
            record.id = KVelkaWorkAreaHelper::newResidualId();
            record.filePath = path;
            record.pageType = pageType;
            // Drops only the last extension: "report.v2.docx" gives "report.v2".
            record.title = QFileInfo(path).completeBaseName();
            record.tabIndex = ++tabIndex;
            auto* item = new KVelkaWorkAreaItem(this);
            item->setRecoverItem(record);
            area->addItem(item, false);
        }
    }
    // Passes the area's own id, so that the items just added are shown and no other area is
    // chosen.
    recoverWorkArea(window, area->getUid(), false);
    m_recovering = false;
}

// Finds the areas that were visible in the run with this process id. The age is checked as well,
// because the system reuses process ids. An empty pid or a missing record gives an empty list.
QStringList KVelkaWorkAreaManager::getRecentWorkAreaIdsOfPid(const QString& pid)
{
    if (pid.isEmpty())
        return {};
    ISyncSettingsController* settings = getWorkAreaSettings();
    ISyncSettingsData* record = settings ? settings->data() : nullptr;
    if (!record)
        return {};

    const auto now = static_cast<uint>(QDateTime::currentSecsSinceEpoch());
    QStringList ids;
    for (const QString& id : record->childGroups()) {
        // Enters the area's group for this pass, so the reads below concern that area, and leaves
        // it before the next id.
        KSyncSettingsGroupGuard group(record, id);
        KVelkaWorkAreaData stored;
        UnSerialize(record, &stored);
        // Unsigned on purpose: a run time in the future is never recent.
        const uint age = now - stored.lastRunDateTime;
        // With 600 seconds as the limit, an area written 599 seconds ago counts and one written
        // 600 seconds ago does not. A time 5 seconds ahead wraps to over four billion and fails.
        if (record->value(RecordKey::kLastVisible) == "1" && stored.lastPid == pid && age < kRecentRunSeconds)
            ids.append(id);
    }
    return ids;
}

// Prefers the separate setting and falls back to the "workarea" record. What the record gives,
// even an empty id, is copied to the setting.
QString KVelkaWorkAreaManager::getLastActiveWorkAreaId()
{
    if (!m_settingsWrapper)
        init();
    QString id = readLastActiveWorkAreaIdSetting();
    if (!id.isEmpty())
        return id;
    ISyncSettingsController* settings = getWorkAreaSettings();
    ISyncSettingsData* record = settings ? settings->data() : nullptr;
    id = record ? record->value(RecordKey::kLastActiveWorkAreaId) : QString();
    setLastActiveWorkAreaId(id);
    return id;
}

QString KVelkaWorkAreaManager::readLastActiveWorkAreaIdSetting()
{
    if (!m_saveActivedWorkArea)
        return {};
    KVelkaWorkAreaSettings settings;
    return settings.value(lastActiveWorkAreaIdKey()).toString();
}

// The check for the key matters for an empty id: a missing key also reads as empty, so without the
// check the key would not be written.
void KVelkaWorkAreaManager::setLastActiveWorkAreaId(const QString& id)
{
    KVelkaWorkAreaSettings settings;
    const QString key = lastActiveWorkAreaIdKey();
    // Asked on every lookup of the local area: rewrite the file only for a new value.
    if (settings.contains(key) && settings.value(key).toString() == id)
        return;
    settings.setValue(key, id);
}

// The no-restore startup mode wins over everything, even a crash. Otherwise automatic recovery
// suffices outside independent mode, and in the remaining cases only a crash brings the last area
// back.
bool KVelkaWorkAreaManager::isNeedRestoreLastWorkArea()
{
    KVelkaStartup* startup = startupInfo();
    if (startup && (startup->getAppMode() & KVelkaStartup::NoRestore))
        return false;
    loadAutoRecoverSetting();
    if (m_autoRecover && !(startup && startup->isIndependentMode()))
        return true;
    return backupHasCrash();
}

void KVelkaWorkAreaManager::onCurrentMainWindowChanged(KVelkaMainWindow* window)
{
    if (!m_recovering)
        saveLastActiveWorkArea(window);
}

// Relies on sender(), so it has to run as a slot of an area's signal; a direct call finds no
// sender and does nothing.
void KVelkaWorkAreaManager::onWorkAreaDataChanged()
{
    auto* area = qobject_cast<KVelkaWorkArea*>(sender());
    if (!area)
        return;
    emit sigWorkAreaDataChanged(area);
    if (KVelkaMainWindow* window = area->getMainWindow())
        window->relativeWorkAreaDataChanged();
}

void KVelkaWorkAreaManager::onWorkAreaDoCloseFinished()
{
    // A cancelled close keeps the area with its tabs.
    auto* area = qobject_cast<KVelkaWorkArea*>(sender());
    if (area && !isCloseAborted(area))
        deleteWorkArea(area);
    // Saving comes after the deletion, so a closed area is no longer among those written, and the
    // popup and the panel refresh after that.
    serializeAllWorkAreas();
    if (m_currentPopup)
        m_currentPopup->refreshPage({});
    if (KVelkaCrossTerminalPanelMgr* panels = KVelkaCrossTerminalPanelMgr::instance();
        panels->isCrossTerminalAvailable())
        panels->refreshWorkareaData();
}

void KVelkaWorkAreaManager::onSettingsVersionChanged()
{
    syncWorkAreasFromSettings();
}
