#include "crossterminaljsapipanel/panel_js_answers.h"

#include "uikit/web_view_js_api_handler.h"
#include "uikit/web_view_js_context.h"

#include <QJsonDocument>

namespace KCrossTerminalJsAnswer {

QVariantMap args(const KxWebViewJSContext& context)
{
    return KxWebViewJSApiHandler::parseContextArgs(context, true);
}

void setSuccess(KxWebViewJSContext& context, bool success)
{
    setObjectText(context, {{QStringLiteral("isSuccess"), success}});
}

void setObjectText(KxWebViewJSContext& context, const QJsonObject& object)
{
    context.result()["result"] = QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

void setAvailable(KxWebViewJSContext& context, bool available)
{
    setObjectText(context, {{QStringLiteral("available"), available}});
}

} // namespace KCrossTerminalJsAnswer
