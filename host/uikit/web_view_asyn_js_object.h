#pragma once

#include "uikit/web_view_js_api_handler.h"

#include <QPointer>

class KxJSApiEventHandler;
class KxWebViewBridge;
class KxWebViewContainer;
class KxWebViewJSContext;

/// The script object of a page: it answers the page's calls. A bare name reaches a method of this object, a dotted
/// one ("<name space>.<method>") a method of the handler that `initHandlers` registered for the name space.
///
/// A web view takes it with `KxWebViewContainer::setJavaScriptObject` and then runs `initHandlers`, once. A call is
/// answered when its method returns, with what the method wrote into the context's result; a method that wrote
/// nothing sends nothing, and may answer later through `publishResult`.
class KxWebViewAsynJSObject : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    /// The object belongs to `container`, when one is given, and goes with it.
    explicit KxWebViewAsynJSObject(KxWebViewContainer* container = nullptr);
    ~KxWebViewAsynJSObject() override;

    KxWebViewContainer* webViewContainer() const;
    virtual void setWebViewContainer(KxWebViewContainer* container);

    /// Registers the handlers of the name spaces with `setHandler`. The web view runs it once it has taken this
    /// object as its page's script object; nothing else needs to.
    virtual void initHandlers();

    /// Sends the result held in `context` (or a copy of it) to the page that made the call. An answer whose page has
    /// gone, or that no page asked for, is dropped.
    void publishResult(const KxWebViewJSContext& context);
    /// The page's events, or null while this object serves no page.
    KxJSApiEventHandler* eventHandler() const;

    /// Runs the page call `method` and answers it when the method has set a result or asks for the default. A name
    /// that reaches no method taking a `KxWebViewJSContext&` is answered with an error.
    virtual void handleMethod(const QString& method, KxWebViewJSContext& context);
    /// Calls the method `method` of `handler` with the context; false when the handler has no such method.
    virtual bool doCallFunction(const QString& method, KxWebViewJSContext& context, QObject* handler);

private:
    friend class KxWebViewContainer;
    void setBridge(KxWebViewBridge* bridge);

    QPointer<KxWebViewContainer> m_container;
    QPointer<KxWebViewBridge> m_bridge;
};
