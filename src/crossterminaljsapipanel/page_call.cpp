#include "crossterminaljsapipanel/page_call.h"

#include "uikit/js_api_util.h"
#include "uikit/js_json_object.h"

namespace {

constexpr qint32 kNoErrorCode = -1;
constexpr auto kResultKey = "result";

} // namespace

QVariantMap KPanelPageCall::argumentMap(KJSArguments arguments)
{
    if (arguments.empty())
        return {};
    return KJSApiUtil::convertJSVariantToQVariantMap(arguments.front());
}

qint32 KPanelPageCall::fail(KJSVariant& error, const QString& reason)
{
    error.assignString(reason);
    return kFailed;
}

qint32 KPanelPageCall::succeed(KJSVariant& result)
{
    KJSApiUtil::setRetVal(result, kNoErrorCode, QString());
    return kSucceeded;
}

qint32 KPanelPageCall::succeedWithJson(KJSVariant& result, const QString& json)
{
    // The answer holds its own reference; ours goes with the pointer.
    const auto value = KJSPtr<KJSJsonObject>::adopt(new KJSJsonObject);
    value->setString(QString::fromLatin1(kResultKey), json);
    KJSApiUtil::setRetVal(result, kNoErrorCode, QString(), value.get());
    return kSucceeded;
}
