#include "uikit/zaduvor.h"

#include "runtime/config.h"

#include <QDir>

namespace zaduvor {

bool isSupported(quint64 bits)
{
    bool ok = false;
    // Written in decimal or, with "0x", in hexadecimal.
    const quint64 features = plx::config::value("host/features", 0).toString().toULongLong(&ok, 0);
    return ok && (features & bits) == bits;
}

QString toNativeSeparators(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace zaduvor
