#pragma once

#include "cloud/lumo_types.h"
#include "labelsync/label_sync_records.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

class KVelkaSubPage;
class QJsonArray;
struct KTransferDocInfo;

/// The label-sync engine, one per process: it knows the user's devices and the documents open on each of them
/// (their tags), hands them to whichever device page is showing, asks the devices for their labels while one is, and
/// opens here a document that another device shows. GUI thread only, except the device-bus callbacks, which only
/// post to it.
///
/// The members are spread over files by topic: label_sync_records.cpp (records and page text), label_sync.cpp
/// (life, broadcasts, devices), label_sync_tags.cpp (tags and label messages), label_sync_lookups.cpp (questions the
/// relay asks), label_sync_cloud.cpp (cloud storage and device rename); the relay's side is in relay_open.cpp,
/// relay_command_line.cpp and send_my_device.cpp.
class KWorkAreaLabelSync : public QObject
{
    Q_OBJECT

public:
    using LumoIpcResult = qor::lumo::LumoIpcResult;
    using GetStorageInfoResult = qor::lumo::GetStorageInfoResult;

    /// Made on first use, gone at process exit.
    static KWorkAreaLabelSync* instance();

    /// Joins the cloud service's broadcasts, the panel's badge and the document side's relay results.
    bool init();
    /// Leaves the broadcasts; the devices and the other state stay.
    bool uninit();

    // Devices (label_sync.cpp)

    /// Asks the device bus for the user's devices; the answer replaces the device map.
    bool getSoftBussDeviceList();
    bool getSoftBussDeviceListCallBack(const QString& replyText);
    bool getSoftBussDeviceInfoCallBack(const QString& replyText);
    bool getDevice(const QString& deviceId, KLabelSyncDevice* out) const;
    QMap<QString, KLabelSyncDevice> getDevices() const;
    /// Forgets every device, and with them the tag count. Tells nobody.
    void clearDevices();
    void clearCloudStorage();
    /// {"usedSize", "totalSize"}, as kept from the last storage reply.
    QString getCloudStorageJson() const;
    /// Pushes the device-and-tags text to the panel or the work-area popup, whichever shows.
    void notifyDevicesChanged(int dataType);

    // Records and the page text (label_sync_records.cpp)

    /// Fills `out` from the device bus's JSON of one device; false only for a null `out`.
    static bool parseDevice(const QJsonObject& object, KLabelSyncDevice* out);
    /// The devices of a device list by their ids, passing over entries that are no objects.
    static QMap<QString, KLabelSyncDevice> parseDevices(const QJsonArray& list);
    /// A device record marked local when it is this PC.
    static KLabelSyncDevice deviceFromJson(const QJsonObject& object);
    /// The object of a JSON text; an empty one, with a log line naming `context`, for anything else.
    static QJsonObject parseJsonText(const QString& text, const QString& context);
    /// A label's format word to the frame's page-type name and the file suffix.
    static void convertFileFormat(const QString& fformat, QString* type, QString* suffix);
    /// The device-and-tags text of the current devices. `dataType`: 1 the whole list, 2 a device's status changed,
    /// 3 a device's tags were replaced.
    QString getDeviceAndTagsJson(int dataType) const;
    static QString devicesToJson(const QList<KLabelSyncDevice>& devices, int dataType);
    static bool lessThanByStatus(const KLabelSyncDevice& a, const KLabelSyncDevice& b);

    // Tags and label messages (label_sync_tags.cpp)

    bool sendFileLabelOnlineMsg(const QString& appId, const QString& userId, const QString& deviceId,
                                const QString& data, QObject* receiver, const QString& replySlot,
                                bool checkOnlineDeviceCount);
    /// A device page opened: every device is asked for its labels.
    void sendPanelOpenStatus();
    /// The last device page closed: the devices stop pushing labels.
    void sendPanelCloseStatus();
    /// Asks one device for its labels while a device page shows; true when asked.
    bool getSoftbussDeviceTags(const QString& deviceId);
    bool pushSoftbussDeviceTags(const KFileLabelMessage& message);
    void notifyTagsChanged(int dataType);
    /// How many tags of all devices name that file, compared without regard to case.
    int getFileTagCount(const QString& fileId) const;

