#include "workarea/panel_config.h"

#include "workarea/record_keys.h"

#include "frame/cross_terminal_panel_proxy.h"
#include "runtime/config.h"

namespace {

constexpr auto kMMapFileSizeKey = "zivedarez/plugins/kvelkaworkarea/maxMMapFileSize";
constexpr int kDefaultMMapFileSize = 2 * 1024 * 1024;

// Every value of the panel configuration is off while the open-tab-manager panel is off.
KVelkaCrossTerminalPanelProxy* enabledPanel()
{
    KVelkaCrossTerminalPanelProxy* proxy = KVelkaCrossTerminalPanelProxy::instance();
    return proxy && proxy->isOpenTabManagerPanelEnabled() ? proxy : nullptr;
}

QVariant panelValue(const char* key, const QVariant& defaultValue)
{
    KVelkaCrossTerminalPanelProxy* proxy = enabledPanel();
    return proxy ? proxy->getCrossTerminalPanelConfigValue(key, defaultValue) : QVariant();
}

} // namespace

bool KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled()
{
    return enabledPanel() != nullptr;
}

bool KCrossTerminalPanelConfig::isResidualSettingSaveEnabled()
{
    return panelValue("residualSettingSaveEnabled", false).toBool();
}

int KCrossTerminalPanelConfig::maxResidualDateTimeRange()
{
    return panelValue("maxResidualDateTimeRange", 30).toInt();
}

int KCrossTerminalPanelConfig::maxResidualVisibilityNum()
{
    return panelValue("maxResidualVisibilityNum", 20).toInt();
}

int KCrossTerminalPanelConfig::maxWindowResidualVisibilityNum()
{
    return panelValue("maxWindowResidualVisibilityNum", 50).toInt();
}

bool KCrossTerminalPanelConfig::isNewJsonParamFormat()
{
    return panelValue("newJsonParamFormat", true).toBool();
}

bool KCrossTerminalPanelConfig::isResidualMMapEnabled()
{
    KVelkaCrossTerminalPanelProxy* proxy = enabledPanel();
    return proxy && proxy->isResidualMMapEnabled();
}

int KCrossTerminalPanelConfig::maxMMapFileSize()
{
    static const int size = plx::zfc::flushRead(kMMapFileSizeKey, kDefaultMMapFileSize).toInt();
    return size;
}

QString KCrossTerminalPanelConfig::residualAppId()
{
    return QString::fromLatin1(RecordAppId::kResidual);
}
