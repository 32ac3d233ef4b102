#include "platform/bios.h"

#include <QFile>

namespace {

constexpr auto kFirmwareFolder = "/sys/class/dmi/id";
constexpr auto kFirmwareFolderVariable = "KVELKA_DMI_DIR";
constexpr auto kMakerFile = "sys_vendor";
// The value is a short line; anything longer is not a maker's name.
constexpr qint64 kMaxLength = 256;

} // namespace

QString biosManufacturer()
{
    const QString folder = qEnvironmentVariableIsSet(kFirmwareFolderVariable)
                               ? qEnvironmentVariable(kFirmwareFolderVariable)
                               : QString::fromLatin1(kFirmwareFolder);
    QFile file(folder + '/' + kMakerFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(kMaxLength)).trimmed();
}
