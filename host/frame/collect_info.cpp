#include "frame/collect_info.h"

#include "runtime/config.h"
#include "uikit/dc_info.h"

namespace {

constexpr auto kOpenSourceEvent = "doc_open_source";
constexpr auto kLegacyStartPageEvent = "startpage_show";
constexpr auto kLegacySwitch = "Legacy2DcInfoCollect";

void post(const QString& event, const QMap<QString, QString>& values)
{
    if (KDcInfoC* dcInfo = KDcInfoC::instance())
        dcInfo->postGeneralEvent(event, values);
}

QMap<QString, QString> asText(const QVariantMap& values)
{
    QMap<QString, QString> text;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.insert(it.key(), it.value().toString());
    return text;
}

} // namespace

void KVelkaOpenFileSourceInfoCollectMgr::sendDocOpenSourceInfo(const QString& pageTypeName, const QString& mode,
                                                               const QVariantMap& info)
{
    QMap<QString, QString> values = asText(info);
    values.insert(QStringLiteral("pageType"), pageTypeName);
    values.insert(QStringLiteral("mode"), mode);
    post(kOpenSourceEvent, values);
}

bool KVelkaCloudCollectInfoMgr::isLegacy2DcInfoCollectEnable()
{
    return plx::tovc::support(kLegacySwitch);
}

void KVelkaCloudCollectInfoMgr::sendStartPageCollectInfo(const QStringList& shown)
{
    post(kLegacyStartPageEvent, {{QStringLiteral("shown"), shown.join(QLatin1Char(','))}});
}

void KVelkaCloudCollectInfoMgr::sendStartPageCollectInfo(const QString& event, const QVariantMap& values)
{
    post(event, asText(values));
}
