#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class KxWebViewAsynJSObject;
struct KxWebViewScheme;
class QWidget;

/// Whether the pages of a web view may reach the suite.
enum class KxWebViewCefJsApiFlag {
    /// A page under the resources folder gets the bridge to its script object; the view shows no other pages.
    Bridge = 0,
    /// Any page and never the bridge: a browser tab.
    NoBridge = 1,
};

/// What a click on a link does.
enum class KxWebViewLinkPolicy {
    Follow = 0,
    /// The page stays; its script handles the click.
    Ignore = 1,
};

enum class KxWebViewRenderProcessAbnormalTermination {
    AbnormalExit,
    Crashed,
    Killed,
};

/// A web view and the bridge between its pages and a script object. The browser engine starts with the first web
/// view that `createBrowser` makes, and not before.
///
/// With `KxWebViewCefJsApiFlag::Bridge`, pages come only from the resources folder (`plx::dirs::resources`): the
/// view refuses to navigate anywhere else, and a page's requests for anything but its folder, data and blob
/// addresses and the view's custom schemes are blocked. Page dialogs never block: an alert is logged.
/// GUI thread only.
class KxWebViewContainer : public QObject
{
    Q_OBJECT

public:
    KxWebViewContainer(QObject* parent, const QString& name,
                       KxWebViewCefJsApiFlag flag = KxWebViewCefJsApiFlag::Bridge);
    ~KxWebViewContainer() override;

    QString name() const;
    KxWebViewCefJsApiFlag jsApiFlag() const;

    /// Makes the web view, emits `browserCreated`, then loads `page` (see `loadURL`; nothing when empty). Once.
    /// The first call starts the browser engine.
    void createBrowser(const QString& page, KxWebViewLinkPolicy links = KxWebViewLinkPolicy::Follow);
    bool isBrowserCreated() const;
    /// The web view's widget, for a layout; null before `createBrowser`. It goes with the container.
    QWidget* getWebView() const;

    /// Loads a local path, which may end in a query ("/…/index.html?lang=en"), or an address with a scheme.
    void loadURL(const QString& address);
    void loadURL(const QUrl& url);
    /// The address of the page shown, empty before one is.
    QUrl url() const;

    /// Runs `script` in the page, if there is one; its result is not kept.
    void executeJavaScript(const QString& script);

    /// Makes `object` the script object of this view's pages, under `name`, and runs its `initHandlers`. The view
    /// takes it: it goes with the view, unless it has another parent. A later object takes its place. A view
    /// without the bridge refuses it.
    void setJavaScriptObject(const QString& name, KxWebViewAsynJSObject* object);
    KxWebViewAsynJSObject* javaScriptObject() const;

    /// Lets this view's pages load `scheme.name:` addresses, answered by its handler. Add it before the page loads
    /// (at the latest on `browserCreated`): a page that loaded before does not get it.
    void addCustomScheme(const KxWebViewScheme& scheme);

    /// Whether things dragged from elsewhere may be dropped on the page; on by default.
    void setEnableDrag(bool enable);
    /// Whether the page is drawn over what lies behind the view instead of over its own background.
    void setTransparentBackground(bool transparent);

signals:
    void browserCreated();
    /// The page that the view was last asked for has loaded, or failed to. A load that another one replaced is
    /// neither.
    void loadFinished(bool ok);
    void renderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination status);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_METATYPE(KxWebViewRenderProcessAbnormalTermination)
