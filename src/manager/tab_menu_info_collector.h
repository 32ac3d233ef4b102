#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class KVelkaMenu;
class QAction;

/// Turns what the user does in a tab context menu into telemetry.
class KVelkaWorkAreaTabMenuInfoCollectter : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaTabMenuInfoCollectter(QObject* parent = nullptr);

    void setCollectEnabled(bool enabled);
    /// Sent with every event.
    void setPostInfo(const QVariantMap& info);
    /// Follows this menu instead of the one before.
    void setTabMenu(KVelkaMenu* menu);

public slots:
    void onActionTriggered(QAction* action);
    void onCloseAllTab();
    void onCloseRightTab();
    void onCloseOtherTab();

private:
    QPointer<KVelkaMenu> m_tabMenu;
    bool m_collectEnabled = true;
    QVariantMap m_postInfo;
};
