#include "uikit/web_engine.h"

#include "runtime/dirs.h"
#include "uikit/logger.h"
#include "uikit/skin_image_scheme_handler.h"
#include "uikit/web_view_scheme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <map>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto kSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr QChar kQuerySeparator = u'?';

/// Hands the requests of one scheme to the handler that was added for it last and is still there.
class SchemeAdapter : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void setHandler(KxWebViewSchemeHandler* handler) { m_handler = handler; }

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        QByteArray mimeType;
        QByteArray content;
        if (!m_handler || !m_handler->resolve(job->requestUrl(), mimeType, content)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(content);
        job->reply(mimeType, buffer);
    }

private:
    QPointer<KxWebViewSchemeHandler> m_handler;
};

struct Engine
{
    enum class State { NotStarted, Running, ShutDown };

    State state = State::NotStarted;
    QWebEngineProfile* profile = nullptr;
    std::map<QByteArray, std::unique_ptr<SchemeAdapter>> schemes;
    std::vector<QPointer<QWebEnginePage>> pages;
};

Engine& engine()
{
    static Engine instance;
    return instance;
}

void registerScheme(const QByteArray& name)
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: pages of the resources folder may load it, pages of the web may not.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

SchemeAdapter& schemeAdapter(const QByteArray& name)
{
    auto& adapter = engine().schemes[name];
    if (!adapter)
        adapter = std::make_unique<SchemeAdapter>();
    return *adapter;
}

void start()
{
    Engine& e = engine();
    if (geteuid() == 0 && !qEnvironmentVariableIsSet(kSandboxVariable)) {
        KxLoggerLite::writeInfo(kx::webengine::kLogTag, L"Running as root: the renderer runs without its sandbox.");
        qputenv(kSandboxVariable, "1");
    }
    schemeAdapter(KSkinImageSchemeHandler::schemeName().toUtf8());
    for (const auto& [name, adapter] : e.schemes)
        registerScheme(name);

    // Off the record: the pages are ours and keep nothing on disk, so nothing lands outside the home.
    e.profile = new QWebEngineProfile();
    e.profile->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    e.profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    for (const auto& [name, adapter] : e.schemes)
        e.profile->installUrlSchemeHandler(name, adapter.get());
    e.state = Engine::State::Running;

    // Post routines run last added first: this one before the engine's own. It comes too late for Qt Quick,
    // whose own one is added with the first view; the suite's application shuts the engine down before that.
    qAddPostRoutine(kx::webengine::shutDown);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     kx::webengine::shutDown);
}

} // namespace

namespace kx::webengine {

QWebEngineProfile* profile()
{
    Engine& e = engine();
    if (e.state == Engine::State::NotStarted && QCoreApplication::instance())
        start();
    return e.profile;
}

bool isStarted()
{
    return engine().state != Engine::State::NotStarted;
}

void shutDown()
{
    Engine& e = engine();
    if (e.state != Engine::State::Running)
        return;
    e.state = Engine::State::ShutDown;
    for (const auto& page : e.pages)
        delete page.data();
    e.pages.clear();
    for (auto& [name, adapter] : e.schemes)
        e.profile->removeUrlSchemeHandler(adapter.get());
    delete e.profile;
    e.profile = nullptr;
}

void track(QWebEnginePage* page)
{
    auto& pages = engine().pages;
    std::erase_if(pages, [](const QPointer<QWebEnginePage>& tracked) { return tracked.isNull(); });
    pages.emplace_back(page);
}

void addScheme(const QString& scheme, KxWebViewSchemeHandler* handler)
{
    Engine& e = engine();
    const QByteArray name = scheme.toLower().toUtf8();
    const bool known = e.schemes.contains(name);
    SchemeAdapter& adapter = schemeAdapter(name);
    adapter.setHandler(handler);
    if (known || e.state != Engine::State::Running)
        return;
    KxLoggerLite::writeWarning(kx::webengine::kLogTag,
                               QStringLiteral("The scheme \"%1\" came after the engine started; it is not "
                                              "registered as local and secure.")
                                   .arg(scheme)
                                   .toStdWString());
    e.profile->installUrlSchemeHandler(name, &adapter);
}

bool isCustomScheme(const QString& scheme)
{
    return engine().schemes.contains(scheme.toLower().toUtf8());
}

bool isUnderResources(const QUrl& url)
{
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return false;
    // By name, not by target: the folder may be a link, and so may what lies in it.
    static const QString root = QDir::cleanPath(QDir(plx::dirs::resources()).absolutePath()) + u'/';
    return QDir::cleanPath(url.toLocalFile()).startsWith(root);
}

QString refusedToLeave(const QUrl& url)
{
    return QStringLiteral("Refused to leave the resources folder for %1").arg(url.toString());
}

QUrl toPageUrl(const QString& address)
{
    if (!QDir::isAbsolutePath(address))
        return QUrl(address);
    const int query = address.indexOf(kQuerySeparator);
    QUrl url = QUrl::fromLocalFile(address.left(query));
    if (query >= 0)
        url.setQuery(address.mid(query + 1));
    return url;
}

} // namespace kx::webengine
