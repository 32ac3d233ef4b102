/*
 * Builds a web view on request and joins its page to a script object. Settings made before the
 * view exists (schemes, drops, transparency, the script object) are kept in the private struct,
 * and makeView and setUpBridge apply them later. createBrowser fixes the order: view and page
 * first, then the browserCreated signal, then the bridge, then the first load. A bridged view gets
 * its content policy and web channel through scripts that run at document creation, so they must
 * be in place before a page loads. View, page, object and bridge are weak pointers, because each
 * may be destroyed from elsewhere.
 */
#include "uikit/web_view_container.h"

#include "uikit/logger.h"
#include "uikit/web_engine.h"
#include "uikit/web_page.h"
#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_bridge.h"
#include "uikit/web_view_scheme.h"

#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

constexpr auto kWebChannelScript = ":/qtwebchannel/qwebchannel.js";

constexpr auto kPolicyScriptName = "contentPolicy";

/// `text` as a script's string literal.
QString scriptString(const QString& text)
{
    // A one-element array gets the escaping from the JSON writer, and cutting the first and last
    // byte leaves the bare literal: a"b is written as ["a\"b"] and returned as "a\"b". Compact
    // format matters, since indented output would add line breaks inside the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

/// The policy that every page with the bridge keeps, whatever its own says: its script comes from files, it
/// connects to nothing but its folder (sockets included, which no request guard sees) and embeds no plug-ins.
QString contentPolicy(const QStringList& schemes)
{
    // With the one scheme velkaimg the list becomes 'self' data: blob: velkaimg:, each entry set
    // off by a space.
    QString sources = QStringLiteral("'self' data: blob:");
    for (const QString& scheme : schemes)
        sources += u' ' + scheme + u':';
    // Only default-src takes the list, so custom schemes serve images, fonts, media and other
    // kinds without a directive of their own. Scripts, styles and connections have one and stay
    // with 'self'.
    return QStringLiteral("default-src %1; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
                          "object-src 'none'; base-uri 'self'; form-action 'none'")
        .arg(sources);
}

/// Puts the policy into the document's head before any of the page's scripts runs: the parser stops for
/// microtasks before each script, and frames made by script inherit the policy of their parent.
QString contentPolicyScript(const QStringList& schemes)
{
    // The policy goes in as a quoted literal, since it contains single quotes itself. At document
    // creation the head usually does not exist yet, hence the observer, which disconnects before
    // it applies the policy so that the tag is added once.
    return QStringLiteral(R"((function () {
    // The engine's own error pages keep their own scripts.
    if (location.protocol === 'chrome-error:') return;
    const policy = %1;
    const apply = () => {
        const meta = document.createElement('meta');
        meta.httpEquiv = 'Content-Security-Policy';
        meta.content = policy;
        document.head.prepend(meta);
    };
    if (document.head) { apply(); return; }
    const observer = new MutationObserver(() => {
        if (!document.head) return;
        observer.disconnect();
        apply();
    });
    observer.observe(document, {childList: true, subtree: true});
})();)")
        .arg(scriptString(contentPolicy(schemes)));
}

QWebEngineScript documentScript(const QString& name, const QString& source, bool subFrames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    // The earliest injection point, ahead of the page's own scripts. The main world is the one
    // those scripts run in, so what the source defines there is visible to them.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

QString webChannelSource()
{
    QFile file(kWebChannelScript);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

KxWebViewRenderProcessAbnormalTermination toTermination(QWebEnginePage::RenderProcessTerminationStatus status)
{
    // The normal status is filtered out by the caller, so the default stands for an abnormal exit.
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        return KxWebViewRenderProcessAbnormalTermination::Crashed;
    case QWebEnginePage::KilledTerminationStatus:
        return KxWebViewRenderProcessAbnormalTermination::Killed;
    default:
        return KxWebViewRenderProcessAbnormalTermination::AbnormalExit;
    }
}

/// Qt's web channel looks for changed properties every 50 ms while its page is idle, also while nobody can see the
/// page. A hidden view holds its property updates back, which stops that timer; they go out when it shows again.
/// Signals and calls are not held back.
class KxHiddenViewUpdateBlocker : public QObject
{
public:
    KxHiddenViewUpdateBlocker(QWidget* view, QWebChannel* channel)
        : QObject(channel)
        , m_channel(channel)
    {
        // The starting state is read from the view, because no event will come for a visibility it
        // already has. As a child of the channel, the filter never outlives the channel it
        // switches.
        channel->setBlockUpdates(!view->isVisible());
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_channel->setBlockUpdates(false);
        else if (event->type() == QEvent::Hide)
            m_channel->setBlockUpdates(true);
        // The base class returns false, so the view still receives the event.
        return QObject::eventFilter(watched, event);
    }

private:
    QWebChannel* m_channel;
};

} // namespace

