#include "bubbles/remote_data_mgr.h"

#include "bubbles/remote_record.h"
#include "platform/decorated_name.h"
#include "uikit/remote_config.h"
#include "workarea/log.h"

namespace {

constexpr qint64 kRelayBubbleRecord = 9015;
constexpr qint64 kCrossAccountRecord = 20525;
constexpr auto kRelayBubbleVisible = "isRelayBubbleVisible";
constexpr auto kCrossAccountSwitch = "crossAccountTransferSwitch";

} // namespace

KCrossTerminalRemoteDataMgr* KCrossTerminalRemoteDataMgr::instance()
{
    static KCrossTerminalRemoteDataMgr manager;
    return &manager;
}

KCrossTerminalRemoteDataMgr::KCrossTerminalRemoteDataMgr() = default;

KCrossTerminalRemoteDataMgr::~KCrossTerminalRemoteDataMgr() = default;

bool KCrossTerminalRemoteDataMgr::isRelayBubbleVisible()
{
    ensureInit();
    return m_isRelayBubbleVisible;
}

int KCrossTerminalRemoteDataMgr::getRelayBubbleCloseTimeoutMSec()
{
    ensureInit();
    return m_relayBubbleCloseTimeoutMSec;
}

bool KCrossTerminalRemoteDataMgr::getCrossAccountTransferSwitch()
{
    ensureInit();
    return m_crossAccountTransferSwitch;
}

void KCrossTerminalRemoteDataMgr::ensureInit()
{
    if (m_inited)
        return;
    m_inited = true;
    m_isRelayBubbleVisible = m_settings.value(kRelayBubbleVisible, true).toBool();
    // Without a configuration now, the defaults stay for the whole process.
    if (KRemoteConfig* config = KRemoteConfig::getInstance())
        loadWhenRemoteConfigReady(*config, this, KVELKA_DECORATED_NAME, [this] { loadRemoteCfgData(); });
}

void KCrossTerminalRemoteDataMgr::onRemoteCfgInited()
{
    logInfo("%1 : remoteconfig notify inited", KVELKA_DECORATED_NAME);
    loadRemoteCfgData();
}

void KCrossTerminalRemoteDataMgr::loadRemoteCfgData()
{
    QList<QString> taken;
    readRemoteRecord(kRelayBubbleRecord,
                     {{kRelayBubbleVisible, &m_isRelayBubbleVisible},
                      {"relayBubbleLoadTimeoutMSec", nullptr, &m_relayBubbleLoadTimeoutMSec},
                      {"relayBubbleCloseTimeoutMSec", nullptr, &m_relayBubbleCloseTimeoutMSec},
                      {"relayHandleTimeoutMSec", nullptr, &m_relayHandleTimeoutMSec}},
                     KVELKA_DECORATED_NAME, &taken);
    // The next process starts from the last value read, before its configuration is ready.
    if (taken.contains(kRelayBubbleVisible))
        m_settings.setValue(kRelayBubbleVisible, m_isRelayBubbleVisible);
    logInfo("%1 : m_isRelaybubbleVisible: %2 m_relaybubbleLoadTimeoutMSec: %3 m_relaybubbleCloseTimeoutMSec: %4, "
            "m_relayHandleTimeoutMSec: %5",
            KVELKA_DECORATED_NAME, int(m_isRelayBubbleVisible), m_relayBubbleLoadTimeoutMSec,
            m_relayBubbleCloseTimeoutMSec, m_relayHandleTimeoutMSec);
    loadRemoteCrossAccountTransfer();
}

void KCrossTerminalRemoteDataMgr::loadRemoteCrossAccountTransfer()
{
    constexpr auto function = "KCrossTerminalRemoteDataMgr::loadRemoteCrossAccountTransfer";
    const KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config) {
        logInfo("%1 : instance is nullpt", function);
        return;
    }
    const std::shared_ptr<KRemoteConfigData> record = config->getData(kCrossAccountRecord);
    if (!record) {
        logInfo("%1 : remoteConfigurationData is nullpt", function);
        return;
    }
    if (record->childs.isEmpty() || !record->childs.first()) {
        logInfo("%1 : childsData or childsData.first() is empty", function);
        return;
    }
    const QMap<QString, KRemoteConfigValue> values = record->childs.first()->values;
    if (values.isEmpty()) {
        logInfo("%1 : remoteValueMap is empty", function);
        return;
    }
    const auto value = values.constFind(kCrossAccountSwitch);
    if (value == values.constEnd() || value->kind != KRemoteConfigValue::Boolean) {
        logInfo("%1 : %2 error", function, kCrossAccountSwitch);
        return;
    }
    m_crossAccountTransferSwitch = value->boolValue;
    logInfo("%1 : %2=%3", function, kCrossAccountSwitch, int(m_crossAccountTransferSwitch));
}
