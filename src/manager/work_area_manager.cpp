#include "manager/work_area_manager.h"

#include "bubbles/dovra_bubble_mgr.h"
#include "manager/plugin_settings.h"
#include "manager/settings_changed_handler.h"
#include "manager/settings_wrapper.h"
#include "manager/tab_menu_actions.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/thumbnail_mgr.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "runtime/i18n.h"
#include "runtime/perf.h"
#include "runtime/settings.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"

#include <QResource>

#include <algorithm>
#include <optional>

namespace {

KVelkaWorkAreaManager* g_instance = nullptr;

constexpr auto kAddOnName = "kvelkaworkarea";
constexpr auto kSaveActivedWorkAreaKey = "saveActivedWorkArea";
constexpr auto kApplicationSettingsGroup = "Application Settings";
constexpr auto kAutoRecoverKey = "autorecoverpage";
constexpr auto kPerfSwitchKey = "perf/enablePerf";
constexpr auto kIconsFile = "icons.data";
constexpr auto kLanguagesFolder = "/mui/";
constexpr int kLoadTimeout = 6000;

// The setting outlives any one manager: a manager made again after an unload must not read it as unset.
struct AutoRecoverSetting
{
    bool read = false;
    bool on = false;
};

AutoRecoverSetting& autoRecoverSetting()
{
    static AutoRecoverSetting setting;
    return setting;
}

plx::KCommonSettings& inApplicationSettings(plx::KCommonSettings& settings)
{
    settings.beginGroup(kApplicationSettingsGroup);
    return settings;
}

// Each language's icons, as root and file.
QList<QPair<QString, QString>> iconResources()
{
    const QString folder = KVelkaWorkAreaHelper::getResourcesDir() + kLanguagesFolder;
    QList<QPair<QString, QString>> resources;
    for (const QString& language : plx::i18n::languages(plx::i18n::FolderFormat, true))
        resources.append({kLanguagesFolder + language, folder + language + '/' + kIconsFile});
    return resources;
}

} // namespace

KVelkaWorkAreaManager::KVelkaWorkAreaManager(QObject* parent)
    : QObject(parent)
{
    g_instance = this;
}

KVelkaWorkAreaManager::~KVelkaWorkAreaManager()
{
    KVelkaWorkAreaHelper::uninstallMouseHook();
    // The add-on is being unloaded: a registration that outlived it would point into nothing.
    KCrossTerminalUtil::unregisterIconsResource();
    if (g_instance == this)
        g_instance = nullptr;
}

KVelkaWorkAreaManager* KVelkaWorkAreaManager::instance()
{
    return g_instance;
}

void KVelkaWorkAreaManager::init()
{
    if (m_initialized)
        return;
    static const PerfProxy::KEnvState perfInit("KVelkaWorkAreaManager::init");
    static const PerfProxy::KEnvState perfWorkAreaInit("WorkAreaInit");
    const PerfProxy::KPerfScope whole(perfInit);
    std::optional<PerfProxy::KPerfScope> workAreaInit;
    if (isPerfEnabled())
        workAreaInit.emplace(perfWorkAreaInit);

    loadSaveActivedWorkAreaSetting();
    m_settingsWrapper = new KVelkaWorkAreaSettingsWrapper(getCurrentUserId(), this);
    if (m_saveActivedWorkArea)
        m_settingsWrapper->initActiveSetting();
    else
        m_settingsWrapper->initWorkAreaSetting();
    connect(m_settingsWrapper, &KVelkaWorkAreaSettingsWrapper::settingsVersionChanged, this,
            &KVelkaWorkAreaManager::onSettingsVersionChanged);

    m_settingsChangedHandler = new KVelkaWorkAreaSettingsChangedHandler(m_settingsWrapper, this);
    if (auto* application = KVelkaApplication::instance())
        connect(application, &KVelkaApplication::currentMainWindowChanged, this,
                &KVelkaWorkAreaManager::onCurrentMainWindowChanged);
    m_menuActionManager = new KVelkaWorkAreaMenuActionManager(this);
    // The cross-terminal panel shows no pictures of tabs.
    if (!KCrossTerminalUtil::isCrossTerminalAvailable())
        m_thumbnailMgr = new KVelkaWorkAreaThumbnailMgr(this);
    initLabelSync();

    if (!m_translationInstalled) {
        m_translationInstalled = true;
        auto* application = KCoreApplication::instance();
        if (application && application->translator())
            plx::KAppTranslators::installPluginTranslation(kAddOnName, {kAddOnName},
                                                           KVelkaWorkAreaHelper::moduleAddress());
    }
    m_initialized = true;
    workAreaInit.reset();
    onMainWindowSplashFinished();
    KVelkaDovraBubbleMgr::instance()->init();
    showSendMyDeviceToast();
}

