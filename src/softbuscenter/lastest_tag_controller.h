#pragma once

#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "labelsync/file_label.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class KVelkaSubPage;
class KVelkaTab;

/// Tells the user's other online devices which document was activated last here, and holds the one activated last
/// on another device. A page activation makes its label the current tag; a second later, unless another page took
/// over in between, the tag goes to the other devices as a "sync_file_tag" message. The next document, and quitting,
/// withdraw a tag that went out. GUI thread only; device-bus replies hop to it.
class LastestActivateSyncTagController : public QObject
{
    Q_OBJECT

public:
    /// Follows the pages' labels and activations, the application's quit and the signed-in account.
    explicit LastestActivateSyncTagController(QObject* parent = nullptr);
    ~LastestActivateSyncTagController() override;

    /// A tab of a main window became active.
    void onTabChange(KVelkaTab* tab);
    /// Copies the latest tag of another device into `info`; false, leaving it alone, when there is none.
    bool getLastestActivateTagInfo(LastestActivateTagInfo& info) const;

    void updateCurrentTag(KVelkaSubPage* page);
    void fillTagFromPage(KVelkaSubPage* page, SyncFileTag& tag);

    void sendPushLastActivateLabel();
    void sendCloseLastActivateLabel(const QString& fid);
    void sendGetActivateLabel();
    /// Sends `text` to `devices`, or, for none, to the other devices that the device bus lists as online.
    void sendToOnlineDevices(const QList<SoftBus::Protocol::DeviceInfo>& devices, const QString& text);
    void queryOnlineDevices(std::function<void(const QList<SoftBus::Protocol::DeviceInfo>&)> callback);
    void sendMessage(const QList<SoftBus::Protocol::DeviceInfo>& devices, const QString& text);

signals:
    void sigActivateSyncFileTagChange(QString tagJson);

public slots:
    void onSendLabelSyncTimeup();
    void onSyncFileInfoUpdate(const KFileLabel& label);
    void onAddSubPage(KVelkaSubPage* page);
    void onRemoveSubPage(KVelkaSubPage* page);
    void onSubPageActivate();
    void onAppAboutQuit();
    void onLoginStateChange();
    void onLumoLoginStateChanged(const QString& state);

private:
    void restartSendTimer();

    QTimer m_sendTimer;
    SyncFileTag m_currentTag;
    bool m_pushed = false;
    QPointer<KVelkaTab> m_currentTab;
    LastestActivateTagInfo m_lastestTag;
};
