#include "manager/work_area_manager.h"

#include "manager/main_window_close_handler.h"
#include "manager/plugin_settings.h"
#include "manager/settings_changed_handler.h"
#include "manager/settings_wrapper.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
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

#include <optional>

namespace {

constexpr auto kPluginName = "kvelkaworkarea";
constexpr auto kSaveActivedWorkAreaKey = "saveActivedWorkArea";
constexpr auto kPerfGroup = "perf";
constexpr auto kEnablePerfKey = "enablePerf";
constexpr auto kApplicationSettingsGroup = "Application Settings";
constexpr auto kAutoRecoverPageKey = "autorecoverpage";
constexpr auto kIconsFile = "icons.data";
constexpr auto kMuiFolder = "/mui/";
constexpr int kLoadTimeout = 6000;

KVelkaWorkAreaManager* g_instance = nullptr;

// Any object of this module: it tells the runtime where the add-on's translations lie.
const char kModuleAnchor = 0;

// The auto-recover setting is read once per process, not once per manager: a manager made again after an unload
// must see the value and not just the flag that says it was read.
struct AutoRecoverCache
{
    bool read = false;
    bool value = false;
};

AutoRecoverCache& autoRecoverCache()
{
    static AutoRecoverCache cache;
    return cache;
}

// Icon data registered from the cache must stay alive while it is registered.
QHash<QString, QByteArray>& registeredIconData()
{
    static QHash<QString, QByteArray> data;
    return data;
}

bool readAutoRecoverSetting()
{
    plx::KCommonSettings settings;
    settings.beginGroup(kApplicationSettingsGroup);
    return settings.value(kAutoRecoverPageKey, false).toBool();
}

void writeAutoRecoverSetting(bool on)
{
    plx::KCommonSettings settings;
    settings.beginGroup(kApplicationSettingsGroup);
    settings.setValue(kAutoRecoverPageKey, on);
}

QString muiRoot(const QString& language)
{
    return kMuiFolder + language;
}

QString iconsFile(const QString& language)
{
    return KVelkaWorkAreaHelper::getResourcesDir() + kMuiFolder + language + '/' + kIconsFile;
}

void registerIcons(const QString& language)
{
    const QString file = iconsFile(language);
    auto* cache = KCoreApplication::instance()->getCacheFileManager();
    const QByteArray bytes = cache ? cache->getFileCache(file) : QByteArray();
    if (bytes.isEmpty()) {
        QResource::registerResource(file, muiRoot(language));
        return;
    }
    auto& data = registeredIconData();
    data.insert(language, bytes);
    QResource::registerResource(reinterpret_cast<const uchar*>(data.value(language).constData()), muiRoot(language));
}

void unregisterIcons(const QString& language)
{
    auto& data = registeredIconData();
    const auto found = data.constFind(language);
    if (found == data.constEnd()) {
        QResource::unregisterResource(iconsFile(language), muiRoot(language));
        return;
    }
    QResource::unregisterResource(reinterpret_cast<const uchar*>(found->constData()), muiRoot(language));
    data.erase(found);
}

} // namespace

KVelkaWorkAreaManager::KVelkaWorkAreaManager(QObject* parent)
    : QObject(parent)
{
    g_instance = this;
}

KVelkaWorkAreaManager::~KVelkaWorkAreaManager()
{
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

    static const PerfProxy::KEnvState initEnv(QStringLiteral("KVelkaWorkAreaManager::init"));
    static const PerfProxy::KEnvState workAreaInitEnv(QStringLiteral("WorkAreaInit"));
    PerfProxy::KPerfScope outerMarker(initEnv);
    std::optional<PerfProxy::KPerfScope> initMarker;
    if (isPerfEnabled())
        initMarker.emplace(workAreaInitEnv);

    loadSaveActivedWorkAreaSetting();

    m_settingsWrapper = new KVelkaWorkAreaSettingsWrapper(getCurrentUserId(), this);
    if (m_saveActivedWorkArea)
        m_settingsWrapper->initActiveSetting();
    else
        m_settingsWrapper->initWorkAreaSetting();
    connect(m_settingsWrapper, &KVelkaWorkAreaSettingsWrapper::settingsVersionChanged, this,
            &KVelkaWorkAreaManager::onSettingsVersionChanged);

    m_settingsChangedHandler = new KVelkaWorkAreaSettingsChangedHandler(m_settingsWrapper, this);

    if (auto* app = KVelkaApplication::instance())
        connect(app, &KVelkaApplication::currentMainWindowChanged, this,
                &KVelkaWorkAreaManager::onCurrentMainWindowChanged);

    if (!m_translationInstalled) {
        m_translationInstalled = true;
        auto* app = KCoreApplication::instance();
        if (app && app->translator())
            plx::KAppTranslators::installPluginTranslation(kPluginName, {kPluginName}, &kModuleAnchor);
    }

    m_initialized = true;
}

