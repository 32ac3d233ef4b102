/*
 * Reads ids out of a recover item's extendMap; a missing key gives an empty string.
 */
#include "frame/work_area_records.h"

namespace {

constexpr auto kFileId = "fileId";
constexpr auto kRecoverFileId = "recoverFileId";
constexpr auto kRelativeWorkAreaId = "relativeWorkAreaId";

} // namespace

QString KVelkaWorkAreaRecoverItem::fileId() const
{
    const QString id = extendMap.value(kFileId).toString();
    // An empty first value counts as missing, so the second key is tried then too.
    return id.isEmpty() ? extendMap.value(kRecoverFileId).toString() : id;
}

QString KVelkaWorkAreaRecoverItem::relativeWorkAreaId() const
{
    return extendMap.value(kRelativeWorkAreaId).toString();
}
