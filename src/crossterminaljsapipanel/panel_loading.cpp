/*
 * Loads the panel's page into a browser widget and switches a stacked layout between a skeleton
 * and that browser. `onCreateSucceeded` starts the browser and a load timer; during the start the
 * browser asks `onCreatingApi` for the page's script object, and once that has its handlers,
 * `onJsApiHandlerInited` connects the page's ready and reload signals. A ready report stops the
 * timer and shows the browser, a timeout puts a local error page in it, and a reload request
 * begins the cycle again. `m_loaded` and `m_errorPageShown` carry the state from one step to the
 * next.
 */
#include "crossterminaljsapipanel/panel.h"

#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_skeleton.h"
#include "crossterminaljsapipanel/panel_version_adapter.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/browser_widget.h"

#include <QFileInfo>
#include <QStackedLayout>

namespace {

constexpr auto kErrorPage = "/mui/zh_CN/res/web/error-link/index.html";
constexpr auto kLoadTimeoutKey = "loadTimeoutMSec";
constexpr int kDefaultLoadTimeout = 6000;
// Positions in `m_mainLayout`: the browser is inserted at 1 and a reload goes back to 0, so the
// skeleton has to stay the first widget.
constexpr int kSkeletonPage = 0;
constexpr int kBrowserPage = 1;

QString pageAddress(const CrossPanelVersionAdapter* adapter)
{
    return KVelkaWorkAreaHelper::normalizeStartupUrl(KVelkaWorkAreaHelper::getResourcesDir()
                                                     + (adapter ? adapter->getPageUrl() : QString()));
}

} // namespace

int KVelkaCrossTerminalPanel::getLoadTimeout()
{
    // A function-local static is filled on the first call, so a changed setting has no effect
    // until the program runs again. Without the key the limit is 6000 milliseconds, or 6 seconds.
    static const int timeout =
        KVelkaWorkAreaSettings().value(QLatin1String(kLoadTimeoutKey), kDefaultLoadTimeout).toInt();
    return timeout;
}

void KVelkaCrossTerminalPanel::onCreateSucceeded(KVelkaBrowserWidgetBase* browser)
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    m_browser = browser;
    if (m_mainLayout)
        m_mainLayout->insertWidget(kBrowserPage, browser);
    else
        logError("%1 : browser not add layout, layout is nullptr!", KVELKA_DECORATED_NAME);
    // Direct: the browser asks for the page's object from inside its start.
    connect(browser, &KVelkaBrowserWidgetBase::creatingApi, this, &KVelkaCrossTerminalPanel::onCreatingApi,
            Qt::DirectConnection);
    browser->setContextMenuEnabled(false);
    browser->setStartupUrl(pageAddress(m_adapter));
    browser->setOption(KVelkaBrowserWidgetBase::AcceptDrops, false);
    browser->setOption(KVelkaBrowserWidgetBase::TransparentBackground, true);
    browser->start(true);
    m_loadTimer.start(getLoadTimeout());
    m_loaded = false;
    m_errorPageShown = false;
}

void KVelkaCrossTerminalPanel::onCreatingApi(KxWebViewContainer* container, QObject** api)
{
    // One wrapper serves the panel: while it exists, a further request leaves `*api` untouched and
    // repeats none of the connections below.
    if (m_jsWrapper)
        return;
    m_jsWrapper = new KVelkaCrossTerminalJsWrapper(container, this);
    *api = m_jsWrapper.data();
    // Connected before the browser gets the object back: the web view runs `initHandlers` when it
    // takes it, and a connection made after that would miss `sigJsApiHandlerInited`.
    connect(m_jsWrapper, &KVelkaCrossTerminalJsWrapper::queryClose, this,
            &KVelkaCrossTerminalPanel::onBrowserQueryClose, Qt::QueuedConnection);
    connect(m_jsWrapper, &KVelkaCrossTerminalJsWrapper::sigJsApiHandlerInited, this,
            &KVelkaCrossTerminalPanel::onJsApiHandlerInited);
    connect(this, &KVelkaCrossTerminalPanel::sigAboutToHide, m_jsWrapper, &KVelkaCrossTerminalJsWrapper::sigPanelHide);
    if (container)
        container->setEnableDrag(true);
}