    // Questions the relay asks (label_sync_lookups.cpp)

    /// A document page of some window is taking over a document from another device.
    static bool isRelaying();
    static bool isLocalLabelSyncEnabled();
    /// The work area and item of the open document with that file id; either out may be null.
    static bool isFileOpened(const QString& fileId, QString* workAreaId, QString* itemId);
    static QString getSubPageUrl(KVelkaSubPage* subPage);
    /// The name without the markers of an encrypted or backup copy in its suffix.
    static QString getRelayFileName(const QString& name);
    /// A browser page for `url` in the current window.
    static bool openUrlPage(const QString& url);
    /// Replaces `out` only when the text reads.
    static bool parseTransferDocInfoText(KTransferDocInfo& out, const QString& json);

    // Cloud storage and device rename (label_sync_cloud.cpp)

    /// Sends the storage request; the answer object tells whether it went.
    QJsonObject getCloudStorage();
    /// Renames a device of the map at once and asks the cloud service to follow; true when asked.
    bool renameSoftbussDevice(const QString& deviceId, const QString& deviceName);

    // Relay of a document from another device (relay_open.cpp, relay_command_line.cpp)

    bool openSoftbussDeviceTag(const KLabelSyncDevice& device, const QString& uuid, const QString& fileId,
                               const QString& ftype, const QString& name, const QString& source);
    bool localDocRelayHandle(const KLabelSyncDevice& device, const KLabelSyncTag& request);
    bool onlineDocRelayHandle(const QString& fileId);
    bool openRelayDoc(const QString& openSource, const KLabelSyncTag& request);
    void showRalayDocFailedDlg();
    static void reportRelayFailed(const QString& ftype, const QString& code);
    static void reportRelayOpenDoc(const QString& ftype, const QString& code);
    /// A relay request of the start-up command line: relayed now when its device is known, else once the cloud
    /// service has listed the devices.
    void relaySoftbussDeviceTag(const KLabelSyncTag& request);

signals:
    void sigTotalTagsCountChanged(int total);
    void sigNotifyRenameResult(const QString& deviceId, bool success);
    void sigNotifyCloudStorageData(const QString& json);

public slots:
    bool onNotifyBroadcast(const QString& text);
    bool onFileLabelMessageNotice(const QString& text);
    bool onFileLabelDeviceStatus(const QString& text);
    bool onGetSoftbussDeviceTagsCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    bool onRenameSoftBussDeviceCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    bool onUpdateWorkAreaStatusCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onGetCloudStorageCallBack(bool ok, const QString& requestId, const GetStorageInfoResult& result);

    // The relay's slots (relay_open.cpp, relay_command_line.cpp, send_my_device.cpp) follow here.
    bool onQueryFilesTagsCallBack(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onGetSoftBussDeviceListFromRelayTag(bool ok, const QString& requestId, const LumoIpcResult& result);
    bool onFromSendMyDeviceMsg(const QString& value);
    void onFileLabelRelayResultNotice(const QString& infoJson);

private:
    KWorkAreaLabelSync();

    // The cross-terminal panel, the other page that shows the devices (label_sync_panel.cpp).
    static bool isCrossTerminalAvailable();
    static bool isCrossTerminalPanelVisible();
    static bool isCrossTerminalPanelCreated();
    static void refreshPanelDevices(const QString& json);
    static void refreshPanelTags(const QString& json);
    void connectPanelBadge();
    /// This PC's hardware id, taken once.
    const QString& localHardwareId();
    void restoreDeviceName(const QString& deviceId, const QString& oldName);

    QString m_usedSize;
    QString m_totalSize;
    QString m_localHardwareId;
    QMap<QString, KLabelSyncDevice> m_devices;
    /// The relay in progress; each relay that passes the early checks overwrites it.
    KLabelSyncTag m_relayRequest;
    /// Request id of a tag query to the whole request it was made for.
    QMap<QString, KLabelSyncTag> m_queryFilesTagsRequests;
    /// Request id of a rename to the device it renames, with the name it had.
    QMap<QString, QPair<QString, QString>> m_renameRequests;
    int m_tagCount = 0;
    /// Request id of a device-list call to the command-line relay that waits for it.
    QMap<QString, KLabelSyncTag> m_relayTagRequests;
};
