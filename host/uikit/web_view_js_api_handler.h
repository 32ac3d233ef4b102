#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <map>

class KxWebViewAsynJSObject;
class KxWebViewJSContext;

/// Serves page calls: the page calls a method by name, and the slot or invokable method of that name runs with the
/// call's context as its only argument, `void method(KxWebViewJSContext&)`. Other methods cannot be called.
///
/// A page object (`KxWebViewAsynJSObject`) serves the bare names itself and hands "<name space>.<method>" to the
/// handler that it registered for the name space.
class KxWebViewJSApiHandler : public QObject
{
    Q_OBJECT

public:
    /// `jsObject` is the page object through which this handler answers later and pushes events.
    explicit KxWebViewJSApiHandler(QObject* parent = nullptr, KxWebViewAsynJSObject* jsObject = nullptr);
    ~KxWebViewJSApiHandler() override;

    /// The page object of this handler, or null when it has none or it is gone.
    KxWebViewAsynJSObject* jsObject() const;

    /// Serves the page calls "<nameSpace>.<method>" by `handler`, in place of any handler given before.
    void setHandler(const QString& nameSpace, KxWebViewJSApiHandler* handler);
    /// The handler of a name space, or null.
    KxWebViewJSApiHandler* findHandler(const QString& nameSpace) const;
    /// Whether name spaces have been registered: a page object registers its handlers only once.
    bool isHandlersValid() const;

    /// The arguments of a call: its "params" object, or with `fromParams` false the whole call ("method" and
    /// "params").
    static QVariantMap parseContextArgs(const KxWebViewJSContext& context, bool fromParams = true);

private:
    QPointer<KxWebViewAsynJSObject> m_jsObject;
    std::map<QString, QPointer<KxWebViewJSApiHandler>> m_handlers;
};
