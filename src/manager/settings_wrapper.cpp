/*
 * Hands out the store's records for two users that may differ: the settings user, who owns
 * "workarea" and "active", and the residual user, whose records are cached by settings key.
 * Account signals move the residual id at once, in onLoginStatusChanged. The settings id moves
 * later: onUserChanged announces the change, KVelkaWorkAreaSettingsChangedHandler closes the
 * windows and then calls changeSettingsUser, which reopens the records and emits settingsChanged.
 * Opening "workarea" also registers a change callback and builds a new group guard.
 */
#include "manager/settings_wrapper.h"

#include "manager/work_area_manager.h"
#include "workarea/group_guard.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "uikit/account_sdk.h"

namespace {

constexpr auto kIndependentDefaultGroup = "IndependentDefault";
constexpr auto kUseMMapOption = "isUseMMap";
constexpr auto kMMapFileSizeOption = "defaultMMapFileSize";
// The residual records that may be memory-mapped.
constexpr auto kMMapAppIds = "residual";

KSyncSettingsManager* store()
{
    return KSyncSettingsManager::instance();
}

// In independent mode each kind of process keeps its work areas in a group of its own.
QString independentGroup()
{
    auto* application = KVelkaApplication::instance();
    KVelkaStartup* startup = application ? application->startupInfo() : nullptr;
    if (!startup || !startup->isIndependentMode())
        return {};
    // An app type without a name gets "IndependentDefault", because an empty answer already stands
    // for a process outside independent mode.
    const QString name = KVelkaStartup::independentAppTypeToString(startup->getIndependentAppType());
    return name.isEmpty() ? QString::fromLatin1(kIndependentDefaultGroup) : name;
}

QString signedInUserId()
{
    const KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    return manager ? manager->getCurrentUserId() : QString();
}

QString residualAppIdOr(const QString& appId)
{
    return appId.isEmpty() ? KCrossTerminalPanelConfig::residualAppId() : appId;
}

bool mayMemoryMap(const QString& appId, const QString& key, const QString& anonymousKey)
{
    // The list is split at semicolons and an id must equal a whole entry, ignoring case:
    // "Residual" matches, "residual2" does not. The shared record of the empty user id is left out
    // by its key.
    return KCrossTerminalPanelConfig::isResidualMMapEnabled() && !appId.isEmpty()
           && QString::fromLatin1(kMMapAppIds).split(';').contains(appId, Qt::CaseInsensitive) && key != anonymousKey;
}

} // namespace

KVelkaWorkAreaSettingsWrapper::KVelkaWorkAreaSettingsWrapper(const QString& residualUserId, QObject* parent)
    : QObject(parent)
    , m_residualUserId(residualUserId)
{
    auto* application = KCoreApplication::instance();
    if (accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr) {
        using accountsdk::KAccountSdkProxy;
        // One slot serves the three signals, which must share a signature for this list to
        // compile. Several may arrive for one sign-in, so the slot ignores an id it already holds.
        for (auto signal : {&KAccountSdkProxy::currentAccountChanged, &KAccountSdkProxy::userInfoChanged,
                            &KAccountSdkProxy::accountInfoReady})
            connect(accounts, signal, this, &KVelkaWorkAreaSettingsWrapper::onLoginStatusChanged);
    }
}

// Defined here because the header only forward-declares KSyncSettingsGroupGuard, and unique_ptr
// needs the full type to delete it.
KVelkaWorkAreaSettingsWrapper::~KVelkaWorkAreaSettingsWrapper() = default;

void KVelkaWorkAreaSettingsWrapper::initActiveSetting()
{
    if (KSyncSettingsManager* settings = store())
        m_activeSettings = settings->getUserSettings(m_settingsUserId, RecordAppId::kActive);
}

void KVelkaWorkAreaSettingsWrapper::initWorkAreaSetting()
{
    openWorkAreaSetting();
}

