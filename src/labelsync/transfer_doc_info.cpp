#include "labelsync/transfer_doc_info.h"
#include "labelsync/work_area_label_sync.h"

#include "softbus/protocol/wire_codec.h"

#include <json/value.h>

bool readTransferDocInfo(KTransferDocInfo& out, const Json::Value& object)
{
    using SoftBus::Protocol::getValues;
    constexpr bool required = true;
    constexpr bool optional = false;
    return getValues(object, out.cmd, "cmd", required, out.type, "type", required, out.fid, "fid", optional, out.fname,
                     "fname", optional, out.fsize, "fsize", optional, out.body, "body", optional, out.nfid, "nfid",
                     optional, out.picwidth, "picwidth", optional, out.picheight, "picheight", optional,
                     out.selected_deviceid, "selected_deviceid", optional, out.send_source, "send_source", optional,
                     out.send_time, "send_time", optional, out.trigger_method, "trigger_method", optional,
                     out.scanFileId, "scanFileId", optional);
}

bool parseTransferDocInfo(KTransferDocInfo& out, const std::string& json)
{
    return SoftBus::Protocol::readJsonText(json,
                                           [&out](const Json::Value& root) { return readTransferDocInfo(out, root); });
}

bool KWorkAreaLabelSync::parseTransferDocInfoText(KTransferDocInfo& out, const QString& json)
{
    KTransferDocInfo read;
    if (!parseTransferDocInfo(read, json.toStdString()))
        return false;
    out = read;
    return true;
}
