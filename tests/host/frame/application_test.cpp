#include "frame/header_bar.h"
#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/startup.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"

#include "host/frame/frame_test.h"
#include "support/display.h"

#include <QLabel>
#include <QToolButton>

#include <gmock/gmock.h>

namespace {

using Application = FrameTest;

QString labelText(QWidget* widget, const char* name)
{
    auto* label = widget ? widget->findChild<QLabel*>(name) : nullptr;
    return label && !label->isHidden() ? label->text() : QString();
}

TEST_F(Application, WithoutTheAddOnItSaysSoAndRunsOn)
{
    KVelkaWorkAreaManagerProxy* proxy = application.workAreaManagerProxy();
    const QString library = temporaryPath("nowhere/libkvelkaworkarea.so");

    EXPECT_FALSE(proxy->load(library));

    EXPECT_EQ(proxy->loadError(), QStringLiteral("%1 is not there").arg(library));
    KVelkaMainWindow* window = newWindow();
    const QString line = "Work areas are not available: " + proxy->loadError();
    EXPECT_EQ(labelText(window, "statusLine"), line);
    EXPECT_EQ(labelText(window->centralArea()->startPageProxySubPage()->widget(), "addOnMessage"), line);
    EXPECT_TRUE(open(window, writeTemporaryFile("a.txt", "a")));
}

TEST_F(Application, ALibraryThatIsNoAddOnIsRefusedWithItsReason)
{
    KVelkaWorkAreaManagerProxy* proxy = application.workAreaManagerProxy();
    const QString notALibrary = writeTemporaryFile("libkvelkaworkarea.so", "not a library");
    EXPECT_FALSE(proxy->load(notALibrary));
    EXPECT_THAT(proxy->loadError().toStdString(),
                testing::StartsWith(QStringLiteral("%1 cannot be loaded: ").arg(notALibrary).toStdString()));

    // A real library of the host, which has none of the add-on's functions.
    const QString other = QCoreApplication::applicationDirPath() + "/libplx.so";
    EXPECT_FALSE(proxy->load(other));
    EXPECT_EQ(proxy->loadError(), QStringLiteral("%1 lacks the functions of the work-area add-on").arg(other));
    EXPECT_FALSE(proxy->isLoaded());
}

TEST_F(Application, WindowTitleStartsWithTheCurrentTabsTitle)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("a [*] b.txt", "a"));

    EXPECT_EQ(window->windowTitle(), "a [*][*] b.txt[*] — Qor");
    document->setText("changed");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->tabBar()->crossTerminalButton()->objectName(), "CrossTerminalBtn");
}

/// A browser tab makes its web view as it is shown, and a web view needs a real display.
class BrowserTab : public FrameTest
{
protected:
    static void SetUpTestSuite() { useRealDisplay(); }
};

TEST_F(BrowserTab, AWebPageOpensInABrowserTabOfTheCurrentWindowAndNothingElseDoes)
{
    KVelkaMainWindow* window = newWindow();
    EXPECT_FALSE(application.openBrowserPage(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(application.openBrowserPage(QUrl("javascript:alert(1)")));
    ASSERT_TRUE(application.openBrowserPage(QUrl("https://example.org/start?a=1")));
    KVelkaSubPage* current = window->centralArea()->subPages()->currentSubPage();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->widgetType(), KVelkaPluginWidget::pageBrowser);
    EXPECT_EQ(current->windowTitle(), "example.org");
    EXPECT_EQ(application.mainWindows().size(), 1);
}

TEST_F(Application, CancelledQuitKeepsTheWindowsThatWereNotClosedYet)
{
    KVelkaMainWindow* clean = newWindow();
    open(clean, writeTemporaryFile("clean.txt", "clean"));
    QPointer<KVelkaMainWindow> closed(clean);
    KVelkaMainWindow* changed = newWindow();
    open(changed, writeTemporaryFile("changed.txt", "saved"))->setText("unsaved");

    {
        SavePromptAnswer cancel(QMessageBox::Cancel);
        application.quitInOrder();
        EXPECT_EQ(cancel.answered(), 1);
    }

    EXPECT_FALSE(application.isQuitting());
    EXPECT_THAT(application.mainWindows(), testing::ElementsAre(changed));
    EXPECT_EQ(application.currentMainWindow(), changed);
    EXPECT_TRUE(waitUntil([&] { return closed.isNull(); }));
}

TEST_F(Application, OpeningAnOpenFileShowsItsTabAgain)
{
    KVelkaMainWindow* first = newWindow();
    const QString path = writeTemporaryFile("a.txt", "a");
    KVelkaQorSubPage* document = open(first, path);
    KVelkaMainWindow* second = newWindow();
    open(second, writeTemporaryFile("b.txt", "b"));

    application.openFiles({path});

    EXPECT_TRUE(document->isCurrent());
    EXPECT_EQ(second->centralArea()->subPages()->count(), 1 + 1) << "the start page and b.txt";
}

TEST_F(Application, HeaderBarModeOfTheStartUpMakesSingleDocumentWindows)
{
    application.startupInfo()->setHeaderBarMode(KVelkaHeaderBarBase::SingleDocumentMode);

    KVelkaMainWindow* window = newWindow();
    open(window, writeTemporaryFile("report.txt", "r"));

    EXPECT_EQ(window->headerBar()->mode(), KVelkaHeaderBarBase::SingleDocumentMode);
    EXPECT_FALSE(window->tabBar()->isVisibleTo(window));
    EXPECT_TRUE(window->headerBar()->isVisibleTo(window));
    EXPECT_EQ(labelText(window->headerBar(), "headerTitle"), "report.txt");
    application.startupInfo()->setHeaderBarMode(KVelkaHeaderBarBase::TabsMode);
    EXPECT_EQ(newWindow()->headerBar()->mode(), KVelkaHeaderBarBase::TabsMode);
}

} // namespace
