#pragma once

#include "uikit/js_core.h"
#include "uikit/web_view_asyn_js_object.h"

#include <QPointer>

/// The script object of the integrated panel's page. Its one method "crossTerminalPanel" calls a method of the
/// add-on's script object of that name through the script core, as the page of this context; the events that the
/// add-on's object sends to this page reach it by their names.
class KIntegratedPanelPageObject : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    /// `view` shows the page; the add-on finds the page's window through it.
    KIntegratedPanelPageObject(KxWebViewContainer* container, QWidget* view);
    ~KIntegratedPanelPageObject() override;

    /// Params: "method" and "args", a list of the method's arguments. The answer: "status" (0 done, 1 failed),
    /// "result" (the text that the method answered) and "error".
    Q_INVOKABLE void crossTerminalPanel(KxWebViewJSContext& context);
    /// Hides the panel, at the page's wish.
    Q_INVOKABLE void closePanel(KxWebViewJSContext& context);
    /// Tells the page that the panel was shown or hidden: "panel.visibility" with {"shown": bool}.
    void notifyVisibility(bool shown);

private:
    /// The event object of the add-on's script object, once it is registered.
    KJSApiEvent* extensionEvents();

    QPointer<QWidget> m_view;
    KJSContext m_context;
    QPointer<KJSApiEvent> m_events;
};
