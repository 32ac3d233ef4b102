#pragma once

#include "cloud/service/cloud_service.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

class KClientSession;

/// The labels of the documents open on each device, and the label messages between the devices of one user. A
/// device tells its labels with "updateFileLabelStatus"; a shell that asks with "get_labels" is sent the labels of
/// the user's other devices ("push_labels") at once and again after each change, until it says "stop_sync_label".
/// Every other message goes to the device it names (all the user's other devices when it names none) as the
/// broadcast "fileLabelMessageNotice", with the sender's ids as the service knows them.
class KLabelHub
{
public:
    /// Changes that arrive within this time reach a shell in one push.
    static constexpr std::chrono::milliseconds kPushDelay{50};

    struct Label
    {
        double type = 0;
        QString fileId;
        QString name;
        QString format;
    };

    explicit KLabelHub(KCloudService& service);

    /// The device signed in as `newUser` instead of `oldUser` (either empty: nobody). Signed in, it is asked for its
    /// labels again ("get_all_labels"); signed out or gone, its labels are dropped.
    void deviceUserChanged(const QString& deviceId, const QString& oldUser, const QString& newUser);
    /// A device of the user changed: its shells and those of `alsoDevice` hear it as "fileLabelDeviceStatus".
    void deviceChanged(const QString& userId, const QString& alsoDevice, const QJsonObject& entry);
    /// The device was sent the user's device list, whose reader drops the labels it knew: they are pushed again.
    void deviceListSent(const QString& deviceId);

private:
    qor::lumo::LumoIpcResult updateLabel(KClientSession& caller, const KLumoArguments& arguments);
    qor::lumo::LumoIpcResult sendMessage(KClientSession& caller, const KLumoArguments& arguments);
    qor::lumo::LumoIpcResult queryTags(KClientSession& caller, const KLumoArguments& arguments);

    /// Pushes the labels of every device of the user but the shell's own to `shell` soon.
    void pushAllSoon(KClientSession* shell);
    /// Pushes the device's labels soon to every shell that follows the labels of its user.
    void labelsChangedSoon(const QString& deviceId);
    void pushPending();
    /// The Base64 body of a "push_labels" of the device.
    QString pushText(const QString& deviceId) const;
    /// A label message as its receivers read it: the sender's ids, the command and the body.
    QJsonObject notice(const QString& userId, const QString& deviceId, const QString& cmd, const QString& data) const;

    KCloudService& m_service;
    QHash<QString, QMap<QString, Label>> m_labels;
    void follow(KClientSession* shell);
    void forget(KClientSession* shell);

    /// Shells that asked for labels and did not stop; a shell leaves when it goes.
    QSet<KClientSession*> m_followers;
    /// What is to be pushed: each shell with the devices whose labels it is sent.
    QHash<KClientSession*, QSet<QString>> m_pending;
    /// Also the context of the connections to the followers.
    QTimer m_pushTimer;
};
