#pragma once

#include "labelsync/label_sync_records.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class KVelkaRelayBubble;
class KVelkaRelayHintWidget;
struct KFileLabel;

/// One document of the relay bubble, or the document that the first-use hint relays.
struct RelayFileInfo
{
    /// The document's device; filled only for the first-use hint.
    QString deviceId;
    /// The main window whose page showed the document.
    QString windowUuid;
    /// Milliseconds since the epoch at which the hand-over was recorded; 0 while only queried.
    qint64 time = 0;
    /// name, suffix (chooses the icon), uuid (the page's label uuid), fileId, tagId and, for the hint, ftype.
    KLabelSyncTag tag;
};

/// The documents of one device.
struct RelayDeviceInfo
{
    QString deviceId;
    /// Empty while only queried.
    QString deviceName;
    QList<RelayFileInfo> files;
};

/// Tells the user which documents of a window another device took over. Label sync hands it the other devices'
/// status queries and this PC's relay results; it keeps what each device asked about, moves a document to the
/// handed-over list once its hand-over went through, and shows one relay bubble per main window.
class KVelkaRelayBubbleMgr : public QObject
{
    Q_OBJECT

public:
    /// Made on the first call, as a child of the application object.
    static KVelkaRelayBubbleMgr* instance();
    ~KVelkaRelayBubbleMgr() override;

    /// A "get_file_status" message of another device: remembers the queried document open here.
    void cacheQueryFileStatus(const KFileLabelMessage& message);
    /// Records the document of `label` (by its uuid) as queried by `deviceId`.
    void fileStatusHandle(const QString& deviceId, const KFileLabel& label);
    /// A relay-result notice of document label sync ("close_file_respond", "upload_file_success").
    void relayFileResultHandle(const QString& infoJson);
    /// Shows the first-use hint for `info`; false while relay bubbles are switched off.
    bool showFirstRelayWidget(const RelayFileInfo& info);
    /// Forgets every queried and handed-over document of the window: its bubble has hidden.
    void removeWindowEntries(const QString& windowUuid);

    /// The devices of the window's handed-over documents, newest first, each with its documents newest first.
    QList<RelayDeviceInfo> relayInfosForWindow(const QString& windowUuid) const;
    /// The window's live bubble, or null.
    KVelkaRelayBubble* bubbleForWindow(const QString& windowUuid) const;

public slots:
    void onBubbleClose();

private:
    explicit KVelkaRelayBubbleMgr(QObject* parent);

    QString getDeviceName(const QString& deviceId) const;
    void addRelayedFile(const QString& deviceId, const RelayFileInfo& info);
    void popupRelayBubbleBefore(const QString& windowUuid, const QList<RelayDeviceInfo>& infos);
    void onDeviceListReply(const QString& json);
    void queryDeviceList();
    void removeBubble(const QString& windowUuid);
    void onBubbleDestroyed(const QObject* bubble, const QString& windowUuid);

    QMap<QString, KLabelSyncDevice> m_softBusDevices;
    QMap<QString, RelayDeviceInfo> m_queryStatusDeviceInfo;
    QMap<QString, RelayDeviceInfo> m_relayedDeviceInfo;
    // Held as objects: an entry is looked at while its bubble is being destroyed, when it is no bubble any more.
    QMap<QString, QPointer<QObject>> m_relayBubbles;
    QPointer<KVelkaRelayHintWidget> m_relayHintWidget;
};