void KVelkaWorkAreaManager::uninit()
{
    if (!m_initialized)
        return;

    if (m_translationInstalled) {
        auto* app = KCoreApplication::instance();
        if (app && app->translator())
            plx::KAppTranslators::uninstallPluginTranslation(kPluginName, &kModuleAnchor);
        m_translationInstalled = false;
    }
    uninstallResources();

    if (auto* app = KVelkaApplication::instance())
        disconnect(app, &KVelkaApplication::currentMainWindowChanged, this,
                   &KVelkaWorkAreaManager::onCurrentMainWindowChanged);

    serializeAllWorkAreas();
    if (auto* settings = getWorkAreaSettings())
        settings->sync();

    if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled()) {
        serializeResidualWorkAreas();
        if (auto* residual = getResidualSettings(/*useSettingsUser=*/false, {}))
            residual->sync();
    }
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
    if (!KCoreApplication::instance())
        return;
    for (const QString& language : plx::i18n::languages(plx::i18n::FolderFormat, true))
        registerIcons(language);
}

void KVelkaWorkAreaManager::uninstallResources()
{
    if (!m_resourcesInstalled)
        return;
    if (KCoreApplication::instance()) {
        for (const QString& language : plx::i18n::languages(plx::i18n::FolderFormat, true))
            unregisterIcons(language);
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

KVelkaWorkArea* KVelkaWorkAreaManager::getWorkArea(const QString& id) const
{
    return m_workAreas.value(id);
}

QList<QPointer<KVelkaWorkArea>> KVelkaWorkAreaManager::getWorkAreaList() const
{
    return m_workAreas.values();
}

KVelkaWorkAreas* KVelkaWorkAreaManager::getWorkAreas(KVelkaMainWindow* window) const
{
    if (!window)
        return nullptr;
    const QVariant value = window->property(kWorkAreasPointerProperty);
    if (!value.isValid())
        return nullptr;
    if (value.canConvert<QPointer<KVelkaWorkAreas>>())
        return value.value<QPointer<KVelkaWorkAreas>>().data();
    return qobject_cast<KVelkaWorkAreas*>(value.value<QObject*>());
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
    auto* app = KVelkaApplication::instance();
    return app && app->startupInfo() && app->startupInfo()->isIndependentMode();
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
    static const bool enabled = [] {
        KVelkaWorkAreaSettings settings;
        settings.beginGroup(kPerfGroup);
        return settings.value(kEnablePerfKey, true).toBool();
    }();
    return enabled;
}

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
    return false;
}

QString KVelkaWorkAreaManager::getCurrentUserId() const
{
    // Every user-id source of the host, the cloud service's user information included, is backed by this one
    // account.
    auto* app = KCoreApplication::instance();
    auto* sdk = app ? app->getAccountSDK() : nullptr;
    auto* account = sdk ? sdk->currentAccount() : nullptr;
    return account && account->isLogined() ? account->userId() : QString();
}

void KVelkaWorkAreaManager::loadSaveActivedWorkAreaSetting()
{
    if (m_initialized)
        return;
    KVelkaWorkAreaSettings settings;
    m_saveActivedWorkArea = settings.value(kSaveActivedWorkAreaKey, true).toBool();
}

void KVelkaWorkAreaManager::loadAutoRecoverSetting()
{
    AutoRecoverCache& cache = autoRecoverCache();
    if (!cache.read) {
        cache.value = readAutoRecoverSetting();
        cache.read = true;
    }
    m_autoRecover = cache.value;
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
    autoRecoverCache().value = on;
    writeAutoRecoverSetting(on);
}

KVelkaCloseHandler* KVelkaWorkAreaManager::createMainWindowCloseHandler(KVelkaMainWindow* window)
{
    return window ? new KVelkaMainWindowCloseHandler(window) : nullptr;
}

bool KVelkaWorkAreaManager::checkSettingDataGroupId(QString group)
{
    return KVelkaWorkAreaHelper::checkSettingDataGroupId(group);
}

void KVelkaWorkAreaManager::notifySettingsFileOverSize()
{
    m_settingsFileOverSize = true;
}

void KVelkaWorkAreaManager::onPopupWidgetDestory(QObject*)
{
}

void KVelkaWorkAreaManager::onUserSettingChanged()
{
}

void KVelkaWorkAreaManager::onNotifyActionsMapDefault(QMap<QString, QString>)
{
}
