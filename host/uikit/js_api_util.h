#pragma once

#include "uikit/js_json_value.h"

#include <QJsonObject>
#include <QVariantMap>

/// Conversions between the script core's values and Qt's, for extension objects' methods.
namespace KJSApiUtil {

/// The named values of the JSON object that `value` holds (as type 9 or 13), nested objects and lists included;
/// empty for any other value.
QVariantMap convertJSVariantToQVariantMap(const KJSVariant& value);
/// The object as compact JSON text.
QString convertQJsonObjectToJsonString(const QJsonObject& object);

/// The answer of a method: the JSON object when there is one, otherwise the text. `code` -1 is an answer without
/// an error code; any other code is answered as that error.
void setRetVal(KJSVariant& result, qint32 code, const QString& text, IJSONValue* json = nullptr);

} // namespace KJSApiUtil
