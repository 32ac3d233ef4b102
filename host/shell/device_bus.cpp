#include "shell/device_bus.h"

#include "runtime/config.h"
#include "runtime/dirs.h"

#include <QFile>

#include <dlfcn.h>

namespace {

constexpr auto kSwitch = "MirtalHub";
constexpr auto kLibrary = "libmirtalhub.so";

} // namespace

bool loadDeviceBusWhenSwitchedOn()
{
    if (!plx::tovc::support(QLatin1String(kSwitch)))
        return true;
    // Never closed: the add-on finds the library by its name for the life of the process.
    if (dlopen(QFile::encodeName(plx::dirs::frameworks(QLatin1String(kLibrary))).constData(), RTLD_NOW | RTLD_GLOBAL))
        return true;
    qWarning("Cannot load the device bus: %s", dlerror());
    return false;
}
