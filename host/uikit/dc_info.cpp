#include "uikit/dc_info.h"

#include "cloud/wire/device_identity.h"
#include "runtime/line_file.h"
#include "uikit/core_application.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

plx::KLineFile& eventFile()
{
    static plx::KLineFile& file = plx::KLineFile::underHome("telemetry/events.log");
    return file;
}

template<typename Values>
void record(const QString& name, const Values& values, int category, int priority, double probability, bool immediate)
{
    if (probability < 1.0 && QRandomGenerator::global()->generateDouble() >= probability)
        return;
    QJsonObject fields;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        fields.insert(value.key(), value.value());
    const QJsonObject event{
        {"time", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
        {"name", name},
        {"category", category},
        {"priority", priority},
        {"values", fields},
    };
    eventFile().append(QJsonDocument(event).toJson(QJsonDocument::Compact));
    if (immediate)
        eventFile().flush();
}

} // namespace

KDcInfoC::KDcInfoC(QObject* parent)
    : QObject(parent)
{
}

KDcInfoC::~KDcInfoC() = default;

KDcInfoC* KDcInfoC::instance()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->getDcInfo() : nullptr;
}

void KDcInfoC::postGeneralEvent(const QString& name, const QHash<QString, QString>& values, int category, int priority,
                                double probability, bool immediate)
{
    record(name, values, category, priority, probability, immediate);
}

void KDcInfoC::postGeneralEvent(const QString& name, const QMap<QString, QString>& values, int category, int priority,
                                double probability, bool immediate)
{
    record(name, values, category, priority, probability, immediate);
}

QString KDcInfoCDetail::getHdid3()
{
    return KCloudDevice::id();
}
