#include "softbuscenter/host_attacher.h"

#include "manager/plugin_settings.h"

#include "uikit/remote_config.h"

#include <cmath>
#include <optional>

namespace {

constexpr qlonglong kBlinkConfigId = 42931;
constexpr qlonglong kBlinkConfigGroup = 60;
constexpr auto kBlinkType = "blinkType";
constexpr auto kBlinkCount = "blinkCount";
constexpr auto kBlinkHoldDuration = "blinkHoldDuration";
constexpr auto kBlinkAnimationDuration = "blinkAnimationDuration";
// In the order in which they are written.
constexpr const char* kBlinkKeys[] = {kBlinkType, kBlinkCount, kBlinkHoldDuration, kBlinkAnimationDuration};

/// The whole number under `key` of the blink record; nothing when the service, the record, its first child or the
/// key is missing, or the value is not a number within its tolerance of a whole one.
std::optional<int> readBlinkValue(const QString& key)
{
    const KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config)
        return std::nullopt;
    const auto record = config->getData(kBlinkConfigGroup, kBlinkConfigId);
    if (!record || record->childs.isEmpty() || !record->childs.first())
        return std::nullopt;
    const auto& values = record->childs.first()->values;
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return std::nullopt;
    const KRemoteConfigValue& value = *found;
    if (value.kind != KRemoteConfigValue::Number
        || !(std::abs(value.numberValue - std::trunc(value.numberValue)) < value.tolerance))
        return std::nullopt;
    return int(std::lround(value.numberValue));
}

} // namespace

void SoftbusCenterHostAttacher::onWatchRemoteNotify(qlonglong /*first*/, qlonglong second)
{
    if (second != kBlinkConfigId)
        return;
    int values[std::size(kBlinkKeys)] = {};
    for (size_t index = 0; index < std::size(kBlinkKeys); ++index)
        values[index] = readBlinkValue(QLatin1String(kBlinkKeys[index])).value_or(0);
    KVelkaWorkAreaSettings settings;
    for (size_t index = 0; index < std::size(kBlinkKeys); ++index)
        settings.setValue(QLatin1String(kBlinkKeys[index]), values[index]);
}

void SoftbusCenterHostAttacher::followRemoteConfig()
{
    KRemoteConfig* config = KRemoteConfig::getInstance();
    if (!config)
        return;
    // The settings are the blink values' only store: the remote values are copied there first, then read back.
    const auto copyAndRead = [this] {
        onWatchRemoteNotify(kBlinkConfigGroup, kBlinkConfigId);
        loadBlinkSettings();
    };
    if (config->hasInitFinished())
        copyAndRead();
    else
        connect(config, &KRemoteConfig::initFinished, this, copyAndRead);
}

void SoftbusCenterHostAttacher::loadBlinkSettings()
{
    const KVelkaWorkAreaSettings settings;
    m_blinkType = settings.value(kBlinkType, 0).toInt();
    m_blinkCount = settings.value(kBlinkCount, 0).toLongLong();
    m_blinkHoldDuration = settings.value(kBlinkHoldDuration, 0).toLongLong();
    m_blinkAnimationDuration = settings.value(kBlinkAnimationDuration, 0).toLongLong();
}
