#pragma once

#include "softbus/protocol/device_records.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class KVelkaTab;
class LastestActivateSyncTagController;
class SoftbusCenterHostAttacher;
class QWidget;

/// The document most recently activated on one of the user's devices, as the devices tell each other.
struct SyncFileTag
{
    /// 1 a local file, 2 a cloud file, 3 a web document.
    double ftype = 0;
    /// The cloud file id; "local-" and the uuid for a local file without one.
    QString fid;
    /// The label uuid of the document's page.
    QString uuid;
    QString fname;
    /// "writer", "vek", "ppt", "pdf", "ofd", "web" or "unknown".
    QString fformat;
    /// Milliseconds since the epoch at which it became the latest.
    qint64 activateTime = 0;

    /// A tag counts only with a file id.
    bool isPresent() const { return !fid.isEmpty(); }
};

/// The latest tag with the device on which it was activated.
struct LastestActivateTagInfo
{
    QString appId;
    QString userId;
    QString deviceId;
    SyncFileTag tag;
};

/// The add-on's second face towards the frame, found as the plug-in instance object "__SoftBusCenterManager__":
/// attach widgets and popups for the tab bar, and the flags that say which panel the frame shows. Inside the add-on
/// it keeps the panel-version flag, relays the latest activated tag of the user's devices, keeps the devices known
/// to be online and opens the cloud service's transfer helper. GUI thread only; device-bus replies hop to it.
class SoftbusCenterManager : public QObject
{
    Q_OBJECT

public:
    using DeviceCallback = std::function<void(const QString& deviceId, const SoftBus::Protocol::DeviceInfo& device)>;

    /// Made on the first call as a child of the application.
    static SoftbusCenterManager* instance();
    ~SoftbusCenterManager() override;

    /// Set by `setFlags`: the first-generation panel shows its second version.
    bool isNewCrossPanel() const;
    /// Copies the latest tag into `info`; false, leaving it alone, when there is none.
    bool getLastestActivateTagInfo(LastestActivateTagInfo& info) const;
    bool isLastestTagActive(QWidget* widget) const;
    void onHookeMouseMsg(int code, quintptr message, qintptr data);
    /// A tab of a main window became active.
    void onTabChange(KVelkaTab* tab);
    /// Opens the latest tag here once its device is known; false when there is no tag.
    bool openLastestActivateTag();
    /// Opens the tag of `info` here once its device is known; nothing when the device bus does not know it.
    void openActivateTag(const LastestActivateTagInfo& info);
    /// Calls `callback` with the device of the tag: at once when it is known to be online, else once the device bus
    /// has answered, on this object's thread, with an empty record when it could not say.
    void findTagDevice(const LastestActivateTagInfo& info, DeviceCallback callback);
    void updateOnlineDeviceList(const QList<SoftBus::Protocol::DeviceInfo>& devices);
    QIcon getFileIcon(const QString& fileName, const QString& format, int ftype) const;
    void showTransferHelperDlg();

signals:
    void sigActivateSyncFileTagChange(QString tagJson);
    /// True when the newly active tab shows the start page.
    void sigTabChange(bool startPage);
    void sigCurrentOnlineDeviceListChange();

public:
    Q_INVOKABLE QWidget* getAttachWidget(QObject* host, int type);
    Q_INVOKABLE QObject* popup(int type, QWidget* anchor, QRect btnGeometry, const QString& source,
                               const QVariantMap& extra);
    /// "newCrossPanel" (bool): the panel version; a missing key is false. Each call overwrites the flag.
    Q_INVOKABLE void setFlags(const QVariantMap& flags);

private:
    explicit SoftbusCenterManager(QObject* parent);
    void onActivateSyncFileTagChange(const QString& tagJson);

    std::shared_ptr<LastestActivateSyncTagController> m_lastestTagController;
    std::shared_ptr<SoftbusCenterHostAttacher> m_hostAttacher;
    QMap<QString, SoftBus::Protocol::DeviceInfo> m_onlineDevices;
    bool m_newCrossPanel = false;
};
