#include "workarea/panel_config.h"

#include "crossterminaljsapipanel/panel.h"
#include "frame/cross_terminal_panel_proxy.h"
#include "runtime/config.h"
#include "workarea/record_keys.h"

namespace {

constexpr auto kResidualSettingSaveEnabled = "residualSettingSaveEnabled";
constexpr auto kMaxResidualDateTimeRange = "maxResidualDateTimeRange";
constexpr auto kMaxResidualVisibilityNum = "maxResidualVisibilityNum";
constexpr auto kMaxWindowResidualVisibilityNum = "maxWindowResidualVisibilityNum";
constexpr auto kNewJsonParamFormat = "newJsonParamFormat";

constexpr int kDefaultMaxResidualDays = 30;
constexpr int kDefaultMaxResidualVisible = 20;
constexpr int kDefaultMaxWindowResidualVisible = 50;

constexpr auto kMMapFileSizeKey = "zivedarez/plugins/kvelkaworkarea/maxMMapFileSize";
constexpr int kDefaultMMapFileSize = 2 * 1024 * 1024;

/// The frame's panel proxy while its open-tab-manager panel is on; null otherwise.
KVelkaCrossTerminalPanelProxy* enabledPanelProxy()
{
    auto* proxy = KVelkaCrossTerminalPanelProxy::instance();
    return proxy && proxy->isOpenTabManagerPanelEnabled() ? proxy : nullptr;
}

/// A value of the panel configuration, or the gate's answer (an empty variant: false, 0) while the panel is off.
QVariant panelValue(const char* key, const QVariant& defaultValue = {})
{
    auto* proxy = enabledPanelProxy();
    return proxy ? proxy->getCrossTerminalPanelConfigValue(QString::fromLatin1(key), defaultValue) : QVariant();
}

} // namespace

bool KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled()
{
    return enabledPanelProxy() != nullptr;
}

bool KCrossTerminalPanelConfig::isResidualSettingSaveEnabled()
{
    return panelValue(kResidualSettingSaveEnabled).toBool();
}

int KCrossTerminalPanelConfig::maxResidualDateTimeRange()
{
    return panelValue(kMaxResidualDateTimeRange, kDefaultMaxResidualDays).toInt();
}

int KCrossTerminalPanelConfig::maxResidualVisibilityNum()
{
    return panelValue(kMaxResidualVisibilityNum, kDefaultMaxResidualVisible).toInt();
}

int KCrossTerminalPanelConfig::maxWindowResidualVisibilityNum()
{
    return panelValue(kMaxWindowResidualVisibilityNum, kDefaultMaxWindowResidualVisible).toInt();
}

bool KCrossTerminalPanelConfig::isNewJsonParamFormat()
{
    return panelValue(kNewJsonParamFormat, true).toBool();
}

bool KCrossTerminalPanelConfig::isResidualMMapEnabled()
{
    auto* proxy = enabledPanelProxy();
    return proxy && proxy->isResidualMMapEnabled();
}

int KCrossTerminalPanelConfig::maxMMapFileSize()
{
    // Read once: the size of a record already mapped cannot change under it.
    static const int size = plx::zfc::flushRead(QString::fromLatin1(kMMapFileSizeKey), kDefaultMMapFileSize).toInt();
    return size;
}

QString KCrossTerminalPanelConfig::residualAppId()
{
    return QString::fromLatin1(RecordAppId::kResidual);
}

KVelkaCrossTerminalPanel* KCrossTerminalPanelConfig::findCrossTerminalPanel(QObject* object)
{
    for (; object; object = object->parent()) {
        if (auto* panel = qobject_cast<KVelkaCrossTerminalPanel*>(object))
            return panel;
    }
    return nullptr;
}
