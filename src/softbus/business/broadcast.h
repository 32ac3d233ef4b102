#pragma once

#include <QMap>
#include <QString>

namespace SoftBus::Business {

/// One broadcast text of the cloud service, "act=<action>&<key>=<value>&...", taken apart.
struct BroadcastParams
{
    QString actionName;            ///< the value of "act"; empty when the text has none
    QMap<QString, QString> params; ///< every other item
};

/// Values stand as they were sent: no decoding, no trimming. An item is split at its only "=", so a value that
/// holds "=" (padded Base64, say) survives only when the text carries the item "force=true": the items are then
/// split at their first "=" instead. Items that cannot be split are dropped; a later item overwrites an earlier one
/// of the same key.
void getBroadcastParams(const QString& text, BroadcastParams& out);

} // namespace SoftBus::Business
