#include "frame/cross_terminal_panel_proxy.h"

#include "frame/application.h"
#include "runtime/config.h"

namespace {

constexpr auto kGroup = "crossTerminalPanel/";
constexpr auto kOpenTabManagerPanel = "openTabManagerPanelEnabled";
constexpr auto kResidualMMap = "residualMMapEnabled";
constexpr auto kResidualSaving = "residualSettingSaveEnabled";

QString key(const QString& name)
{
    return QString::fromLatin1(kGroup) + name;
}

} // namespace

KVelkaCrossTerminalPanelProxy::KVelkaCrossTerminalPanelProxy(QObject* parent)
    : QObject(parent)
{
}

KVelkaCrossTerminalPanelProxy::~KVelkaCrossTerminalPanelProxy() = default;

KVelkaCrossTerminalPanelProxy* KVelkaCrossTerminalPanelProxy::instance()
{
    auto* app = KVelkaApplication::instance();
    return app ? app->crossTerminalPanelProxy() : nullptr;
}

void KVelkaCrossTerminalPanelProxy::configure(bool openTabManagerPanel, bool residualSaving)
{
    plx::config::setValue(key(kOpenTabManagerPanel), openTabManagerPanel);
    plx::config::setValue(key(kResidualSaving), residualSaving);
}

bool KVelkaCrossTerminalPanelProxy::isOpenTabManagerPanelEnabled() const
{
    return plx::config::value(key(kOpenTabManagerPanel), false).toBool();
}

bool KVelkaCrossTerminalPanelProxy::isResidualMMapEnabled() const
{
    return plx::config::value(key(kResidualMMap), false).toBool();
}

QVariant KVelkaCrossTerminalPanelProxy::getCrossTerminalPanelConfigValue(const QString& name,
                                                                         const QVariant& defaultValue) const
{
    return plx::config::value(key(name), defaultValue);
}
