#pragma once

#include <QJsonObject>
#include <QVariantMap>

class KxWebViewJSContext;

/// How the methods of "crossterminal.common" read their arguments and answer.
namespace KCrossTerminalJsAnswer {

/// The call's arguments; a missing key reads as an empty text, false or 0.
QVariantMap args(const KxWebViewJSContext& context);
/// "result" = the text {"isSuccess":true} or {"isSuccess":false}.
void setSuccess(KxWebViewJSContext& context, bool success);
/// "result" = the compact text of `object`.
void setObjectText(KxWebViewJSContext& context, const QJsonObject& object);
/// "result" = the text {"available":true} or {"available":false}.
void setAvailable(KxWebViewJSContext& context, bool available);

} // namespace KCrossTerminalJsAnswer
