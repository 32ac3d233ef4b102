#include "workarea/record_keys.h"
#include "workarea/work_area_helper.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>

QString KVelkaWorkAreaHelper::newResidualId()
{
    static std::atomic<quint32> counter{0};
    const auto seconds = static_cast<quint32>(QDateTime::currentSecsSinceEpoch());
    return QString::number(seconds) + QString::number(++counter);
}

bool KVelkaWorkAreaHelper::isDecimalId(const QString& text)
{
    bool fits = false;
    text.toULongLong(&fits);
    return fits && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool KVelkaWorkAreaHelper::isValidResidualCfgId(const QString& id)
{
    return id.isEmpty() || id.compare(QLatin1String(RecordAppId::kResidual), Qt::CaseInsensitive) == 0
           || isDecimalId(id);
}

QString KVelkaWorkAreaHelper::boolToString(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool KVelkaWorkAreaHelper::stringToBool(const QString& text)
{
    return text == QLatin1String("1");
}
