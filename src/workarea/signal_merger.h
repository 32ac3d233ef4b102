#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

/// Turns a burst of requests into one action: the first `execute()` starts a single-shot timer, later calls while it
/// runs are folded into it, and `startAtion()` comes once, 500 ms after the first call. The timer never restarts, so
/// a steady stream of changes is still written twice a second.
class KVelkaSignalMerger : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{500};

    explicit KVelkaSignalMerger(QObject* parent = nullptr);

    bool isPending() const;
    /// Acts at once on a request that waits, as if its time had come; nothing when none waits.
    void flush();

signals:
    void startAtion();

public slots:
    void execute();
    void onTimeout();

private:
    QTimer m_timer;
};
