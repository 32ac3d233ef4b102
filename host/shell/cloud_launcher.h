#pragma once

#include <QObject>
#include <QString>

class KCloudSvrProxy;

/// Keeps the cloud service of this shell's folder running: starts qor-cloud when nothing answers there, at the
/// start and whenever the connection is lost. A service that is already running is used as it is; two starts at
/// once leave one service, since each holds the folder's lock.
class KQorCloudLauncher : public QObject
{
    Q_OBJECT

public:
    /// `program` is the qor-cloud to start.
    KQorCloudLauncher(QString folder, QString program, QObject* parent = nullptr);

    /// Starts the service unless it answers, and waits until it does, for a few seconds at most. False, with the
    /// reason in `error`, when it still does not answer.
    bool ensureRunning(QString* error);
    /// From now on starts the service again when `proxy` loses it, or is asked to start it, and it does not answer.
    /// The loss and the return are logged.
    void follow(KCloudSvrProxy* proxy);

private:
    bool answers() const;
    bool start(QString* error) const;

    QString m_folder;
    QString m_program;
    /// The connection was lost and has not come back yet.
    bool m_lost = false;
};
