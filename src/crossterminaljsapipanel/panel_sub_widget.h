#pragma once

#include "frame/common_js_api.h"
#include "uikit/web_view_container.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class KVelkaCrossTerminalPanelSubWidget;
class KxWebViewJSContext;
class QStackedLayout;

/// The script object "crossterminalpanelsubwidget" of the child page: it reads back what the panel's page handed
/// over, resizes and closes the child view, and opens or closes a tab of a work area.
class KVelkaCrossTerminalPanelSubJsApi : public KVelkaCommonJSAPI
{
    Q_OBJECT

public:
    explicit KVelkaCrossTerminalPanelSubJsApi(KxWebViewContainer* container);
    ~KVelkaCrossTerminalPanelSubJsApi() override;

    void setWebView(KVelkaCrossTerminalPanelSubWidget* view);
    /// Tells the page that the view was shown again ("crossterminal.subwidget.event.show").
    void notifyJsShowEvent();

    bool doCallFunction(const QString& method, KxWebViewJSContext& context, QObject* handler) override;

public slots:
    void getApplicationInfo(KxWebViewJSContext& context);
    void setPageReady(KxWebViewJSContext& context);
    void closeWidget(KxWebViewJSContext& context);
    void resize(KxWebViewJSContext& context);
    void getData(KxWebViewJSContext& context);
    void openTag(KxWebViewJSContext& context);
    void closeTag(KxWebViewJSContext& context);

private:
    /// The call's "params"; a call without them gets an alert in its page and an empty map.
    QVariantMap getParams(const KxWebViewJSContext& context) const;

    KVelkaCrossTerminalPanelSubWidget* m_view = nullptr;
};

/// The child view beside the first-generation panel: a frameless tool window with a page of its own
/// ("childContainer.html") that shows what the panel's page handed over. A skeleton stands in until the page says
/// it is ready; a page that fails or stays silent is replaced by the error page, which then shows.
class KVelkaCrossTerminalPanelSubWidget : public QWidget
{
    Q_OBJECT

public:
    /// `opener` is the panel; it is the parent, and closing the view only hides it.
    explicit KVelkaCrossTerminalPanelSubWidget(QWidget* opener);
    ~KVelkaCrossTerminalPanelSubWidget() override;

    /// Keeps `data` for the page, takes the height (scaled) and shows the view where the opener placed it.
    void showSubWidget(const QVariantMap& data, int height);
    /// The page has shown what it has: the web view replaces the skeleton. Once per load.
    void setPageReady();
    void closeSubWidget();
    void executeJavaScript(const QString& script);

    QVariantMap getData() const;
    QWidget* getParentWidget() const;
    static QString getErrorPageUrl();
    /// Whether the web view, rather than the skeleton, is in front.
    bool isPageShown() const;

    /// How long a loaded page may take to say it is ready.
    static constexpr int kWaitReadyMSec = 10000;
    /// Renderer crashes that a load survives before the view gives up and closes.
    static constexpr int kMaxReloads = 3;

signals:
    void signalNotifyAll(QString message);
    void signalCloseWidget();

public slots:
    void onBrowserCreated();
    void onLoadFinished(bool ok);
    void onRenderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination status);
    void onWaitReadyTimeout();
    void onSkinChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createWebView();
    void initSchemeHandler();
    void loadWebView();
    void reloadUrl();
    void loadErrorPage();
    /// False, with a log line naming `caller`, once the web view has gone.
    bool hasContainer(const char* caller) const;

    QPointer<KVelkaCrossTerminalPanelSubJsApi> m_jsApi;
    /// Deleted when the application is about to quit, before the browser engine shuts down.
    QPointer<KxWebViewContainer> m_container;
    QTimer m_waitReadyTimer;
    bool m_settled = false;
    /// The error page stands in for the current load: its own failure loads nothing more.
    bool m_showingErrorPage = false;
    int m_reloadCount = 0;
    QStackedLayout* m_layout = nullptr;
    QWidget* m_skeleton = nullptr;
    QVariantMap m_data;
    QPointer<QWidget> m_opener;
};
