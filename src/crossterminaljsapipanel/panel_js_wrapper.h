#pragma once

#include "frame/common_js_api.h"

#include <QPointer>
#include <QWidget>

class KVelkaCrossTerminalJsApi;

/// The script object of the first-generation panel's page. It serves three name spaces: "crossterminal.common"
/// (the panel's own methods), "softbus.common" (label sync) and "devicecenter.external" (the cloud service's device
/// centre); it carries the add-on's events to the page and relays the page's wish to close the panel.
class KVelkaCrossTerminalJsWrapper : public KVelkaCommonJSAPI
{
    Q_OBJECT

public:
    /// `panel` is the panel window that hosts the page.
    KVelkaCrossTerminalJsWrapper(KxWebViewContainer* container, QWidget* panel);
    ~KVelkaCrossTerminalJsWrapper() override;

    /// Registers the name spaces, once; the web view runs it when it takes this object.
    void initHandlers() override;

    /// The handler of "crossterminal.common"; null before `initHandlers`.
    KVelkaCrossTerminalJsApi* jsApi() const { return m_jsApi; }
    QWidget* panel() const { return m_panel; }

signals:
    /// The page or one of its handlers wants the panel closed.
    void queryClose();
    /// The name spaces are registered: `jsApi` is there.
    void sigJsApiHandlerInited();
    /// The panel is about to hide; the page hears of it after the current call.
    void sigPanelHide();

private:
    KVelkaCrossTerminalJsApi* m_jsApi = nullptr;
    QPointer<QWidget> m_panel;
};
