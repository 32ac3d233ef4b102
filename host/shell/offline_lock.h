#pragma once

#include <QObject>

#include <memory>

class KCloudSvrProxy;
class QLockFile;

/// Tells the add-on that the suite is offline: while the shell has no connection to the cloud service it holds the
/// lock file `<home>/run/qor-offline.lock`, which anyone can try to take to learn the state.
class KQorOfflineLock : public QObject
{
    Q_OBJECT

public:
    /// The lock file of the current home.
    static QString path();

    /// Holds the lock now unless `proxy` is connected, and follows it from then on.
    explicit KQorOfflineLock(KCloudSvrProxy* proxy);
    ~KQorOfflineLock() override;

    bool isHeld() const;

private:
    void hold(bool offline);

    std::unique_ptr<QLockFile> m_lock;
};