struct KxWebViewContainer::Private
{
    QString name;
    KxWebViewCefJsApiFlag flag;
    QPointer<QWebEngineView> view;
    QPointer<KxWebPage> page;
    // Set together with the page; addCustomScheme checks the page before it uses this.
    KxPageRequestGuard* guard = nullptr;
    QWebChannel* channel = nullptr;
    QPointer<KxWebViewAsynJSObject> object;
    QString objectName;
    QPointer<KxWebViewBridge> bridge;
    // Lower-case names without duplicates, collected even before there is a view. Both the guard
    // and the policy are filled from this list.
    QStringList schemes;
    bool acceptDrops = true;
    bool transparent = false;

    bool bridged() const { return flag == KxWebViewCefJsApiFlag::Bridge; }

    void makeView(QWebEngineProfile* profile, KxWebViewLinkPolicy links, QWidget* parentWidget)
    {
        view = new QWebEngineView(parentWidget);
        page = new KxWebPage(profile, bridged(), links, name, view);
        kx::webengine::track(page);
        guard = new KxPageRequestGuard(bridged(), page);
        // Schemes added before the view existed reach the guard here; later ones are passed on by
        // addCustomScheme.
        for (const QString& scheme : std::as_const(schemes))
            guard->allowScheme(scheme);
        page->setUrlRequestInterceptor(guard);
        if (transparent)
            page->setBackgroundColor(Qt::transparent);
        view->setPage(page);
        view->setAcceptDrops(acceptDrops);
    }

    // Needs the page from makeView and runs before the first load. A script object set earlier
    // already has its bridge but could not be registered without a channel, so that is made up for
    // here.
    void setUpBridge()
    {
        updatePolicyScript();
        page->scripts().insert(documentScript(QStringLiteral("webChannel"), webChannelSource(), /*subFrames=*/false));
        channel = new QWebChannel(page);
        if (bridge)
            channel->registerObject(objectName, bridge);
        new KxHiddenViewUpdateBlocker(view, channel);
        page->setWebChannel(channel);
    }

    /// For the documents that load from now on.
    void updatePolicyScript()
    {
        QWebEngineScriptCollection& scripts = page->scripts();
        // Inserting a script does not replace one of the same name. A leftover would add a second
        // policy, and since a document must satisfy all its policies, the older list would go on
        // blocking a newly added scheme.
        for (const QWebEngineScript& script : scripts.findScripts(kPolicyScriptName))
            scripts.remove(script);
        scripts.insert(documentScript(kPolicyScriptName, contentPolicyScript(schemes), /*subFrames=*/true));
    }
    void log(const QString& text) const
    {
        KxLoggerLite::writeWarning(kx::webengine::kLogTag, QStringLiteral("%1: %2").arg(name, text).toStdWString());
    }
};

KxWebViewContainer::KxWebViewContainer(QObject* parent, const QString& name, KxWebViewCefJsApiFlag flag)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    qRegisterMetaType<KxWebViewRenderProcessAbnormalTermination>();
    setObjectName(name);
    d->name = name;
    d->flag = flag;
}

KxWebViewContainer::~KxWebViewContainer()
{
    // The view's parent is the container's parent widget, not the container, so it has to be
    // deleted here. If that widget has already destroyed it, the pointer is null and nothing
    // happens.
    delete d->view.data();
}

QString KxWebViewContainer::name() const
{
    return d->name;
}

KxWebViewCefJsApiFlag KxWebViewContainer::jsApiFlag() const
{
    return d->flag;
}

