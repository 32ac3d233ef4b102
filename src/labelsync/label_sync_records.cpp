#include "labelsync/label_sync_records.h"

#include "labelsync/label_sync_internal.h"
#include "labelsync/work_area_label_sync.h"
#include "manager/work_area_manager.h"
#include "workarea/log.h"

#include "uikit/dc_info.h"
#include "uikit/json_helper.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace {

constexpr auto kIdentifyInfo = "identify_info";
constexpr auto kAppId = "app_id";
constexpr auto kUserId = "user_id";
constexpr auto kDeviceId = "device_id";
constexpr auto kDeviceName = "device_name";
constexpr auto kStatus = "status";
constexpr auto kRegisterTime = "register_time";
constexpr auto kLastModifiedTime = "last_modified_time";
constexpr auto kRoamingDeviceUuid = "roaming_device_uuid";

bool readText(const QJsonObject& object, const char* key, QString& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

/// A whole number within 32 bits; anything else gives 0.
int readInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

using LabelSync::textOf;

bool isThisPc(const QString& deviceId)
{
    return deviceId.compare(KDcInfoCDetail::getHdid3(), Qt::CaseInsensitive) == 0;
}

struct FileFormat
{
    const char* word;
    const char* type;
    const char* suffix;
};

constexpr FileFormat kFileFormats[] = {
    {"writer", "pageQor", "qor"}, {"vek", "pageVek", "vek"}, {"ppt", "pageDax", "pptx"},
    {"pdf", "pagePdf", "pdf"},    {"ofd", "pageOfd", "ofd"}, {"web", "pageBrowser", "url"},
};

QJsonObject tagToJson(const KLabelSyncTag& tag)
{
    return {{"tagId", tag.tagId}, {"type", tag.type},     {"suffix", tag.suffix}, {"name", tag.name},
            {"uuid", tag.uuid},   {"fileId", tag.fileId}, {"ftype", tag.ftype}};
}

QJsonObject deviceToJson(const KLabelSyncDevice& device)
{
    QJsonObject object{{kAppId, device.appId},
                       {kUserId, device.userId},
                       {kDeviceId, device.deviceId},
                       {kDeviceName, device.deviceName},
                       {"device_type", device.deviceType},
                       {"os_type", device.osType},
                       {kStatus, device.status},
                       {"is_Local", device.isLocal}, // Peers spell it this way.
                       {kRegisterTime, device.registerTime},
                       {kLastModifiedTime, device.lastModifiedTime},
                       {kRoamingDeviceUuid, device.roamingDeviceUuid}};
    if (!device.isLocal && !isThisPc(device.deviceId)) {
        QJsonArray tags;
        for (const KLabelSyncTag& tag : device.tags)
            tags.append(tagToJson(tag));
        object.insert("Tags", tags);
    }
    return object;
}

} // namespace

bool readFileLabelMessage(KFileLabelMessage& out, const QJsonObject& object)
{
    return readText(object, kAppId, out.app_id) && readText(object, kUserId, out.user_id)
           && readText(object, kDeviceId, out.device_id) && readText(object, "data", out.data)
           && readText(object, "cmd", out.cmd);
}

bool readFileLabel(KFileLabel& out, const QJsonObject& object)
{
    const QJsonValue ftype = object.value(QLatin1String("ftype"));
    if (!ftype.isDouble())
        return false;
    out.type = ftype.toDouble();
    out.fileId = textOf(object, "fid");
    out.uuid = textOf(object, "uuid");
    return true;
}

bool readPushLabels(KPushLabelsMessage& out, const QJsonObject& object)
{
    if (!readText(object, "cmd", out.cmd))
        return false;
    const QJsonValue data = object.value(QLatin1String("data"));
    if (!data.isArray())
        return false;
    for (const QJsonValue element : data.toArray()) {
        const QJsonObject entry = element.toObject();
        KFileLabel label;
        if (readFileLabel(label, entry) && readText(entry, "fname", label.name)
            && readText(entry, "fformat", label.format))
            out.data.append(label);
    }
    return true;
}

