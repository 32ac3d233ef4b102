/*
 * Keeps the parts of the panel manager that do not open panels: it makes the single manager,
 * answers whether the feature may be used, and relays hook messages and label sync's texts to the
 * first-generation panel. The relays need m_panel, which the popup code fills; while it is null
 * they log an error and drop what they were given. Sign-in changes arrive from the cloud proxy and
 * end in label sync, which is either emptied or asked for its data again.
 */
#include "crossterminaljsapipanel/panel_manager.h"
#include "workarea/work_area_helper.h"

#include "crossterminaljsapipanel/panel.h"
#include "labelsync/work_area_label_sync.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

#include "runtime/config.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

namespace {

constexpr auto kCrossTerminalSwitch = "VelkaWorkAreaCrossTerminal";
constexpr auto kEntranceVisibleKey = "crossTerminalEntranceVisible";

using KVelkaWorkAreaHelper::cloudProxy;

} // namespace

KVelkaCrossTerminalPanelMgr::KVelkaCrossTerminalPanelMgr(QObject* parent)
    : QObject(parent)
    , m_source(QStringLiteral("unknown"))
{
    // The connection brings later changes only; a sign-in that already holds at this point does
    // not run the slot.
    if (KCloudSvrProxy* proxy = cloudProxy())
        connect(proxy, &KCloudSvrProxy::loginStatusChanged, this,
                &KVelkaCrossTerminalPanelMgr::onUserLoginStatusChange);
    else
        logWarning("KVelkaCrossTerminalPanelMgr : KCloudSvrProxy is nullptr");
}

KVelkaCrossTerminalPanelMgr::~KVelkaCrossTerminalPanelMgr() = default;

KVelkaCrossTerminalPanelMgr* KVelkaCrossTerminalPanelMgr::instance()
{
    // Guarded: it goes with the application, and a later application gets a new one.
    static QPointer<KVelkaCrossTerminalPanelMgr> manager;
    if (!manager)
        manager = new KVelkaCrossTerminalPanelMgr(QCoreApplication::instance());
    return manager;
}

bool KVelkaCrossTerminalPanelMgr::isEntranceVisible()
{
    // A static local is initialised once, so a setting changed while the process runs takes effect
    // after a restart. A missing key counts as visible.
    static const bool visible = [] {
        const bool stored = KVelkaWorkAreaSettings().value(QLatin1String(kEntranceVisibleKey), true).toBool();
        logInfo("isCrossTerminalAvailable : bEntranceVisibleInReg = %1", stored ? 1 : 0);
        return stored;
    }();
    return visible;
}

bool KVelkaCrossTerminalPanelMgr::isCrossTerminalAvailable()
{
    // The component switch is asked on each call, while the entrance setting is the value cached
    // by the first read.
    return plx::tovc::support(QLatin1String(kCrossTerminalSwitch)) && isEntranceVisible();
}

void KVelkaCrossTerminalPanelMgr::hideCrossTerminalPanel()
{
    if (m_panel)
        m_panel->close();
}

void KVelkaCrossTerminalPanelMgr::onHookeMouseMsg(int code, quintptr message, qintptr data)
{
    if (!m_panel) {
        logError("%1 : m_pCrossTerminalPanel is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    m_panel->onHookeMouseMsg(code, message, data);
}

void KVelkaCrossTerminalPanelMgr::refreshDevices(const QString& json)
{
    if (!m_panel) {
        logError("%1 : m_pCrossTerminalPanel is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    m_panel->refreshDevices(json);
}

void KVelkaCrossTerminalPanelMgr::refreshTags(const QString& json)
{
    if (!m_panel) {
        logError("%1 : m_pCrossTerminalPanel is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    m_panel->refreshTags(json);
}

KVelkaCrossTerminalPanel* KVelkaCrossTerminalPanelMgr::getCrossTerminalPanel() const
{
    return m_panel;
}

bool KVelkaCrossTerminalPanelMgr::isCrossTerminalPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

QString KVelkaCrossTerminalPanelMgr::getSource() const
{
    return m_source;
}

QVariantMap KVelkaCrossTerminalPanelMgr::getExtra() const
{
    return m_extra;
}

void KVelkaCrossTerminalPanelMgr::onNetworkStatusChanged()
{
}

void KVelkaCrossTerminalPanelMgr::onUserLoginStatusChange()
{
    KCloudSvrProxy* proxy = cloudProxy();
    if (!proxy) {
        logWarning("onUserLoginStatusChange : KCloudSvrProxy is nullptr");
        return;
    }
    if (!proxy->isLogined()) {
        // Sign-out announces a count of 0 first, then empties label sync, and returns so that
        // nothing is fetched without a login.
        emit sigDeviceTagsCountChanged(0);
        KWorkAreaLabelSync::instance()->clearDevices();
        KWorkAreaLabelSync::instance()->clearCloudStorage();
        return;
    }
    // Without a first-generation panel there is no page of it to fill, so a sign-in then fetches
    // nothing.
    if (m_panel && isCrossTerminalAvailable()) {
        KWorkAreaLabelSync::instance()->getSoftBussDeviceList();
        KWorkAreaLabelSync::instance()->getCloudStorage();
    }
}
