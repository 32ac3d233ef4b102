#include "frame/cross_terminal_panel_proxy.h"

#include "frame/application.h"
#include "frame/frame_log.h"
#include "runtime/config.h"
#include "uikit/plugin_manager.h"

#include <QWidget>

namespace {

constexpr auto kGroup = "crossTerminalPanel/";
constexpr auto kOpenTabManagerPanel = "openTabManagerPanelEnabled";
constexpr auto kResidualMMap = "residualMMapEnabled";
constexpr auto kResidualSaving = "residualSettingSaveEnabled";
constexpr auto kNewCrossPanel = "newCrossPanel";
constexpr auto kPanelManager = "__KVelkaCrossTerminalPanelManager__";
constexpr auto kSoftBusCenter = "__SoftBusCenterManager__";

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

bool KVelkaCrossTerminalPanelProxy::isNewCrossPanelEnabled() const
{
    return plx::config::value(key(kNewCrossPanel), true).toBool();
}

void KVelkaCrossTerminalPanelProxy::notifyPanelFlags() const
{
    QObject* center = KPluginManager::getPluginInstanceObject(QString::fromLatin1(kSoftBusCenter));
    if (!center)
        return;
    const QVariantMap flags{{QString::fromLatin1(kNewCrossPanel), isNewCrossPanelEnabled()}};
    if (!QMetaObject::invokeMethod(center, "setFlags", Q_ARG(QVariantMap, flags)))
        frame_log::warning(QStringLiteral("the soft-bus center takes no flags"));
}

bool KVelkaCrossTerminalPanelProxy::isCrossTerminalAvailable() const
{
    QObject* manager = KPluginManager::getPluginInstanceObject(QString::fromLatin1(kPanelManager));
    bool available = false;
    return manager && QMetaObject::invokeMethod(manager, "isCrossTerminalAvailable", Q_RETURN_ARG(bool, available))
           && available;
}

QObject* KVelkaCrossTerminalPanelProxy::popup(QWidget* button, const QRect& anchor, const QString& source,
                                              const QVariantMap& extra) const
{
    QObject* manager = KPluginManager::getPluginInstanceObject(QString::fromLatin1(kPanelManager));
    QObject* panel = nullptr;
    if (!manager
        || !QMetaObject::invokeMethod(manager, "popupCrossTerminalPanel", Q_RETURN_ARG(QObject*, panel),
                                      Q_ARG(QWidget*, button), Q_ARG(QRect, anchor), Q_ARG(QString, source),
                                      Q_ARG(QVariantMap, extra)))
        return nullptr;
    return panel;
}
