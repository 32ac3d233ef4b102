#pragma once

#include "uikit/js_core.h"

#include <QVariantMap>

/// How the integrated panel's page calls read their arguments and answer: the status, the error text and the
/// result, in one place for every call of the handle.
namespace KPanelPageCall {

inline constexpr qint32 kSucceeded = 0;
inline constexpr qint32 kFailed = 1;

/// The named values of the first argument; empty when the page passed none or no object.
QVariantMap argumentMap(KJSArguments arguments);
/// A failure with its reason for the page; the result stays as it was.
qint32 fail(KJSVariant& error, const QString& reason);
/// A success that answers nothing.
qint32 succeed(KJSVariant& result);
/// A success that answers `json` as the text of the key "result".
qint32 succeedWithJson(KJSVariant& result, const QString& json);

} // namespace KPanelPageCall
