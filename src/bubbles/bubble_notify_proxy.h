#pragma once

#include <QObject>
#include <QPointer>

class KNamedSignal;

/// Tells the other processes of this device that the user closed their transfer-file bubble, and hears it from
/// them while a bubble shows here.
class KBubbleNotifyProxy : public QObject
{
    Q_OBJECT

public:
    explicit KBubbleNotifyProxy(QObject* parent);
    ~KBubbleNotifyProxy() override;

    void startWatch();
    /// Stops hearing the others at once.
    void stopWatch();
    bool isWatching() const { return m_watching; }
    /// Closes the bubbles of the other processes that watch now.
    void notifyOthers();

signals:
    void sigCloseNotify();

public slots:
    void onCloseActived();

private:
    QPointer<KNamedSignal> m_notifier;
    bool m_watching = false;
};