void KxWebViewContainer::createBrowser(const QString& page, KxWebViewLinkPolicy links)
{
    // While the view lives, a further call is ignored together with its page and link policy.
    if (d->view)
        return;
    QWebEngineProfile* profile = kx::webengine::profile();
    if (!profile) {
        d->log(QStringLiteral("The browser engine has shut down; no web view is made."));
        return;
    }
    // A parent that is no widget gives null, and the view is then made without a parent.
    d->makeView(profile, links, qobject_cast<QWidget*>(parent()));
    connect(d->page, &QWebEnginePage::loadFinished, this, &KxWebViewContainer::loadFinished);
    connect(d->page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit renderProcAbnormalTerminate(toTermination(status));
            });

    // Whoever hears of the view may still give it its script object and schemes before the page loads.
    const QPointer<KxWebViewContainer> self = this;
    // A slot may delete this container, and the private data with it, so self is tested before d
    // is touched again.
    emit browserCreated();
    if (!self || !d->page)
        return;
    // Comes after the signal so that the policy and the channel include what the slots added, and
    // before the load because scripts affect only documents created afterwards.
    if (d->bridged())
        d->setUpBridge();
    if (!page.isEmpty())
        loadURL(page);
}

bool KxWebViewContainer::isBrowserCreated() const
{
    return d->view;
}

QWidget* KxWebViewContainer::getWebView() const
{
    return d->view;
}

void KxWebViewContainer::loadURL(const QString& address)
{
    loadURL(kx::webengine::toPageUrl(address));
}

void KxWebViewContainer::loadURL(const QUrl& url)
{
    if (!d->page) {
        d->log(QStringLiteral("No web view to load %1 in.").arg(url.toString()));
        return;
    }
    if (d->bridged() && !kx::webengine::isUnderResources(url)) {
        // The page would refuse it too, but without a word to whoever asked.
        d->log(kx::webengine::refusedToLeave(url));
        // The failure is reported from the event loop, after loadURL has returned. With this as
        // the context, nothing is emitted if the container is destroyed first.
        QTimer::singleShot(0, this, [this] { emit loadFinished(false); });
        return;
    }
    d->page->load(url);
}

QUrl KxWebViewContainer::url() const
{
    return d->page ? d->page->url() : QUrl();
}

void KxWebViewContainer::executeJavaScript(const QString& script)
{
    if (d->page)
        d->page->runJavaScript(script);
}

void KxWebViewContainer::setJavaScriptObject(const QString& name, KxWebViewAsynJSObject* object)
{
    if (!d->bridged()) {
        d->log(QStringLiteral("A view without the bridge takes no script object."));
        return;
    }
    // Passing the current object again changes nothing, not even its name.
    if (!object || object == d->object)
        return;
    // The old bridge leaves the channel while it is still alive, and only then is deleted. The old
    // script object itself is not deleted here.
    if (d->bridge) {
        if (d->channel)
            d->channel->deregisterObject(d->bridge);
        delete d->bridge.data();
    }
    d->object = object;
    d->objectName = name;
    if (!object->parent())
        object->setParent(this);
    d->bridge = new KxWebViewBridge(object, this);
    // Without a channel yet, setUpBridge registers the bridge later under the stored name.
    if (d->channel)
        d->channel->registerObject(name, d->bridge);
    // The object knows its container and bridge before initHandlers runs, so the handlers made
    // there can rely on both.
    object->setWebViewContainer(this);
    object->setBridge(d->bridge);
    object->initHandlers();
}

KxWebViewAsynJSObject* KxWebViewContainer::javaScriptObject() const
{
    return d->object;
}

void KxWebViewContainer::addCustomScheme(const KxWebViewScheme& scheme)
{
    if (scheme.name.isEmpty() || !scheme.handler)
        return;
    kx::webengine::addScheme(scheme.name, scheme.handler);
    // Names are compared without regard to case: VelkaImg is stored as velkaimg, and adding
    // velkaimg afterwards leaves one entry.
    if (!d->schemes.contains(scheme.name, Qt::CaseInsensitive))
        d->schemes.append(scheme.name.toLower());
    if (!d->page)
        return;
    d->guard->allowScheme(scheme.name);
    // A channel exists only once setUpBridge has run. Before that, setUpBridge will write the
    // policy from the full list; a view without the bridge has no policy script to renew.
    if (d->channel)
        d->updatePolicyScript();
}

void KxWebViewContainer::setEnableDrag(bool enable)
{
    d->acceptDrops = enable;
    if (d->view)
        d->view->setAcceptDrops(enable);
}

void KxWebViewContainer::setTransparentBackground(bool transparent)
{
    d->transparent = transparent;
    // White is the engine's default page colour, so turning transparency off restores the initial
    // look.
    if (d->page)
        d->page->setBackgroundColor(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
}
