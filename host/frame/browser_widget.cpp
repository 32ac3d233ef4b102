#include "frame/browser_widget.h"

#include "uikit/web_view_asyn_js_object.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

/// The name under which a browser's page finds its script object.
constexpr auto kPageObjectName = "kvelkarion";

} // namespace

KVelkaBrowserCreator::KVelkaBrowserCreator(QObject* parent)
    : QObject(parent)
{
}

KVelkaBrowserCreator::~KVelkaBrowserCreator() = default;

KVelkaBrowserWidgetBase::KVelkaBrowserWidgetBase(QWidget* parent, const QString& name, KxWebViewCefJsApiFlag flag)
    : QWidget(parent)
    , m_container(new KxWebViewContainer(this, name, flag))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_container, &KxWebViewContainer::browserCreated, this, &KVelkaBrowserWidgetBase::onBrowserCreated);
    connect(m_container, &KxWebViewContainer::loadFinished, this, &KVelkaBrowserWidgetBase::onLoadFinished);
}

KVelkaBrowserWidgetBase::~KVelkaBrowserWidgetBase() = default;

void KVelkaBrowserWidgetBase::setContextMenuEnabled(bool enabled)
{
    m_contextMenu = enabled;
    if (QWidget* view = m_container->getWebView())
        view->setContextMenuPolicy(enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void KVelkaBrowserWidgetBase::setOption(int option, bool on)
{
    m_options = on ? (m_options | option) : (m_options & ~option);
    if (option & AcceptDrops)
        m_container->setEnableDrag(on);
    if (option & TransparentBackground)
        m_container->setTransparentBackground(on);
}

bool KVelkaBrowserWidgetBase::setStartupUrl(const QString& address)
{
    if (isStarted())
        return false;
    m_startupUrl = address;
    return true;
}

QString KVelkaBrowserWidgetBase::startupUrl() const
{
    return m_startupUrl;
}

void KVelkaBrowserWidgetBase::start(bool load)
{
    m_container->createBrowser(load ? m_startupUrl : QString());
}

bool KVelkaBrowserWidgetBase::isStarted() const
{
    return m_container->isBrowserCreated();
}

void KVelkaBrowserWidgetBase::load(const QUrl& url)
{
    m_container->loadURL(url);
}

QString KVelkaBrowserWidgetBase::currentUrl() const
{
    return isStarted() ? m_container->url().toString() : m_startupUrl;
}

void KVelkaBrowserWidgetBase::onBrowserCreated()
{
    QWidget* view = m_container->getWebView();
    view->setContextMenuPolicy(m_contextMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    layout()->addWidget(view);
    if (m_container->jsApiFlag() != KxWebViewCefJsApiFlag::Bridge)
        return;
    QObject* api = nullptr;
    emit creatingApi(m_container, &api);
    if (auto* pageObject = qobject_cast<KxWebViewAsynJSObject*>(api))
        m_container->setJavaScriptObject(kPageObjectName, pageObject);
}

void KVelkaBrowserWidgetBase::onLoadFinished(bool ok)
{
    if (ok && (m_options & FocusOnLoad))
        m_container->getWebView()->setFocus();
    emit loadFinished(ok);
}

void CreateVelkaBrowserWidget(QWidget* parent, KVelkaBrowserCreator* creator, const QString& name,
                              KxWebViewCefJsApiFlag flag)
{
    if (!creator)
        return;
    const QPointer<KVelkaBrowserWidgetBase> browser = new KVelkaBrowserWidgetBase(parent, name, flag);
    QTimer::singleShot(0, creator, [creator, browser] {
        if (!browser)
            return;
        creator->m_succeeded = true;
        emit creator->createSucceeded(browser);
    });
}
