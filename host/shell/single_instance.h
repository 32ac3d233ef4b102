#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

/// Keeps one shell per home. The first start holds the home's lock and listens on a local socket there; a later
/// start with the same home hands its command line to the first over that socket, and exits.
class KQorSingleInstance : public QObject
{
    Q_OBJECT
public:
    /// `home` exists.
    explicit KQorSingleInstance(const QString& home, QObject* parent = nullptr);
    ~KQorSingleInstance() override;

    /// True when no other process holds this home: this one then does, until it ends. Needs no application.
    bool claim();
    /// After `claim`: takes command lines from later starts. False, with the reason in `error`, when it cannot.
    bool listen(QString* error);
    /// When `claim` failed: hands `files`, the web addresses `pages` and the soft-bus action line (empty: none) to
    /// the process that holds the home and waits until that one has taken them. False, with the reason in `error`,
    /// when it does not answer in time.
    bool handOver(const QStringList& files, QString* error, const QStringList& pages = {},
                  const QString& softbusAction = {});

    /// The path of the socket; in the home unless that path would be too long for a socket.
    static QString socketPath(const QString& home);

signals:
    /// A later start handed over its command line. It has been dealt with when the signal returns.
    /// `softbusAction` is a "labelsync&..." line or empty.
    void commandLineReceived(const QStringList& files, const QStringList& pages, const QString& softbusAction);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    const QString m_home;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};
