/*
 * Hosts the work-area web page in a widget and loads it once two things have happened in either
 * order: the web view has been created and initBrowser has been called. m_loadPending remembers a
 * request that came too early, and an early anchor rectangle is kept in the same way until the web
 * view can take it. The script object made in onCreatingApi carries refreshes to the page, and its
 * close and show requests are passed on as signals.
 */
#include "manager/work_area_browser.h"

#include "manager/work_area_browser_js_api.h"
#include "workarea/work_area_helper.h"

#include "frame/browser_widget.h"
#include "runtime/config.h"
#include "runtime/i18n.h"
#include "runtime/product.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

constexpr auto kPageFile = "mui/default/html/workarea/index.html";
constexpr int kLanguageFormat = 2;

} // namespace

KVelkaWorkAreaBrowser::KVelkaWorkAreaBrowser(QWidget* parent)
    : QWidget(parent)
    , m_creator(new KVelkaBrowserCreator(this))
{
    // Connected before the creation is requested, so that a success cannot be reported unheard.
    connect(m_creator, &KVelkaBrowserCreator::createSucceeded, this, &KVelkaWorkAreaBrowser::onCreateSucceeded);
    CreateVelkaBrowserWidget(this, m_creator, QStringLiteral("kvelka_work_area_browser"),
                             KxWebViewCefJsApiFlag::Bridge);
}

KVelkaWorkAreaBrowser::~KVelkaWorkAreaBrowser() = default;

void KVelkaWorkAreaBrowser::initBrowser()
{
    if (m_started)
        return;
    m_started = true;
    if (m_creator->isCreateSucceeded() && m_webView)
        loadPage();
    else
        m_loadPending = true;
}

void KVelkaWorkAreaBrowser::onCreateSucceeded(KVelkaBrowserWidgetBase* webView)
{
    m_webView = webView;
    m_webView->setContextMenuEnabled(false);
    if (m_loadPending) {
        m_loadPending = false;
        loadPage();
    }
    // Only the latest early rectangle is delivered, since each early setAnchorRect overwrites
    // m_anchor.
    if (m_anchorPending && m_creator->isCreateSucceeded() && m_webView) {
        m_anchorPending = false;
        m_webView->setProperty(WorkAreaPageProperty::kAnchor, QVariant(m_anchor));
    }
}

// Runs at most once, because m_started lets only the first initBrowser through. A second run would
// connect creatingApi again and build a second layout for the same widget.
void KVelkaWorkAreaBrowser::loadPage()
{
    m_webView->setOption(KVelkaBrowserWidgetBase::FocusOnLoad, true);
    m_webView->setStartupUrl(getStartupUrl());
    // The slot fills the `api` pointer, which the emitter can read only if the slot has finished
    // when the signal returns; hence the direct connection, made before start.
    connect(m_webView, &KVelkaBrowserWidgetBase::creatingApi, this, &KVelkaWorkAreaBrowser::onCreatingApi,
            Qt::DirectConnection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    m_webView->start(true);
}

QString KVelkaWorkAreaBrowser::getStartupUrl()
{
    static QString url;
    if (!url.isEmpty())
        return url;
    const QDir resources(KVelkaWorkAreaHelper::getResourcesDir());
    // The path from the configuration, also relative to the resources, is used only when the
    // bundled page file does not exist.
    QString address = resources.filePath(QLatin1String(kPageFile));
    if (!QFileInfo::exists(address))
        address = resources.filePath(plx::tovc::value(QStringLiteral("VelkaWorkArea"), QStringLiteral("relativeUrl")));
    address += QStringLiteral("?lang=%1").arg(plx::i18n::language(kLanguageFormat, true));
    address +=
        QStringLiteral("&disableGlobalInfoCollect=%1")
            .arg(plx::product::isDisableGlobalInfocollect(true) ? QStringLiteral("true") : QStringLiteral("false"));
    url = address;
    return url;
}

void KVelkaWorkAreaBrowser::onCreatingApi(KxWebViewContainer* container, QObject** api)
{
    // Tracked by a QPointer, so refreshes do nothing once the script object has been destroyed.
    m_pageApi = new KVelkaWorkAreaBrowserJsApi(this, container, m_webView);
    connect(m_pageApi, &KVelkaWorkAreaBrowserJsApi::queryClose, this, &KVelkaWorkAreaBrowser::queryClose);
    connect(m_pageApi, &KVelkaWorkAreaBrowserJsApi::querySetVisible, this, &KVelkaWorkAreaBrowser::querySetVisible);
    *api = m_pageApi.data();
}

void KVelkaWorkAreaBrowser::setAnchorRect(const QRect& anchor)
{
    if (m_creator->isCreateSucceeded() && m_webView) {
        m_webView->setProperty(WorkAreaPageProperty::kAnchor, QVariant(anchor));
        return;
    }
    m_anchorPending = true;
    m_anchor = anchor;
}

bool KVelkaWorkAreaBrowser::isOperationDuring() const
{
    // A property that was never set reads as an invalid variant, which toBool turns into false.
    return m_webView && m_webView->property(WorkAreaPageProperty::kOperationDuring).toBool();
}

void KVelkaWorkAreaBrowser::resetOperation()
{
    if (m_webView)
        m_webView->setProperty(WorkAreaPageProperty::kOperationDuring, false);
}

void KVelkaWorkAreaBrowser::refreshPage(const QString& /*workAreaId*/)
{
    if (m_pageApi)
        m_pageApi->refreshPage();
}

void KVelkaWorkAreaBrowser::refreshDeviceTags(const QString& json)
{
    if (m_pageApi)
        m_pageApi->refreshDeviceTags(json);
}
