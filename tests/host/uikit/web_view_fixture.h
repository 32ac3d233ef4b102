#pragma once

#include "host/uikit/with_application.h"
#include "support/page_driver.h"
#include "uikit/json_helper.h"
#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_container.h"
#include "uikit/web_view_js_context.h"

#include <QApplication>
#include <QEventLoop>
#include <QVariant>

#include <optional>
#include <vector>

/// A handler of the name space "fixture.tools".
class FixtureTools : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

public slots:
    /// Answers {"handler": true, "params": the call's arguments}.
    void echo(KxWebViewJSContext& context);
};

/// A page object that keeps what the page reports and answers as a test tells it to.
class FixturePageObject : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    using KxWebViewAsynJSObject::KxWebViewAsynJSObject;

    void initHandlers() override;

    /// What the page reported under `label` ("value" or "error"), once it has.
    std::optional<QVariantMap> reported(const QString& label) const;
    /// Waits until the page has reported `label`, and gives it.
    QVariantMap waitForReport(const QString& label) const;

    int initHandlersRuns = 0;
    std::vector<QVariantMap> reports;
    std::optional<KxWebViewJSContext> kept;
    QEventLoop* loop = nullptr;

public slots:
    void report(KxWebViewJSContext& context);
    /// Answers {"params", "method", "value", "args"}: the arguments as each reader sees them.
    void echo(KxWebViewJSContext& context);
    /// Keeps the call to answer it later, and answers nothing now.
    void keep(KxWebViewJSContext& context);
    /// Sets no result but asks for the default answer.
    void answerDefault(KxWebViewJSContext& context);
    /// Runs an event loop until "leave" comes, then answers {"left": true}.
    void stay(KxWebViewJSContext& context);
    /// Answers the kept call with {"late": true}, then ends the loop of "stay".
    void leave(KxWebViewJSContext& context);
    /// Takes no context, so the page cannot call it.
    void withoutContext(int value);

signals:
    void reportedSignal(KxWebViewJSContext& context);
};

/// A test with a real display, on which web views work.
class WebViewTest : public WithApplication<QApplication>
{
protected:
    static void SetUpTestSuite();

    /// A page of the fixtures in the resources folder.
    static QString fixturePage(const QString& name = QStringLiteral("bridge.html"));
    /// A bridged view with a page object, loaded with `page`, once its bridge is connected.
    void openFixture(const QString& page = fixturePage());

    /// The value of `script` in the page of `view`.
    static QVariant evaluate(KxWebViewContainer& view, const QString& script);
    /// Waits until `script` is true in the page of `view`.
    static bool waitForScript(KxWebViewContainer& view, const QString& script);
    /// Whether the log has a line that holds `text`.
    static bool logHas(const QString& text);

    KxWebViewContainer view{nullptr, QStringLiteral("fixture")};
    FixturePageObject* pageObject = new FixturePageObject(&view);
};