std::string qStringToStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool KWorkAreaLabelSync::parseDevice(const QJsonObject& object, KLabelSyncDevice* out)
{
    if (!out)
        return false;
    out->status = readInt(object.value(QLatin1String(kStatus)));
    out->registerTime = readInt(object.value(QLatin1String(kRegisterTime)));
    out->lastModifiedTime = readInt(object.value(QLatin1String(kLastModifiedTime)));
    const QJsonObject identify = object.value(QLatin1String(kIdentifyInfo)).toObject();
    if (!identify.isEmpty()) {
        out->appId = textOf(identify, kAppId);
        out->userId = textOf(identify, kUserId);
        out->deviceId = textOf(identify, kDeviceId);
        out->deviceName = textOf(identify, kDeviceName);
    }
    const QJsonObject client = object.value(QLatin1String("client_info")).toObject();
    if (!client.isEmpty())
        out->deviceType = textOf(client, "type");
    const QJsonObject os = object.value(QLatin1String("os_info")).toObject();
    if (!os.isEmpty())
        out->osType = textOf(os, "type");
    for (const QJsonValue element : object.value(QLatin1String("ability_info")).toArray()) {
        if (element.isObject()) {
            const QJsonObject ability = element.toObject();
            out->abilities.insert(textOf(ability, "action"), readInt(ability.value(QLatin1String("version"))));
        }
    }
    const QString ext = textOf(object, "ext");
    if (!ext.isEmpty()) {
        const QJsonObject extension = JsonHelper::convertStringToQJson(ext);
        if (!extension.isEmpty())
            out->roamingDeviceUuid = textOf(extension, kRoamingDeviceUuid);
    }
    return true;
}

QMap<QString, KLabelSyncDevice> KWorkAreaLabelSync::parseDevices(const QJsonArray& list)
{
    QMap<QString, KLabelSyncDevice> devices;
    for (const QJsonValue& element : list) {
        const QJsonObject object = element.toObject();
        if (object.isEmpty())
            continue;
        KLabelSyncDevice device;
        parseDevice(object, &device);
        devices.insert(device.deviceId, device);
    }
    return devices;
}

KLabelSyncDevice KWorkAreaLabelSync::deviceFromJson(const QJsonObject& object)
{
    KLabelSyncDevice device;
    parseDevice(object, &device);
    device.isLocal = isThisPc(device.deviceId);
    return device;
}

QJsonObject KWorkAreaLabelSync::parseJsonText(const QString& text, const QString& context)
{
    return LabelSync::parseJsonText(text, context, kAddOnLog);
}

void KWorkAreaLabelSync::convertFileFormat(const QString& fformat, QString* type, QString* suffix)
{
    const auto found = std::find_if(std::begin(kFileFormats), std::end(kFileFormats), [&](const FileFormat& format) {
        return fformat.compare(QLatin1String(format.word), Qt::CaseInsensitive) == 0;
    });
    const bool known = found != std::end(kFileFormats);
    if (type)
        *type = known ? QString::fromLatin1(found->type) : QStringLiteral("invalidWidgetType");
    if (suffix)
        *suffix = known ? QString::fromLatin1(found->suffix) : QStringLiteral("invalidSuffix");
}

QString KWorkAreaLabelSync::getDeviceAndTagsJson(int dataType) const
{
    QList<KLabelSyncDevice> devices = m_devices.values();
    std::sort(devices.begin(), devices.end(), &KWorkAreaLabelSync::lessThanByStatus);
    return devicesToJson(devices, dataType);
}

QString KWorkAreaLabelSync::devicesToJson(const QList<KLabelSyncDevice>& devices, int dataType)
{
    // The popup lists this PC's own documents in its work areas already.
    const KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    const bool leaveOutLocal = manager && manager->isWorkAreaPopupVisible();
    QJsonArray data;
    for (const KLabelSyncDevice& device : devices) {
        if (!(device.isLocal && leaveOutLocal))
            data.append(deviceToJson(device));
    }
    return JsonHelper::convertQJsonToString(QJsonObject{{"callStatus", "ok"}, {"data", data}, {"dataType", dataType}});
}

bool KWorkAreaLabelSync::lessThanByStatus(const KLabelSyncDevice& a, const KLabelSyncDevice& b)
{
    return a.status < b.status;
}
