/*
 * Answers questions about the product from fixed names, the build's version macro and configured
 * values.
 */
#include "runtime/product.h"

#include "runtime/config.h"

namespace plx::product {

QString organization()
{
    return QStringLiteral("Kvelka");
}

QString name()
{
    return QStringLiteral("Qor");
}

QString version()
{
    return QStringLiteral(KVELKA_VERSION);
}

bool getFuncSwitchState(const QString& name, const PLXRegInfo& info)
{
    return config::value("funcswitch/" + name, info.defaultState).toBool();
}

bool isDisableGlobalInfocollect(bool includeSwitch)
{
    if (config::value("product/disableGlobalInfoCollect", false).toBool())
        return true;
    // Reached only when the configuration leaves collection on; without `includeSwitch` the
    // component switch is not asked at all.
    return includeSwitch && !tovc::support("GlobalInfoCollect");
}

QString serverUrl(const QString& name)
{
    return tovc::value(name, "url");
}

} // namespace plx::product
