#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class KVelkaDovraBubble;

/// The receiver of the cloud service's scan and print transfer pages, one per process. It shows a session in the
/// progress bubble (at most one across the user's processes), hands later page actions to it, and tells every
/// client through the cloud service when the bubble closes or the user cancels.
class KVelkaDovraBubbleMgr : public QObject
{
    Q_OBJECT

public:
    /// Made on the first call; lives until the process exits. Registers the add-on's icons.
    static KVelkaDovraBubbleMgr* instance();
    ~KVelkaDovraBubbleMgr() override;

    /// Follows the account's sign-ins and the cloud service's actions maps; called once by the work-area manager.
    void init();

    /// The bubble that takes page actions, or null.
    KVelkaDovraBubble* bubble() const { return liveBubble(); }

public slots:
    void slot_notifyActionsMapForDovra(const QMap<QString, QString>& actions);
    void slot_dovraPageNotify(const QJsonObject& pageNotify);
    void slot_cloudSvrDisconnect();
    void slot_loginStateChanged();

private:
    KVelkaDovraBubbleMgr();

    void handlePageAction(int pageType, const QJsonObject& pageInfo);
    void handlePageNotify(int pageType, const QJsonObject& pageNotify);
    void notifyPageDelete(const QJsonObject& pageInfo);
    KVelkaDovraBubble* liveBubble() const;

    QPointer<KVelkaDovraBubble> m_progressBubble;
};
