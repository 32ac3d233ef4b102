#pragma once

#include <QString>
#include <QUrl>

class KxWebViewSchemeHandler;
class QWebEnginePage;
class QWebEngineProfile;

/// The browser engine of the web views: started by the first page, shut down when the application quits.
namespace kx::webengine {

/// The logger tag of the web views.
inline constexpr auto kLogTag = L"webview";

/// The profile of every web view. The first call starts the engine: it turns the renderer's sandbox off when the
/// process runs as root, where the engine cannot start with it, and registers the custom schemes named so far.
/// Null once the engine has shut down.
QWebEngineProfile* profile();
bool isStarted();

/// Deletes the pages that are left, then their profile; later calls of `profile` give null. The engine itself goes
/// with the application. Runs when the application quits, when the suite's application ends without quitting, and
/// as a post routine for any other application. A page has to go while Qt Quick, which draws its view, is still
/// whole: Qt Quick's own post routine, added with the first view, runs ahead of this one.
void shutDown();

/// Deletes `page` before the engine shuts down, if it is still there then.
void track(QWebEnginePage* page);

/// Lets pages load `scheme:` addresses, answered by `handler`. A scheme named before the engine starts is
/// registered with it as a local, secure scheme.
void addScheme(const QString& scheme, KxWebViewSchemeHandler* handler);

/// Whether some view added the custom scheme `scheme`.
bool isCustomScheme(const QString& scheme);

/// Whether `url` is a file of the resources folder.
bool isUnderResources(const QUrl& url);
/// The log line of a page of the resources folder that was kept from going to `url`.
QString refusedToLeave(const QUrl& url);
/// A local path, which may end in a query, as a file address; any other text as an address.
QUrl toPageUrl(const QString& address);

} // namespace kx::webengine
