#include "frame/browser_widget.h"
#include "frame/common_js_api.h"

#include "host/uikit/web_view_fixture.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

/// A page object that notes when the browser sets it up.
class RecordingPageObject : public KVelkaCommonJSAPI
{
public:
    RecordingPageObject(KxWebViewContainer* container, QStringList& steps)
        : KVelkaCommonJSAPI(container)
        , m_steps(steps)
    {
    }

    void initHandlers() override { m_steps << QStringLiteral("initHandlers"); }

private:
    QStringList& m_steps;
};

using BrowserWidget = WebViewTest;

} // namespace

TEST_F(BrowserWidget, IsReportedLaterThenStartedAndGivenItsScriptObjectBeforeItsPageLoads)
{
    QWidget host;
    KVelkaBrowserCreator creator;
    QStringList steps;
    QPointer<KVelkaBrowserWidgetBase> browser;
    int processesBeforeStart = -1;
    QObject::connect(&creator, &KVelkaBrowserCreator::createSucceeded, &host, [&](KVelkaBrowserWidgetBase* made) {
        steps << QStringLiteral("createSucceeded");
        browser = made;
        made->setContextMenuEnabled(false);
        made->setOption(KVelkaBrowserWidgetBase::FocusOnLoad, true);
        made->setProperty("startupUrl", fixturePage() + QStringLiteral("?lang=en_US&disableGlobalInfoCollect=false"));
        QObject::connect(
            made, &KVelkaBrowserWidgetBase::creatingApi, &host,
            [&](KxWebViewContainer* container, QObject** api) {
                steps << QStringLiteral("creatingApi");
                *api = new RecordingPageObject(container, steps);
            },
            Qt::DirectConnection);
        processesBeforeStart = browserProcessCount();
        steps << QStringLiteral("start");
        made->start(true);
    });

    CreateVelkaBrowserWidget(&host, &creator, QStringLiteral("kvelka_test_browser"), KxWebViewCefJsApiFlag::Bridge);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(creator.isCreateSucceeded());
    host.resize(400, 300);
    host.show();

    ASSERT_TRUE(waitUntil([&] { return browser && browser->container()->isBrowserCreated(); }));
    KxWebViewContainer& container = *browser->container();
    ASSERT_TRUE(waitForScript(container, QStringLiteral("window.bridgeState === 'connected'")));
    EXPECT_TRUE(creator.isCreateSucceeded());
    EXPECT_EQ(steps, (QStringList{"createSucceeded", "start", "creatingApi", "initHandlers"}));
    EXPECT_EQ(processesBeforeStart, 0);
    EXPECT_EQ(evaluate(container, QStringLiteral("location.search")).toString(),
              QStringLiteral("?lang=en_US&disableGlobalInfoCollect=false"));
    EXPECT_TRUE(
        browser->currentUrl().endsWith(QStringLiteral("bridge.html?lang=en_US&disableGlobalInfoCollect=false")));
    EXPECT_TRUE(waitUntil([&] { return container.getWebView()->hasFocus(); }));
    EXPECT_EQ(container.getWebView()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(BrowserWidget, ABrowserTabAsksForNoScriptObjectAndGetsNoBridge)
{
    QWidget host;
    KVelkaBrowserCreator creator;
    QPointer<KVelkaBrowserWidgetBase> browser;
    bool asked = false;
    QObject::connect(&creator, &KVelkaBrowserCreator::createSucceeded, &host, [&](KVelkaBrowserWidgetBase* made) {
        browser = made;
        QObject::connect(made, &KVelkaBrowserWidgetBase::creatingApi, &host, [&] { asked = true; });
        made->setStartupUrl(fixturePage());
        made->start(true);
    });
    CreateVelkaBrowserWidget(&host, &creator, QStringLiteral("tab"), KxWebViewCefJsApiFlag::NoBridge);

    ASSERT_TRUE(waitUntil([&] { return browser && browser->isStarted(); }));
    ASSERT_TRUE(
        waitForScript(*browser->container(), QStringLiteral("window.bridgeState && window.bridgeState !== 'pending'")));
    EXPECT_EQ(evaluate(*browser->container(), QStringLiteral("window.bridgeState")).toString(),
              QStringLiteral("This page has no bridge to the suite."));
    EXPECT_FALSE(asked);
}