void KVelkaWorkAreaManager::uninit()
{
    if (!m_initialized)
        return;
    if (m_translationInstalled) {
        auto* application = KCoreApplication::instance();
        if (application && application->translator())
            plx::KAppTranslators::uninstallPluginTranslation(kAddOnName, KVelkaWorkAreaHelper::moduleAddress());
        m_translationInstalled = false;
    }
    uninstallResources();
    if (auto* application = KVelkaApplication::instance())
        disconnect(application, &KVelkaApplication::currentMainWindowChanged, this,
                   &KVelkaWorkAreaManager::onCurrentMainWindowChanged);

    serializeAllWorkAreas();
    if (ISyncSettingsController* workAreas = getWorkAreaSettings())
        workAreas->sync();
    if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled()) {
        serializeResidualWorkAreas();
        if (ISyncSettingsController* residual = getResidualSettings(/*useSettingsUser=*/false, {}))
            residual->sync();
    }
    uninitLabelSync();
}

bool KVelkaWorkAreaManager::isInitialized() const
{
    return m_initialized;
}

void KVelkaWorkAreaManager::installResources()
{
    if (m_resourcesInstalled)
        return;
    m_resourcesInstalled = true;
    auto* application = KCoreApplication::instance();
    if (!application)
        return;
    KCacheFileManager* cache = application->getCacheFileManager();
    for (const auto& [root, file] : iconResources()) {
        const QByteArray bytes = cache ? cache->getFileCache(file) : QByteArray();
        if (bytes.isEmpty()) {
            QResource::registerResource(file, root);
            continue;
        }
        m_iconResources.insert(root, bytes);
        QResource::registerResource(reinterpret_cast<const uchar*>(m_iconResources[root].constData()), root);
    }
}

void KVelkaWorkAreaManager::uninstallResources()
{
    if (m_resourcesInstalled && KCoreApplication::instance()) {
        for (const auto& [root, file] : iconResources()) {
            const auto cached = m_iconResources.constFind(root);
            if (cached == m_iconResources.constEnd())
                QResource::unregisterResource(file, root);
            else
                QResource::unregisterResource(reinterpret_cast<const uchar*>(cached->constData()), root);
        }
        m_iconResources.clear();
    }
    m_resourcesInstalled = false;
}

ISyncSettingsController* KVelkaWorkAreaManager::getWorkAreaSettings()
{
    return m_settingsWrapper ? m_settingsWrapper->workAreaSettings() : nullptr;
}

ISyncSettingsController* KVelkaWorkAreaManager::getActiveSettings()
{
    return m_settingsWrapper ? m_settingsWrapper->activeSettings() : nullptr;
}

KVelkaWorkAreaSettingsWrapper* KVelkaWorkAreaManager::getSettingsWrapper() const
{
    return m_settingsWrapper;
}

KVelkaWorkAreaMenuActionManager* KVelkaWorkAreaManager::getWorkAreaMenuActionManager() const
{
    return m_menuActionManager;
}

KVelkaWorkAreaThumbnailMgr* KVelkaWorkAreaManager::getThumbnailMgr() const
{
    return m_thumbnailMgr;
}

KVelkaWorkArea* KVelkaWorkAreaManager::getWorkArea(const QString& id) const
{
    return m_workAreas.value(id);
}

QList<QPointer<KVelkaWorkArea>> KVelkaWorkAreaManager::getWorkAreaList() const
{
    return m_workAreas.values();
}