ISyncSettingsController* KVelkaWorkAreaSettingsWrapper::activeSettings()
{
    // A null record is not remembered as a failure: the next call asks the store again, and the
    // caller has to cope with null.
    if (!m_activeSettings)
        initActiveSetting();
    return m_activeSettings;
}

ISyncSettingsController* KVelkaWorkAreaSettingsWrapper::workAreaSettings()
{
    if (!m_workAreaSettings)
        initWorkAreaSetting();
    return m_workAreaSettings;
}

KSyncSettingsGroupGuard* KVelkaWorkAreaSettingsWrapper::groupGuard() const
{
    // Null until "workarea" has first been opened. Each reopening destroys the old guard, so fetch
    // the pointer anew after changeSettingsUser.
    return m_groupGuard.get();
}

void KVelkaWorkAreaSettingsWrapper::openWorkAreaSetting()
{
    KSyncSettingsManager* settings = store();
    m_workAreaSettings = settings ? settings->getUserSettings(m_settingsUserId, RecordAppId::kWorkArea) : nullptr;
    // The store keeps the callback as long as the record, which may outlive this wrapper or stop being its
    // "workarea" record after a change of user.
    if (m_workAreaSettings && !m_notifying.contains(m_workAreaSettings)) {
        // One callback per record: when the user goes from A to B and back, a record met before is
        // not registered twice.
        m_notifying.insert(m_workAreaSettings);
        const QPointer<KVelkaWorkAreaSettingsWrapper> self(this);
        ISyncSettingsController* controller = m_workAreaSettings;
        m_workAreaSettings->registerNotify([self, controller](int code, int value) {
            return !self || self->m_workAreaSettings != controller || self->onSettingsNotify(code, value);
        });
    }
    // The assignment destroys the old guard before the new one begins its group. A guard is made
    // even when the record is null.
    m_groupGuard = std::make_unique<KSyncSettingsGroupGuard>(m_workAreaSettings ? m_workAreaSettings->data() : nullptr);
    m_groupGuard->beginGroup(independentGroup());
}

bool KVelkaWorkAreaSettingsWrapper::onSettingsNotify(int code, int /*value*/)
{
    if (code == 0)
        emit settingsVersionChanged();
    return true;
}

QString KVelkaWorkAreaSettingsWrapper::userIdFor(bool useSettingsUser) const
{
    return useSettingsUser ? m_settingsUserId : m_residualUserId;
}

ISyncSettingsController* KVelkaWorkAreaSettingsWrapper::getResidualSettings(bool useSettingsUser, const QString& appId)
{
    return getResidualSettingsOfUser(userIdFor(useSettingsUser), appId);
}

ISyncSettingsController* KVelkaWorkAreaSettingsWrapper::getResidualSettingsOfUser(const QString& userId,
                                                                                  const QString& appId)
{
    KSyncSettingsManager* settings = store();
    if (!settings || !KVelkaWorkAreaHelper::isValidResidualCfgId(appId))
        return nullptr;
    // An empty app id is replaced first, so it and the shared record's own id lead to one cache
    // entry.
    const QString key = settings->getSettingsKey(userId, residualAppIdOr(appId));
    if (ISyncSettingsController* controller = m_residualSettings.value(key))
        return controller;
    // Failure gives an empty key, which is never inserted, so the lookup then answers null.
    return m_residualSettings.value(initResidualSettingOfUser(userId, appId));
}

QString KVelkaWorkAreaSettingsWrapper::initResidualSetting(bool useSettingsUser, const QString& appId)
{
    return initResidualSettingOfUser(userIdFor(useSettingsUser), appId);
}