void KVelkaCrossTerminalPanel::onJsApiHandlerInited()
{
    KVelkaCrossTerminalJsApi* api = m_jsWrapper ? m_jsWrapper->jsApi() : nullptr;
    if (!api)
        return;
    connect(api, &KVelkaCrossTerminalJsApi::sigBrowserLoadFinished, this,
            &KVelkaCrossTerminalPanel::onBrowserLoadFinsihed);
    connect(api, &KVelkaCrossTerminalJsApi::sigReloadUrl, this, &KVelkaCrossTerminalPanel::onReloadUrl);
    // A refresh left pending until the api exists is delivered here; the flag is cleared first, so
    // it goes out once.
    if (m_refreshPending) {
        m_refreshPending = false;
        api->notifyJsRefreshWebContainer();
    }
}

void KVelkaCrossTerminalPanel::onBrowserLoadFinsihed()
{
    logInfo("%1 : error page %2", KVELKA_DECORATED_NAME, m_errorPageShown ? 1 : 0);
    // Stopped before the layout is checked, so that a page which has reported ready is not
    // replaced by the error page later.
    m_loadTimer.stop();
    // The error page reports itself ready too, but the panel still waits for its own page.
    m_loaded = !m_errorPageShown;
    if (!m_mainLayout || !m_browser) {
        logError("%1 : m_mainLayout or m_browser is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    m_mainLayout->setCurrentWidget(m_browser);
    // The adapter's background belongs to the panel's own page: after the error page's report
    // `m_loaded` is false and the background is left as it is.
    if (m_adapter && m_loaded)
        m_adapter->setBackgroundVisible(true);
    if (m_skeleton)
        m_skeleton->stopAnimation();
}

void KVelkaCrossTerminalPanel::onLoadOutTime()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    // Once a load: a failing error page must not load itself again and again.
    if (!m_browser || m_errorPageShown)
        return;
    // Set before the load, since `onBrowserLoadFinsihed` tells the error page's ready report from
    // the page's own by this flag.
    m_errorPageShown = true;
    // Read before `load` replaces it: the event below reports the address that did not come up in
    // time.
    const QString url = m_browser->currentUrl();
    m_browser->load(QUrl::fromLocalFile(
        QFileInfo(KVelkaWorkAreaHelper::getResourcesDir() + QLatin1String(kErrorPage)).absoluteFilePath()));
    // The user sees why nothing comes, and the error page's offer to try again.
    if (m_mainLayout)
        m_mainLayout->setCurrentWidget(m_browser);
    if (m_skeleton)
        m_skeleton->stopAnimation();
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreaHelper::postGeneralEvent(
        QStringLiteral("browser_loadtimeout"),
        {{QStringLiteral("src"), QStringLiteral("KVelkaCrossTerminalPanel")},
         {QStringLiteral("url"), url},
         {QStringLiteral("seconds"), QString::number(manager ? manager->loadTimeout() : kDefaultLoadTimeout)},
         {QStringLiteral("ver"), QStringLiteral("1")}});
}

void KVelkaCrossTerminalPanel::onReloadUrl()
{
    if (!m_browser)
        return;
    // The skeleton covers the browser until the next ready report or timeout brings it to the
    // front again.
    if (m_mainLayout)
        m_mainLayout->setCurrentIndex(kSkeletonPage);
    if (m_adapter)
        m_adapter->setBackgroundVisible(false);
    m_browser->load(QUrl::fromLocalFile(pageAddress(m_adapter)));
    // Starting a running timer begins its count anew: with 6000, a reload 4 seconds into a load
    // still gets the full 6 seconds. Clearing `m_errorPageShown` lets this load count as the
    // panel's own page and, if it times out, show the error page again.
    m_loadTimer.start(getLoadTimeout());
    m_loaded = false;
    m_errorPageShown = false;
    logInfo("%1", KVELKA_DECORATED_NAME);
}