QList<KVelkaWorkArea*> KVelkaWorkAreaManager::sortedWorkAreas() const
{
    QList<KVelkaWorkArea*> areas;
    for (const QPointer<KVelkaWorkArea>& area : m_workAreas)
        if (area)
            areas.append(area.data());
    std::sort(areas.begin(), areas.end(), workAreaLessThan);
    return areas;
}

void KVelkaWorkAreaManager::setEnableCreateWorkArea(bool enable)
{
    m_enableCreateWorkArea = enable;
}

void KVelkaWorkAreaManager::setNewWorkAreaNumber(int number)
{
    m_newWorkAreaNumber = number;
}

QString KVelkaWorkAreaManager::getDeviceType() const
{
    return tr("PC");
}

bool KVelkaWorkAreaManager::isIndependentMode() const
{
    auto* application = KVelkaApplication::instance();
    KVelkaStartup* startup = application ? application->startupInfo() : nullptr;
    return startup && startup->isIndependentMode();
}

bool KVelkaWorkAreaManager::isMainWindowAdding() const
{
    return m_addingDepth != 0;
}

bool KVelkaWorkAreaManager::isRecovering() const
{
    return m_recovering;
}

bool KVelkaWorkAreaManager::isCrashed() const
{
    return m_crashed;
}

bool KVelkaWorkAreaManager::isSaveActivedWorkArea()
{
    loadSaveActivedWorkAreaSetting();
    return m_saveActivedWorkArea;
}

bool KVelkaWorkAreaManager::isSettingsChanging() const
{
    return m_settingsChangedHandler && m_settingsChangedHandler->isSettingsChanging();
}

int KVelkaWorkAreaManager::loadTimeout() const
{
    return kLoadTimeout;
}

bool KVelkaWorkAreaManager::isPerfEnabled()
{
    static const bool enabled = KVelkaWorkAreaSettings().value(kPerfSwitchKey, true).toBool();
    return enabled;
}

QString KVelkaWorkAreaManager::getCurrentUserId() const
{
    // One account backs every source of the user id, the cloud service's included.
    auto* application = KCoreApplication::instance();
    accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr;
    accountsdk::IAccount* account = accounts ? accounts->currentAccount() : nullptr;
    return account && account->isLogined() ? account->userId() : QString();
}

void KVelkaWorkAreaManager::loadSaveActivedWorkAreaSetting()
{
    if (!m_initialized)
        m_saveActivedWorkArea = KVelkaWorkAreaSettings().value(kSaveActivedWorkAreaKey, true).toBool();
}

void KVelkaWorkAreaManager::loadAutoRecoverSetting()
{
    AutoRecoverSetting& setting = autoRecoverSetting();
    if (!setting.read) {
        plx::KCommonSettings settings;
        setting.on = inApplicationSettings(settings).value(kAutoRecoverKey, false).toBool();
        setting.read = true;
    }
    m_autoRecover = setting.on;
}

bool KVelkaWorkAreaManager::isAutoRecoverDefaultWorkArea()
{
    loadAutoRecoverSetting();
    return m_autoRecover;
}

void KVelkaWorkAreaManager::setAutoRecoverDefaultWorkArea(bool on)
{
    loadAutoRecoverSetting();
    if (on == m_autoRecover)
        return;
    m_autoRecover = on;
    autoRecoverSetting().on = on;
    plx::KCommonSettings settings;
    inApplicationSettings(settings).setValue(kAutoRecoverKey, on);
}

ISyncSettingsController* KVelkaWorkAreaManager::getResidualSettings(bool useSettingsUser, const QString& cfg)
{
    return m_settingsWrapper ? m_settingsWrapper->getResidualSettings(useSettingsUser, cfg) : nullptr;
}

ISyncSettingsController* KVelkaWorkAreaManager::getResidualSettingsOfUser(const QString& userId, const QString& cfg)
{
    return m_settingsWrapper ? m_settingsWrapper->getResidualSettingsOfUser(userId, cfg) : nullptr;
}

