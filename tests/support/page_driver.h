#pragma once

#include <QString>
#include <QVariant>

class KxWebViewContainer;
class QWebEngineView;

// Drives a page of a real browser engine the way a person would: reads what it shows and clicks where things are.
// Each call waits for the page's answer, never for a fixed time.

/// The value of `script` in the page of `view`; null when the page gives no answer.
QVariant evaluate(QWebEngineView* view, const QString& script);
/// Waits until `script` is true in the page of `view`.
bool waitForScript(QWebEngineView* view, const QString& script);
/// `text` as a quoted script string.
QString scriptString(const QString& text);
/// The text of the first element that `selector` finds, once there is one.
QString textOf(QWebEngineView* view, const QString& selector);
/// Clicks the element that the script expression `element` finds, once it is there and visible, at 1/`part` of its
/// width.
void clickElement(QWebEngineView* view, const QString& element, int part = 2);
/// Clicks the middle of the first element that `selector` finds, once it is there.
void click(QWebEngineView* view, const QString& selector);
/// The engine's view inside a web view container, if it has one.
QWebEngineView* engineView(KxWebViewContainer* container);
/// The browser processes that this process has started.
int browserProcessCount();
/// Whether this process can still show pages: the engine starts once per process and shuts down with the first
/// application that used it, so a later application of the same process gets no web view.
bool browserEngineAvailable();
