#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM and SIGINT into a signal of the event loop, so that the shell can quit through its normal close
/// path instead of ending in the middle of a save. One object per process.
class KQorTermination : public QObject
{
    Q_OBJECT
public:
    explicit KQorTermination(QObject* parent = nullptr);
    ~KQorTermination() override;

signals:
    /// Emitted in the event loop, once for each signal that arrived.
    void requested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};
