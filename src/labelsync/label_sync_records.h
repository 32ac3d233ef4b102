#pragma once

#include "labelsync/file_label.h"

#include <QList>
#include <QMap>
#include <QString>

#include <string>

class QJsonObject;

/// One label of a document open on another device (a tag), or a relay request, which uses the same fields.
struct KLabelSyncTag
{
    QString appId;
    QString userId;
    QString deviceId;
    QString tagId;
    /// The frame's page-type name ("pageQor", ...).
    QString type;
    QString suffix;
    QString name;
    QString uuid;
    QString fileId;
    /// The label type in decimal: "1" local, "2" cloud, "3" web.
    QString ftype;
    QString deviceName;
    /// Where a relay request came from: "vireo_relay" for the start-up command line, else empty.
    QString source;
};

/// One device of the user, with the documents open on it.
struct KLabelSyncDevice
{
    QString appId;
    QString userId;
    QString deviceId;
    QString deviceName;
    QString deviceType;
    QString osType;
    /// Filled only from the device's own label pushes.
    QList<KLabelSyncTag> tags;
    /// 1 online, 2 offline, 3 gone; the page list is ordered by it.
    int status = 0;
    bool isLocal = false;
    int registerTime = 0;
    int lastModifiedTime = 0;
    /// Ability name to version; the relay reads "sync_file_tag".
    QMap<QString, int> abilities;
    QString roamingDeviceUuid;
};

/// A label message as it arrives from another device.
struct KFileLabelMessage
{
    QString app_id;
    QString user_id;
    /// The sending device.
    QString device_id;
    QString cmd;
    QString data;
};

/// The body of a "push_labels" message: the labels open on the sending device.
struct KPushLabelsMessage
{
    QString cmd;
    QList<KFileLabel> data;
};

// The readers fail on a missing or mistyped key and may leave the record partly written; callers drop it then.

/// "app_id", "user_id", "device_id", "data" and "cmd", all texts.
bool readFileLabelMessage(KFileLabelMessage& out, const QJsonObject& object);
/// "ftype" must be a number; "fid" and "uuid" are texts, empty when absent. Name and format are not touched.
bool readFileLabel(KFileLabel& out, const QJsonObject& object);
/// "cmd" a text and "data" an array; elements that are no whole label (with "fname" and "fformat") are dropped.
bool readPushLabels(KPushLabelsMessage& out, const QJsonObject& object);

/// The UTF-8 bytes of a text, for the argument maps of cloud-service calls; an embedded zero character stays in.
std::string qStringToStdString(const QString& text);
