/*
 * Feeds the panel from two outside sources: the remote configuration, which sets the emergency
 * switch for adding mobile devices, and the soft bus, which reports whether the discovery service
 * is on. The configuration is read at once if it is ready and otherwise when its watch calls back.
 * Bus notices cross from the bus's thread to the GUI thread before they touch the panel, and then
 * go to the page as a script event.
 */
#include "crossterminaljsapipanel/panel.h"

#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "platform/decorated_name.h"
#include "softbus/business/communicator_proxy.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"
#include "uikit/remote_config.h"

#include <QJsonObject>

#include <atomic>

namespace {

constexpr qint64 kAddMobileDeviceConfigId = 12353;
constexpr auto kEmergencySwitchKey = "crossterminal_addMobileDevice_emergency_switch";
constexpr auto kDiscoveryService = "qor_softbus_service_discovery";
constexpr auto kDiscoveryEvent = "crossterminal.event.discoverServiceStatus";

/// States of the discovery service as its notices give them.
enum DiscoveryState : int {
    DiscoveryOn = 2,
    DiscoveryOff = 3,
};

} // namespace

void KVelkaCrossTerminalPanel::remoteCfgInit()
{
    KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config) {
        logError("%1 : instance is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    if (!config->hasInitFinished()) {
        logInfo("%1 : wait for remoteconfig inited", KVELKA_DECORATED_NAME);
        // SLOT turns the method's name into text that is looked up at run time, so renaming
        // onRemoteCfgInited without changing it here still compiles but breaks the callback.
        config->addInitFinishedWatch(this, SLOT(onRemoteCfgInited()));
        return;
    }
    logInfo("%1 : remoteconfig has inited", KVELKA_DECORATED_NAME);
    loadRemoteAddMobileDevice();
}

void KVelkaCrossTerminalPanel::onRemoteCfgInited()
{
    loadRemoteAddMobileDevice();
}

void KVelkaCrossTerminalPanel::loadRemoteAddMobileDevice()
{
    KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config) {
        logError("%1 : instance is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    // Held to the end of the method, because the value map below is a reference into this data.
    // Each failed check returns before the assignment, so the switch keeps the value it had.
    const std::shared_ptr<KRemoteConfigData> data = config->getData(kAddMobileDeviceConfigId);
    if (!data) {
        logError("%1 : remoteConfigurationData is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    if (data->childs.isEmpty() || !data->childs.first()) {
        logError("%1 : childsData or childsData.first() is empty", KVELKA_DECORATED_NAME);
        return;
    }
    const QMap<QString, KRemoteConfigValue>& values = data->childs.first()->values;
    if (values.isEmpty()) {
        logError("%1 : remoteValueMap is empty", KVELKA_DECORATED_NAME);
        return;
    }
    const auto value = values.constFind(QLatin1String(kEmergencySwitchKey));
    // A key that is present with another kind of value is refused too, rather than read as false.
    if (value == values.constEnd() || value->kind != KRemoteConfigValue::Boolean) {
        logError("%1 : crossterminal_addMobileDevice_emergency_switch error", KVELKA_DECORATED_NAME);
        return;
    }
    m_addMobileDeviceEmergencySwitch = value->boolValue;
    logInfo("%1 : %2 = %3", KVELKA_DECORATED_NAME, kEmergencySwitchKey, m_addMobileDeviceEmergencySwitch ? 1 : 0);
}

bool KVelkaCrossTerminalPanel::getRemoteAddMobileDeviceEmergencySwitch() const
{
    return m_addMobileDeviceEmergencySwitch;
}

void KVelkaCrossTerminalPanel::listenDiscoverService()
{
    logInfo("%1", "KVelkaCrossTerminalPanel::listenDiscoverService");
    // The bus calls back on a thread of its own, where the panel may not be looked at: the guard is tested on the
    // GUI thread, and the flag, which the GUI thread clears once it finds the panel gone, ends the listening.
    const QPointer<KVelkaCrossTerminalPanel> guard(this);
    // Shared by the bus callback and the tasks it posts, so it outlives the panel; atomic because
    // one thread reads it and another clears it.
    auto listening = std::make_shared<std::atomic_bool>(true);
    SoftBus::Business::KCommunicatorProxy::instance()->listenDiscoverServiceSearch(
        kDiscoveryService, [guard, listening](int code, const SoftBus::Protocol::DiscoverServiceInfoResult& service) {
            // Listening ends with a delay: the first notice after the panel is gone still posts a
            // task, that task clears the flag, and a later notice gets Finished here.
            if (!listening->load())
                return SoftBus::Business::CobLifeState::Finished;
            // Only the number is taken along, since the task may run after the callback has
            // returned and the record it refers to is gone.
            const int state = service.state;
            postToGuiThread([guard, listening, code, state] {
                if (!guard) {
                    listening->store(false);
                    return;
                }
                // The code tells whether the notice could be read; the service's state is in the record.
                if (code != 0)
                    return;
                // States other than 2 and 3 send nothing, so the page keeps what it was last told.
                if (state == DiscoveryOn)
                    guard->dispatchDiscoverServiceStatus(true);
                else if (state == DiscoveryOff)
                    guard->dispatchDiscoverServiceStatus(false);
            });
            return SoftBus::Business::CobLifeState::Continue;
        });
}

void KVelkaCrossTerminalPanel::dispatchDiscoverServiceStatus(bool on)
{
    // Without a wrapper or handler the notice is dropped, not kept for later. Otherwise the page
    // gets, for state 2, an object whose "switch" is true.
    KxJSApiEventHandler* events = m_jsWrapper ? m_jsWrapper->eventHandler() : nullptr;
    if (!events)
        return;
    events->broadcastEvent(QString::fromLatin1(kDiscoveryEvent),
                           JsonHelper::convertQJsonToString(QJsonObject{{QStringLiteral("switch"), on}}));
}
