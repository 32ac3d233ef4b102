#include "frame/browser_sub_page.h"

#include "frame/browser_widget.h"
#include "frame/plugin_widget.h"

namespace {

constexpr auto kBrowserName = "kvelka_browser_tab";

} // namespace

KVelkaBrowserSubPage::KVelkaBrowserSubPage(KVelkaPage* page, const QUrl& url)
    : KVelkaSubPage(KVelkaPluginWidget::pageBrowser, page)
    , m_url(url)
{
    setWindowTitle(url.host().isEmpty() ? url.toDisplayString() : url.host());
}

bool KVelkaBrowserSubPage::isBrowsable(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
           && !url.host().isEmpty();
}

QWidget* KVelkaBrowserSubPage::createWidget()
{
    auto* browser = new KVelkaBrowserWidgetBase(nullptr, QLatin1String(kBrowserName), KxWebViewCefJsApiFlag::NoBridge);
    browser->setStartupUrl(m_url.toString());
    browser->start(true);
    return browser;
}
