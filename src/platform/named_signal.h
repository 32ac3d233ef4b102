#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

/// A signal by name between the processes of one device. Each process that listens is told once for every `raise`
/// of another process while it listens; nothing is stored, so a raise reaches only those listening at that moment,
/// never a later listener. It lives in the device's runtime folder, one socket for each listener.
class KNamedSignal : public QObject
{
    Q_OBJECT

public:
    explicit KNamedSignal(const QString& name, QObject* parent = nullptr);
    ~KNamedSignal() override;

    /// Starts listening; false when the signal's folder or socket cannot be made.
    bool listen();
    void stopListening();
    bool isListening() const;

    /// Tells every other listener of this name. Listeners that are gone are cleared away.
    void raise() const;

signals:
    /// Another process raised the signal.
    void raised();

private:
    void onNewConnection();
    QString folder() const;

    QString m_name;
    QLocalServer* m_server = nullptr;
};
