#pragma once

#include "uikit/web_view_container.h"

#include <QWidget>

class KVelkaBrowserWidgetBase;

/// Reports a browser that `CreateVelkaBrowserWidget` makes: `createSucceeded` comes from the event loop, after the
/// call has returned.
class KVelkaBrowserCreator : public QObject
{
    Q_OBJECT

public:
    explicit KVelkaBrowserCreator(QObject* parent = nullptr);
    ~KVelkaBrowserCreator() override;

    bool isCreateSucceeded() const { return m_succeeded; }

signals:
    void createSucceeded(KVelkaBrowserWidgetBase* browser);

private:
    friend void CreateVelkaBrowserWidget(QWidget*, KVelkaBrowserCreator*, const QString&, KxWebViewCefJsApiFlag);
    bool m_succeeded = false;
};

/// A browser in a widget: a web view that shows one page of the resources folder, or any page as a browser tab.
/// The browser engine starts with the first `start`. Set it up in this order: the switches and options, the
/// start address, then `start`; the browser then emits `creatingApi` to get the page's script object (not for a
/// browser tab), runs its `initHandlers` and loads the page.
class KVelkaBrowserWidgetBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString startupUrl READ startupUrl WRITE setStartupUrl)

public:
    /// Options for `setOption`, by number.
    enum Option {
        /// Things dragged from elsewhere may be dropped on the page. On by default.
        AcceptDrops = 0x20,
        /// The view takes the keyboard focus whenever its page has loaded.
        FocusOnLoad = 0x100,
        /// The page is drawn over what lies behind the browser.
        TransparentBackground = 0x2000,
    };

    KVelkaBrowserWidgetBase(QWidget* parent, const QString& name, KxWebViewCefJsApiFlag flag);
    ~KVelkaBrowserWidgetBase() override;

    /// The engine's own context menu (Back, Reload, …); on by default. Pages of ours turn it off.
    void setContextMenuEnabled(bool enabled);
    void setOption(int option, bool on);

    /// The page that `start` loads: a local path, which may end in a query, or an address. False once started.
    bool setStartupUrl(const QString& address);
    QString startupUrl() const;

    /// Makes the web view and, when `load` is true, loads the start address. Once.
    void start(bool load);
    bool isStarted() const;

    void load(const QUrl& url);
    /// The address shown, or the start address before there is a page.
    QString currentUrl() const;

    KxWebViewContainer* container() const { return m_container; }

signals:
    /// Asks for the page's script object: write it into `api` (a `KxWebViewAsynJSObject`) or leave it null.
    void creatingApi(KxWebViewContainer* container, QObject** api);
    void loadFinished(bool ok);

private:
    void onBrowserCreated();
    void onLoadFinished(bool ok);

    KxWebViewContainer* m_container;
    QString m_startupUrl;
    bool m_contextMenu = true;
    int m_options = AcceptDrops;
};

/// Makes a browser for `parent`, named `name`, and reports it through `creator` from the event loop.
void CreateVelkaBrowserWidget(QWidget* parent, KVelkaBrowserCreator* creator, const QString& name,
                              KxWebViewCefJsApiFlag flag);
