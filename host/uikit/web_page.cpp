#include "uikit/web_page.h"

#include "uikit/logger.h"
#include "uikit/web_engine.h"

#include <QWebEngineUrlRequestInfo>

namespace {

/// Addresses that a page makes of its own data.
bool isPageData(const QString& scheme)
{
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

} // namespace

KxPageRequestGuard::KxPageRequestGuard(bool bridged, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_bridged(bridged)
{
}

void KxPageRequestGuard::allowScheme(const QString& scheme)
{
    m_schemes.insert(scheme.toLower());
}

bool KxPageRequestGuard::isAllowed(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (m_schemes.contains(scheme))
        return true;
    if (kx::webengine::isCustomScheme(scheme))
        return false;
    return !m_bridged || isPageData(scheme) || kx::webengine::isUnderResources(url);
}

void KxPageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (isAllowed(info.requestUrl()))
        return;
    KxLoggerLite::writeWarning(
        kx::webengine::kLogTag,
        QStringLiteral("Blocked a request for %1").arg(info.requestUrl().toString()).toStdWString());
    info.block(true);
}

KxWebPage::KxWebPage(QWebEngineProfile* profile, bool bridged, KxWebViewLinkPolicy links, const QString& viewName,
                     QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_bridged(bridged)
    , m_links(links)
    , m_viewName(viewName)
{
}

bool KxWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (m_links == KxWebViewLinkPolicy::Ignore && type == NavigationTypeLinkClicked)
        return false;
    if (m_bridged && !kx::webengine::isUnderResources(url)) {
        log(kx::webengine::refusedToLeave(url), WarningMessageLevel);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void KxWebPage::javaScriptAlert(const QUrl&, const QString& message)
{
    log(QStringLiteral("alert: %1").arg(message));
}

bool KxWebPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    log(QStringLiteral("confirm, answered no: %1").arg(message));
    return false;
}

bool KxWebPage::javaScriptPrompt(const QUrl&, const QString& message, const QString&, QString*)
{
    log(QStringLiteral("prompt, answered no: %1").arg(message));
    return false;
}

void KxWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                         const QString& source)
{
    log(QStringLiteral("%1:%2: %3").arg(source, QString::number(line), message), level);
}

void KxWebPage::log(const QString& text, JavaScriptConsoleMessageLevel level) const
{
    const std::wstring line = QStringLiteral("%1: %2").arg(m_viewName, text).toStdWString();
    switch (level) {
    case InfoMessageLevel:
        KxLoggerLite::writeInfo(kx::webengine::kLogTag, line);
        break;
    case WarningMessageLevel:
        KxLoggerLite::writeWarning(kx::webengine::kLogTag, line);
        break;
    case ErrorMessageLevel:
        KxLoggerLite::writeError(kx::webengine::kLogTag, line);
        break;
    }
}
