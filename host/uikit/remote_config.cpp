#include "uikit/remote_config.h"

#include "runtime/config.h"
#include "uikit/core_application.h"
#include "uikit/logger.h"

#include <QSettings>
#include <QTimer>

#include <utility>

namespace {

constexpr auto kSection = "remoteConfig";
constexpr auto kReadyDelay = "remoteConfig/readyDelayMSec";
constexpr auto kLog = L"remoteconfig";

KRemoteConfigValue valueOf(const QVariant& stored)
{
    KRemoteConfigValue value;
    const QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value.kind = KRemoteConfigValue::Boolean;
        value.boolValue = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return value;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    value.kind = KRemoteConfigValue::Number;
    value.numberValue = ok ? number : 0;
    return value;
}

/// The records of the configuration file's section, by id; groups whose name is not a number are not records.
QMap<qint64, std::shared_ptr<KRemoteConfigData>> readRecords()
{
    QSettings file(plx::config::filePath(), QSettings::IniFormat);
    file.beginGroup(QLatin1String(kSection));
    QMap<qint64, std::shared_ptr<KRemoteConfigData>> records;
    for (const QString& group : file.childGroups()) {
        bool ok = false;
        const qint64 id = group.toLongLong(&ok);
        if (!ok)
            continue;
        auto child = std::make_shared<KRemoteConfigChild>();
        file.beginGroup(group);
        for (const QString& key : file.childKeys())
            child->values.insert(key, valueOf(file.value(key)));
        file.endGroup();
        auto record = std::make_shared<KRemoteConfigData>();
        record->id = id;
        record->childs.append(child);
        records.insert(id, record);
    }
    return records;
}

/// "1onRemoteCfgInited()" or "onRemoteCfgInited()" to "onRemoteCfgInited".
QByteArray methodName(const char* slot)
{
    QByteArray name(slot ? slot : "");
    if (!name.isEmpty() && name.front() >= '0' && name.front() <= '9')
        name.remove(0, 1);
    if (const int bracket = name.indexOf('('); bracket >= 0)
        name.truncate(bracket);
    return name;
}

} // namespace

KRemoteConfig::KRemoteConfig(QObject* parent)
    : QObject(parent)
{
    const int delay = qMax(0, plx::config::value(QLatin1String(kReadyDelay), 0).toInt());
    QTimer::singleShot(delay, this, &KRemoteConfig::finishInit);
}

KRemoteConfig::~KRemoteConfig() = default;

KRemoteConfig* KRemoteConfig::getInstance()
{
    auto* application = KCoreApplication::instance();
    return application ? application->getRemoteConfig() : nullptr;
}

bool KRemoteConfig::hasInitFinished() const
{
    return m_initFinished;
}

void KRemoteConfig::addInitFinishedWatch(QObject* receiver, const char* slot)
{
    const QByteArray method = methodName(slot);
    if (!receiver || method.isEmpty())
        return;
    if (m_initFinished) {
        QMetaObject::invokeMethod(receiver, method.constData(), Qt::QueuedConnection);
        return;
    }
    m_watches.append({receiver, method});
}

std::shared_ptr<KRemoteConfigData> KRemoteConfig::getData(qint64 id) const
{
    return m_initFinished ? m_records.value(id) : nullptr;
}

std::shared_ptr<KRemoteConfigData> KRemoteConfig::getData(qint64 /*group*/, qint64 id) const
{
    return getData(id);
}

void KRemoteConfig::finishInit()
{
    m_records = readRecords();
    m_initFinished = true;
    KxLoggerLite::writeInfo(
        kLog, QStringLiteral("remote configuration ready, %1 records").arg(m_records.size()).toStdWString());
    const QList<Watch> watches = std::exchange(m_watches, {});
    for (const Watch& watch : watches) {
        if (watch.receiver && !QMetaObject::invokeMethod(watch.receiver, watch.method.constData()))
            KxLoggerLite::writeWarning(kLog, QStringLiteral("no slot %1 of %2 to tell")
                                                 .arg(QString::fromLatin1(watch.method),
                                                      QString::fromLatin1(watch.receiver->metaObject()->className()))
                                                 .toStdWString());
    }
    emit initFinished();
}