void KVelkaWorkAreaManager::removeResidualSettings(bool useSettingsUser, const QString& cfg)
{
    if (m_settingsWrapper)
        m_settingsWrapper->removeResidualSettings(useSettingsUser, cfg);
}

QString KVelkaWorkAreaManager::getResidualUserId() const
{
    const QString userId = m_settingsWrapper ? m_settingsWrapper->residualUserId() : QString();
    return userId.isEmpty() ? getDefaultResidualId() : userId;
}

QString KVelkaWorkAreaManager::getDefaultResidualId()
{
    return QStringLiteral("default");
}

QString KVelkaWorkAreaManager::getResidualCfgFilePath(const QString& appId) const
{
    KSyncSettingsManager* store = KSyncSettingsManager::instance();
    // The id names a file: only the shared record and numbered ones may be asked for.
    if (appId.isEmpty() || !m_settingsWrapper || !store || !KVelkaWorkAreaHelper::isValidResidualCfgId(appId))
        return {};
    return store->getDefaultSyncCfgFilePath(m_settingsWrapper->residualUserId(), appId);
}

bool KVelkaWorkAreaManager::isResidualSettingsInited() const
{
    return m_residualSettingsInited;
}

bool KVelkaWorkAreaManager::queryResidualSaveEnabled() const
{
    return m_settingsWrapper && KCrossTerminalPanelConfig::isResidualSettingSaveEnabled();
}

bool KVelkaWorkAreaManager::checkSettingDataGroupId(const QString& group)
{
    return KVelkaWorkAreaHelper::checkSettingDataGroupId(group);
}

void KVelkaWorkAreaManager::notifySettingsFileOverSize()
{
    m_settingsFileOverSize = true;
}

void KVelkaWorkAreaManager::onPopupWidgetDestory(QObject* /*popup*/)
{
}

void KVelkaWorkAreaManager::onUserSettingChanged()
{
}

void KVelkaWorkAreaManager::onNotifyActionsMapDefault(const QMap<QString, QString>& /*actions*/)
{
}

void KVelkaWorkAreaManager::onNotifyOpenCloudLocation(const NotifyOpenCloudLocationActionArg& /*argument*/)
{
}

KVelkaWorkAreaManager::ItemHash& KVelkaWorkAreaManager::getRefFreeItems()
{
    return m_freeItems;
}

KVelkaWorkAreaManager::ItemHash& KVelkaWorkAreaManager::getRefResidualItems()
{
    return m_residualItems;
}

QHash<QString, QString>& KVelkaWorkAreaManager::getRefResidualAreaIds()
{
    return m_residualAreaIds;
}

QList<QPointer<KVelkaWorkArea>> KVelkaWorkAreaManager::getResidualWorkAreaList() const
{
    return m_residualWorkAreas.values();
}

KVelkaWorkArea* KVelkaWorkAreaManager::getResidualWorkArea(const QString& id) const
{
    return m_residualWorkAreas.value(id);
}

QString KVelkaWorkAreaManager::getResidualWorkAreaId(const QString& key) const
{
    return m_residualAreaIds.value(key);
}

QString KVelkaWorkAreaManager::residualFileId(const KVelkaWorkAreaRecoverItem& item)
{
    QString fileId = item.fileId();
    if (!fileId.isEmpty())
        return fileId;
    return item.extendMap.value(RecordKey::kRecoverFileId).toString();
}

void KVelkaWorkAreaManager::addFixedItem(const QString& itemId, const QPointer<KVelkaWorkAreaItem>& item)
{
    if (!itemId.isEmpty() && item)
        m_fixedItems.insert(itemId, item);
}

void KVelkaWorkAreaManager::removeFixedItem(const QString& itemId)
{
    if (!itemId.isEmpty())
        m_fixedItems.remove(itemId);
}

bool KVelkaWorkAreaManager::removeClosingItem(const QString& itemId)
{
    if (itemId.isEmpty())
        return false;
    const auto closing = std::find_if(m_closingItems.begin(), m_closingItems.end(),
                                      [&](const KVelkaWorkAreaRecoverItem& item) { return item.id == itemId; });
    if (closing == m_closingItems.end())
        return false;
    m_closingItems.erase(closing);
    return true;
}
