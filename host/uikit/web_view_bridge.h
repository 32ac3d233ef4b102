#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>

class KxJSApiEventHandler;
class KxWebViewAsynJSObject;
class KxWebViewJSContext;

/// What a page's web channel carries for one page object: calls come in through `call`, and answers and events go
/// out through the signals, to the bridge script. Nothing else of the page object is within the page's reach.
class KxWebViewBridge : public QObject
{
    Q_OBJECT

public:
    KxWebViewBridge(KxWebViewAsynJSObject* pageObject, QObject* parent);
    ~KxWebViewBridge() override;

    KxWebViewAsynJSObject* pageObject() const;
    KxJSApiEventHandler* eventHandler() const { return m_events; }

    /// Sends the result of `context` to the page that made the call, if it is still there.
    static void answer(const KxWebViewJSContext& context);
    /// Answers the call of `context` with an error.
    static void refuse(const KxWebViewJSContext& context, const QString& message);

    /// A call of the page. `callId` names it in the answer.
    Q_INVOKABLE void call(const QString& method, const QJsonValue& params, const QString& callId);

signals:
    void answered(const QString& callId, const QString& result);
    void failed(const QString& callId, const QString& message);
    void eventRaised(const QString& name, const QString& json);

private:
    struct Call
    {
        QString method;
        QJsonValue params;
        QString callId;
    };

    void runNextCall();

    QPointer<KxWebViewAsynJSObject> m_pageObject;
    KxJSApiEventHandler* m_events;
    std::deque<Call> m_calls;
    QTimer m_dispatch;
};
