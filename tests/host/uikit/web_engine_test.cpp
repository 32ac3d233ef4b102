#include "support/display.h"
#include "support/page_driver.h"
#include "support/wait.h"
#include "uikit/core_application.h"
#include "uikit/web_view_container.h"

#include "runtime/dirs.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <optional>

namespace {

/// A view that nobody deletes, as the add-on's panel window lives until the process ends; a global, so that it is
/// no leak.
KxWebViewContainer* g_leftOverView = nullptr;

/// Whether the view's page was still there when a post routine added after the view had drawn ran.
QPointer<QWebEnginePage> g_leftOverPage;
std::optional<bool> g_pageLeftAtPostRoutines;

void notePage()
{
    g_pageLeftAtPostRoutines = !g_leftOverPage.isNull();
}

/// The suite's application on a real display, where the views draw through Qt Quick.
class SuiteApplicationWithAView : public testing::Test
{
protected:
    static void SetUpTestSuite() { useRealDisplay(); }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    std::optional<KCoreApplication> application{std::in_place, argc, argv};
};

} // namespace

// Qt Quick adds its own post routine, which takes the scene graph away, when the first view draws. A page still
// there at the post routines takes its view down after the scene graph has gone: a crash where Qt Quick draws
// without GL.
TEST_F(SuiteApplicationWithAView, PagesThatOutliveTheirWindowsGoBeforeTheApplicationsPostRoutines)
{
    ASSERT_TRUE(browserEngineAvailable());
    g_leftOverView = new KxWebViewContainer(nullptr, QStringLiteral("left over"));
    g_leftOverView->createBrowser(plx::dirs::resources(QStringLiteral("tests/uikit/bridge.html")));
    QWebEngineView* view = engineView(g_leftOverView);
    ASSERT_TRUE(view);
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(waitForScript(view, QStringLiteral("document.readyState === 'complete'")));
    // The view draws through a widget of Qt Quick's, there once the page has drawn.
    ASSERT_TRUE(waitUntil([&] { return view->focusProxy() != nullptr; }));
    g_leftOverPage = view->page();
    // Post routines run last added first: this one runs ahead of Qt Quick's.
    qAddPostRoutine(notePage);

    application.reset();

    ASSERT_TRUE(g_pageLeftAtPostRoutines.has_value());
    EXPECT_FALSE(*g_pageLeftAtPostRoutines);
}