QString KVelkaWorkAreaSettingsWrapper::initResidualSettingOfUser(const QString& userId, const QString& appId)
{
    KSyncSettingsManager* settings = store();
    // Ids come from pages and stored records and name files: only the shared record and numbered ones are taken.
    if (!settings || !KVelkaWorkAreaHelper::isValidResidualCfgId(appId))
        return {};
    const QString anonymousKey = settings->getSettingsKey({}, KCrossTerminalPanelConfig::residualAppId());
    const QString id = residualAppIdOr(appId);
    QString key = settings->getSettingsKey(userId, id);
    // A cached record is not opened again, so the options below play no part in later calls for
    // it.
    if (key.isEmpty() || m_residualSettings.contains(key))
        return key;

    const bool useMMap = mayMemoryMap(id, key, anonymousKey);
    const QVariantMap options{{kUseMMapOption, useMMap},
                              {kMMapFileSizeOption, KCrossTerminalPanelConfig::maxMMapFileSize()}};
    ISyncSettingsController* controller = settings->getUserSettings(userId, id, options);
    if (!controller)
        return {};
    m_residualSettings.insert(key, controller);
    logInfo("%1 settingsKey: %2 bUseMMap: %3...", "KVelkaWorkAreaSettingsWrapper::initResidualSetting", key, useMMap);
    return key;
}

void KVelkaWorkAreaSettingsWrapper::removeResidualSettings(bool useSettingsUser, const QString& appId)
{
    KSyncSettingsManager* settings = store();
    if (!settings)
        return;
    const QString id = residualAppIdOr(appId);
    const QString key = settings->getSettingsKey(userIdFor(useSettingsUser), id);
    if (key.isEmpty() || !m_residualSettings.remove(key))
        return;
    logInfo("%1 settingsKey: %2 strResidualCfgFile: %3...", "KVelkaWorkAreaSettingsWrapper::removeResidualSettings",
            key, id);
}

void KVelkaWorkAreaSettingsWrapper::changeSettingsUser()
{
    // The id comes first because both reopenings read it, and the signal last because the handler
    // restores the work areas when it arrives. An "active" record not yet in use is left alone;
    // its first use picks up the new id.
    m_settingsUserId = signedInUserId();
    openWorkAreaSetting();
    // "active" belongs to the settings user as much as "workarea" does.
    if (m_activeSettings)
        initActiveSetting();
    emit settingsChanged();
}

QString KVelkaWorkAreaSettingsWrapper::settingsUserId() const
{
    return m_settingsUserId;
}

QString KVelkaWorkAreaSettingsWrapper::residualUserId() const
{
    return m_residualUserId;
}

void KVelkaWorkAreaSettingsWrapper::setResidualUserId(const QString& userId)
{
    m_residualUserId = userId;
}

void KVelkaWorkAreaSettingsWrapper::onUserChanged()
{
    // Nothing is switched here. The handler first winds up the old user's work areas; the id
    // changes when changeSettingsUser is called.
    if (signedInUserId() != m_settingsUserId)
        emit settingsAboutChange();
}

// A switch from A to B may signal before B's information is ready; A then stays until a later
// signal finds it ready. A signed-out state seen during a switch is skipped too, so the id does
// not pass through empty. A plain sign-out does clear it, and the shared record of the empty user
// id is opened below.
void KVelkaWorkAreaSettingsWrapper::onLoginStatusChanged()
{
    auto* application = KCoreApplication::instance();
    accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr;
    if (!accounts || !KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled())
        return;
    accountsdk::IAccount* account = accounts->getAccount({});
    if (!account)
        return;
    const bool switching = accounts->isSwitching();
    if (account->isLogined()) {
        // During a switch the new user counts once its information has arrived.
        if (switching && !account->isUserInfoReady())
            return;
        const QString userId = account->userId();
        if (userId == m_residualUserId)
            return;
        m_residualUserId = userId;
    } else {
        if (switching || m_residualUserId.isEmpty())
            return;
        m_residualUserId.clear();
    }
    if (!KVelkaWorkAreaManager::instance())
        return;
    // Opens the new residual user's shared record ahead of use; "workarea" and "active" stay with
    // the settings user.
    initResidualSetting(/*useSettingsUser=*/false, {});
    logInfo("%1 residualUserId: %2 accountSwitched...", "KVelkaWorkAreaSettingsWrapper::onLoginStatusChanged",
            m_residualUserId);
}
