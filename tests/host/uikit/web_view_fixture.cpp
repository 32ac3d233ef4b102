/*
 * Implements the page object, its handler and the test base that the web view tests share. A page
 * calls a slot with a context; the slot fills the context's result, keeps the context for later,
 * or stores what the page reported so that a test can wait for it by label. Opening the fixture
 * attaches the page object, loads the page and waits until the bridge is connected, and only then
 * can scripts call the slots.
 */
#include "host/uikit/web_view_fixture.h"

#include "runtime/dirs.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/wait.h"
#include "uikit/logger.h"

#include <QDir>
#include <QFile>
#include <QWebEngineView>

#include <gtest/gtest.h>

void FixtureTools::echo(KxWebViewJSContext& context)
{
    // Marks the answer as the handler's, to tell it from the page object's own echo.
    context.result()["handler"] = true;
    context.result()["params"] = JsonHelper::variantToJsonValue(parseContextArgs(context));
}

void FixturePageObject::initHandlers()
{
    ++initHandlersRuns;
    setHandler(QStringLiteral("fixture.tools"), new FixtureTools(this, this));
}

std::optional<QVariantMap> FixturePageObject::reported(const QString& label) const
{
    // If a label was reported twice, the first report is the one found.
    for (const QVariantMap& entry : reports)
        if (entry.value(QStringLiteral("label")).toString() == label)
            return entry;
    return std::nullopt;
}

QVariantMap FixturePageObject::waitForReport(const QString& label) const
{
    // On a timeout this records a failure and gives an empty map, so the test goes on and its
    // comparison fails too.
    if (!waitUntil([&] { return reported(label).has_value(); })) {
        ADD_FAILURE() << "the page did not report " << label.toStdString();
        return {};
    }
    return *reported(label);
}

void FixturePageObject::report(KxWebViewJSContext& context)
{
    reports.push_back(parseContextArgs(context));
}

void FixturePageObject::echo(KxWebViewJSContext& context)
{
    // The same arguments are read in three ways: as a map, as a plain value and through
    // parseContextArgs.
    context.result()["params"] = JsonHelper::variantToJsonValue(context.getMap(KxWebViewJSContext::kParamsKey));
    context.result()["method"] = context.getValue(KxWebViewJSContext::kMethodKey).toString().toStdString();
    context.result()["value"] = JsonHelper::variantToJsonValue(context.getValue(KxWebViewJSContext::kParamsKey));
    context.result()["args"] = JsonHelper::variantToJsonValue(parseContextArgs(context));
}

void FixturePageObject::keep(KxWebViewJSContext& context)
{
    // A copy that outlives the call; a second "keep" replaces the first.
    kept = context;
}

void FixturePageObject::answerDefault(KxWebViewJSContext& context)
{
    context.setDefaultPublishResult(true);
}

void FixturePageObject::stay(KxWebViewJSContext& context)
{
    QEventLoop nested;
    // Points at a local object, so it is cleared again before this function returns.
    loop = &nested;
    nested.exec();
    loop = nullptr;
    context.result()["left"] = true;
}

void FixturePageObject::leave(KxWebViewJSContext&)
{
    // The kept call is answered before the loop is told to quit, so its answer goes out ahead of
    // that of "stay".
    if (kept) {
        kept->result()["late"] = true;
        publishResult(*kept);
    }
    if (loop)
        loop->quit();
}

void FixturePageObject::withoutContext(int)
{
}

void WebViewTest::SetUpTestSuite()
{
    useRealDisplay();
}

QString WebViewTest::fixturePage(const QString& name)
{
    return plx::dirs::resources(QStringLiteral("tests/uikit/") + name);
}

void WebViewTest::openFixture(const QString& page)
{
    // The object is set before the browser is created, so that it is there when the page connects.
    view.setJavaScriptObject(QStringLiteral("fixture"), pageObject);
    view.createBrowser(page);
    view.getWebView()->resize(400, 300);
    view.getWebView()->show();
    ASSERT_TRUE(waitForScript(view, QStringLiteral("window.bridgeState === 'connected'")));
}

QVariant WebViewTest::evaluate(KxWebViewContainer& view, const QString& script)
{
    QWebEngineView* webView = engineView(&view);
    // No web view gives an invalid value, which waitForScript reads as false and tries again. The
    // `::` is needed because this member hides the free function.
    return webView ? ::evaluate(webView, script) : QVariant();
}

bool WebViewTest::waitForScript(KxWebViewContainer& view, const QString& script)
{
    return waitUntil([&] { return evaluate(view, script).toBool(); });
}

bool WebViewTest::logHas(const QString& text)
{
    // Flushed first, so that lines still in the logger reach the file that is read here.
    KxLoggerLite::flush();
    QFile log(QDir(plx::dirs::dedivoHome()).filePath(QStringLiteral("logs/qor.log")));
    return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text);
}
