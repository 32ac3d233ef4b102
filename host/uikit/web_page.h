#pragma once

#include "uikit/web_view_container.h"

#include <QSet>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

/// Blocks what a page may not load: for a page with the bridge, everything but the files of the resources folder,
/// data and blob addresses and its view's custom schemes; for any page, the custom schemes of other views.
class KxPageRequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    KxPageRequestGuard(bool bridged, QObject* parent);
    void allowScheme(const QString& scheme);
    /// Whether a page of this view may load `url`.
    bool isAllowed(const QUrl& url) const;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool m_bridged;
    QSet<QString> m_schemes;
};

/// The page of a web view: it keeps a page with the bridge in the resources folder, follows the view's link policy,
/// and logs its dialogs and console messages rather than blocking on them.
class KxWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    KxWebPage(QWebEngineProfile* profile, bool bridged, KxWebViewLinkPolicy links, const QString& viewName,
              QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void log(const QString& text, JavaScriptConsoleMessageLevel level = InfoMessageLevel) const;

    bool m_bridged;
    KxWebViewLinkPolicy m_links;
    QString m_viewName;
};
