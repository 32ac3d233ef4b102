#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace Json {
class Value;
}

/// One file or message that another device of the user sent to this PC.
struct KTransferDocInfo
{
    QString cmd;
    /// The cloud file id when the item is a cloud file.
    QString fid;
    QString fname;
    qint64 fsize = 0;
    /// For a file received as a local file, its path on this PC.
    QString body;
    quint64 nfid = 0;
    qint32 picwidth = 0;
    qint32 picheight = 0;
    QStringList selected_deviceid;
    qint32 type = 0;
    qint32 send_source = 0;
    /// The sender's time, seconds since the epoch.
    qint64 send_time = 0;
    QString trigger_method;
    QString scanFileId;
    // Set by the receiver.
    QString fromDeviceName;
    QString msgId;
    /// Seconds since the epoch when this PC handled the message.
    qint64 receiveTime = 0;
    /// How many items the message carried.
    qint32 fileCount = 0;
};

/// Reads the sent fields from JSON text; a failed read may leave `out` partly written.
bool parseTransferDocInfo(KTransferDocInfo& out, const std::string& json);
bool readTransferDocInfo(KTransferDocInfo& out, const Json::Value& object);
