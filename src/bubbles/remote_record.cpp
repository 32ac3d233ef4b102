#include "bubbles/remote_record.h"

#include "uikit/remote_config.h"
#include "workarea/log.h"

#include <cmath>
#include <optional>

namespace {

std::optional<qint32> wholeNumber(const KRemoteConfigValue& value)
{
    if (value.kind != KRemoteConfigValue::Number)
        return std::nullopt;
    if (!(std::abs(value.numberValue - std::trunc(value.numberValue)) < value.tolerance))
        return std::nullopt;
    // Halves away from zero, then the low 32 bits of the 64-bit result.
    return qint32(quint32(quint64(qint64(std::llround(value.numberValue)))));
}

} // namespace

void loadWhenRemoteConfigReady(KRemoteConfig& config, QObject* receiver, const QString& function,
                               const std::function<void()>& load)
{
    if (config.hasInitFinished()) {
        logInfo("%1 : remoteconfig has inited", function);
        load();
        return;
    }
    logInfo("%1 : wait for remoteconfig inited", function);
    config.addInitFinishedWatch(receiver, SLOT(onRemoteCfgInited()));
}

bool readRemoteRecord(qint64 id, const QList<KRemoteRecordKey>& keys, const QString& function, QList<QString>* taken)
{
    const KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config) {
        logInfo("%1 : KRemoteConfig is null", function);
        return false;
    }
    const std::shared_ptr<KRemoteConfigData> record = config->getData(id);
    if (!record) {
        logInfo("%1 : remoteConfigurationData is null", function);
        return false;
    }
    if (record->childs.isEmpty()) {
        logInfo("%1 : remoteValueMapChilds is empty", function);
        return false;
    }
    const std::shared_ptr<KRemoteConfigChild> child = record->childs.first();
    if (!child) {
        logInfo("%1 : cfgData is null", function);
        return false;
    }
    const QMap<QString, KRemoteConfigValue> values = child->values;
    if (values.isEmpty()) {
        logInfo("%1 : rootMap is empty", function);
        return false;
    }
    for (const KRemoteRecordKey& key : keys) {
        const auto found = values.constFind(QString::fromLatin1(key.key));
        if (found == values.constEnd())
            continue;
        if (key.flag && found->kind == KRemoteConfigValue::Boolean) {
            *key.flag = found->boolValue;
        } else if (const auto number = key.number ? wholeNumber(*found) : std::nullopt) {
            *key.number = *number;
        } else {
            continue;
        }
        if (taken)
            taken->append(QString::fromLatin1(key.key));
    }
    return true;
}
