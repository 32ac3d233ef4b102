#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class ISyncSettingsController;
class KSyncSettingsGroupGuard;

/// The manager's only access to the frame's sync-settings store. It holds the "workarea" and "active" records of
/// the settings user and one residual record per key for the residual user, follows the signed-in account, and
/// announces changes of the settings by signals. The records belong to the store: the wrapper never closes one.
class KVelkaWorkAreaSettingsWrapper : public QObject
{
    Q_OBJECT
public:
    /// Follows the account service's sign-in signals when there is one.
    explicit KVelkaWorkAreaSettingsWrapper(const QString& residualUserId, QObject* parent = nullptr);
    ~KVelkaWorkAreaSettingsWrapper() override;

    void initActiveSetting();
    /// Opens "workarea", follows its changes by other writers and renews the group guard over it.
    void initWorkAreaSetting();
    /// Opened on first use.
    ISyncSettingsController* activeSettings();
    ISyncSettingsController* workAreaSettings();
    /// The group scope over the "workarea" record: in independent mode it holds that app type's group open.
    KSyncSettingsGroupGuard* groupGuard() const;

    /// The residual record of the settings user or of the residual user; an empty app id means the shared
    /// record. Null for an app id that may not name a record.
    ISyncSettingsController* getResidualSettings(bool useSettingsUser, const QString& appId);
    ISyncSettingsController* getResidualSettingsOfUser(const QString& userId, const QString& appId);
    /// Opens a residual record; answers its settings key, empty on failure.
    QString initResidualSetting(bool useSettingsUser, const QString& appId);
    /// Forgets a residual record; the store keeps it.
    void removeResidualSettings(bool useSettingsUser, const QString& appId);

    /// Follows the signed-in user with "workarea" and "active", then emits `settingsChanged()`.
    void changeSettingsUser();
    /// The store's callback for "workarea": code 0 means another writer changed it.
    bool onSettingsNotify(int code, int value);

    QString settingsUserId() const;
    QString residualUserId() const;
    void setResidualUserId(const QString& userId);

signals:
    void settingsAboutChange();
    void settingsChanged();
    void settingsVersionChanged();

public slots:
    /// Announces a change of the settings user. Nothing in the add-on calls it; it is there for callers by name.
    void onUserChanged();
    void onLoginStatusChanged();

private:
    QString userIdFor(bool useSettingsUser) const;
    QString initResidualSettingOfUser(const QString& userId, const QString& appId);
    void openWorkAreaSetting();

    ISyncSettingsController* m_workAreaSettings = nullptr;
    ISyncSettingsController* m_activeSettings = nullptr;
    std::unique_ptr<KSyncSettingsGroupGuard> m_groupGuard;
    QMap<QString, ISyncSettingsController*> m_residualSettings;
    QSet<ISyncSettingsController*> m_notifying;
    QString m_settingsUserId;
    QString m_residualUserId;
};
