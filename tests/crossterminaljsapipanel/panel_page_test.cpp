/*
 * Runs the real web pages of the panel in a browser engine and checks both directions: what a page
 * shows for data from the application, and what a click, key or pointer event does to windows,
 * tabs and work areas. The child view and the panel's page are tested beside or inside a plain
 * window, and further tests open the real panel through its manager. Page and application answer
 * each other later, not at once, so a step waits for its condition before the next one builds on
 * it. A page counts as loaded when it has said through the script object that it is ready. A
 * device list is pushed after the page's own first list has come, since that would otherwise
 * replace it.
 */
#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/recorded_lines.h"
#include "support/start_page.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/tab_bar.h"

#include "frame/sub_page.h"
#include "runtime/dirs.h"
#include "uikit/account_sdk.h"
#include "uikit/content_dialog.h"
#include "uikit/lite_style.h"
#include "uikit/web_view_js_context.h"
#include <QToolButton>

#include <QDir>
#include <QJsonArray>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

/// A name that runs a script if a page ever takes it for markup.
const QString kMarkupName = QStringLiteral("<img src=x onerror=\"document.title='hacked'\">");

/// Pages of the real resources folder in a real browser engine, with the frame's windows and work areas behind
/// them.
class PanelPages : public StartedFrame
{
protected:
    void SetUp() override
    {
        // The display is chosen first, because starting the frame already opens windows on it.
        useRealDisplay();
        StartedFrame::SetUp();
    }

    /// No element of the page came from markup in a text, and no such text ran.
    static void expectNoInjectedMarkup(QWebEngineView* view)
    {
        // An image element shows that a text was parsed as markup even if its script has not run,
        // while the changed title shows that it did run.
        EXPECT_EQ(evaluate(view, QStringLiteral("document.querySelectorAll('img').length")), 0);
        EXPECT_NE(evaluate(view, QStringLiteral("document.title")), "hacked");
    }

    // Searches below the given owner, so the child view, the panel and a browser widget can be
    // asked in the same way.
    static QWebEngineView* webViewOf(QObject* owner) { return engineView(owner->findChild<KxWebViewContainer*>()); }

    static KVelkaSubPage* currentSubPage(KVelkaMainWindow* window)
    {
        return window->centralArea()->subPages()->currentSubPage();
    }
};

/// The child view beside the panel, with a plain window standing in for the panel that opens it.
class ChildView : public PanelPages
{
protected:
    void SetUp() override
    {
        PanelPages::SetUp();
        opener = std::make_unique<QWidget>();
        opener->setGeometry(600, 100, 400, 600);
        opener->show();
    }

    KVelkaCrossTerminalPanelSubWidget* makeView()
    {
        view = new KVelkaCrossTerminalPanelSubWidget(opener.get());
        // Left of the opener, which begins at x 600, so the two windows start apart.
        view->move(280, 100);
        return view;
    }

    // Builds the map a work area is handed over with: its id, a name and one tag for each page,
    // whose tagId is the page's item id. The name is passed separately so that a test can use one
    // the area itself does not have.
    static QVariantMap dataOf(KVelkaWorkArea* area, const QList<KVelkaSubPage*>& pages, const QString& name)
    {
        QVariantList tags;
        for (KVelkaSubPage* page : pages)
            tags.append(QVariantMap{{"tagId", page->getWorkAreaItemId()}, {"name", page->windowTitle()}});
        return {{"workAreaId", area->getUid()}, {"name", name}, {"tags", tags}};
    }

    void TearDown() override
    {
        // The opener goes while the frame is still running. It is the one object the fixture owns;
        // the view is held by a plain pointer and must not be used after this.
        opener.reset();
        PanelPages::TearDown();
    }

    std::unique_ptr<QWidget> opener;
    KVelkaCrossTerminalPanelSubWidget* view = nullptr;
};

TEST_F(ChildView, ShowsTheHandedOverTabsAsTextAndOpensTheOneClicked)
{
    const QList<KVelkaSubPage*> pages =
        openDocuments({writeDocument(QStringLiteral("first.txt")), writeDocument(QStringLiteral("second.txt"))});
    ASSERT_EQ(pages.size(), 2);
    // The second document is in front, so the click on the first row has to change the current
    // page and cannot pass by chance.
    ASSERT_EQ(currentSubPage(window()), pages[1]);
    makeView()->showSubWidget(dataOf(currentArea(), pages, kMarkupName), 240);
    ASSERT_TRUE(waitUntil([&] { return view->isPageShown(); }));
    QWebEngineView* page = webViewOf(view);
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitForScript(
        page, QStringLiteral("document.querySelector('#title').textContent === %1").arg(scriptString(kMarkupName))));
    // The rows follow the order of the tags handed over, so the first title on the page belongs to
    // the first document.
    EXPECT_EQ(textOf(page, QStringLiteral("#tabs .title")), pages[0]->windowTitle());
    expectNoInjectedMarkup(page);

    click(page, QStringLiteral("#tabs .tab-row"));
    EXPECT_TRUE(waitUntil([&] { return currentSubPage(window()) == pages[0]; }));
    // Taking a tab over closes the panel and the view.
    EXPECT_TRUE(waitUntil([&] { return !view->isVisible() && !opener->isVisible(); }));
}

TEST_F(ChildView, ShownAgainItReadsTheNewDataAndEscapeClosesIt)
{
    const QList<KVelkaSubPage*> pages = openDocuments({writeDocument(QStringLiteral("one.txt"))});
    makeView()->showSubWidget(dataOf(currentArea(), pages, QStringLiteral("Before")), 200);
    QWebEngineView* page = webViewOf(view);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#title').textContent === 'Before'")));
    // The view is closed, not destroyed: the same view and the same engine page are used again
    // below.
    view->closeSubWidget();
    ASSERT_FALSE(view->isVisible());

    // This time there are no tabs. Both the new name and the empty list have to appear, which
    // shows that the page read its data again and did not keep what it had.
    view->showSubWidget(dataOf(currentArea(), {}, QStringLiteral("After")), 200);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#title').textContent === 'After'")));
    EXPECT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#tabs .empty-state') !== null")));

    view->activateWindow();
    page->setFocus();
    // The engine's view passes its input on to its focus proxy, so a key has to be sent to that
    // widget.
    QTest::keyClick(page->focusProxy(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !view->isVisible(); }));
    // Escape closes the view alone, unlike the click on a tab, which closes the opener too.
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(ChildView, APageThatNeverSaysItIsReadyGivesWayToTheErrorPageWhichShows)
{
    makeView();
    QWebEngineView* page = webViewOf(view);
    ASSERT_TRUE(page);
    // Replaces the child page before it has loaded with one that loads but never says it is ready.
    view->findChild<KxWebViewContainer*>()->loadURL(
        plx::dirs::resources(QStringLiteral("tests/crossterminal/silent.html")));
    view->showSubWidget({{"name", "x"}}, 200);
    // The silent page sets this mark itself, so the load is known to be finished here. A finished
    // load is not enough: the page also has to report that it is ready.
    ASSERT_TRUE(waitForScript(page, QStringLiteral("document.body.dataset.silent === 'yes'")));
    EXPECT_FALSE(view->isPageShown());

    // Only the wait of the view ends this; its limit is the view's own.
    ASSERT_TRUE(waitUntil([&] { return view->isPageShown(); },
                          std::chrono::milliseconds(KVelkaCrossTerminalPanelSubWidget::kWaitReadyMSec * 2)));
    EXPECT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#retry') !== null")));
    // isPageShown tells that a page is in front, not which one, so the address is checked as well.
    EXPECT_TRUE(page->url().path().endsWith(QLatin1String("/error-link/index.html")));

    // Trying again brings the child page back.
    click(page, QStringLiteral("#retry"));
    EXPECT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#tabs') !== null")));
}

TEST_F(ChildView, AFailedLoadShowsTheErrorPage)
{
    makeView()->showSubWidget({{"name", "x"}}, 200);
    // The child page has to be up first, so that the failed load is the one started below and not
    // a disturbed first one.
    ASSERT_TRUE(waitUntil([&] { return view->isPageShown(); }));
    QWebEngineView* page = webViewOf(view);
    view->findChild<KxWebViewContainer*>()->loadURL(
        plx::dirs::resources(QStringLiteral("tests/crossterminal/missing.html")));
    // Waits for the address, since isPageShown is already true from the child page and would prove
    // nothing here.
    EXPECT_TRUE(waitUntil([&] { return page->url().path().endsWith(QLatin1String("/error-link/index.html")); }));
    EXPECT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#retry') !== null")));
    EXPECT_TRUE(view->isPageShown());
}

TEST_F(ChildView, ARendererThatKeepsCrashingIsReloadedThreeTimesThenTheViewCloses)
{
    makeView()->showSubWidget({{"name", "x"}}, 200);
    for (int crash = 0; crash < KVelkaCrossTerminalPanelSubWidget::kMaxReloads; ++crash) {
        // The handler is called directly instead of ending a real renderer. The calls follow one
        // another without a wait, so the page cannot become ready in between.
        view->onRenderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination::Crashed);
        // Each reload puts the skeleton in front until the page is ready again.
        EXPECT_FALSE(view->isPageShown());
        EXPECT_TRUE(view->isVisible());
    }
    // One crash more than kMaxReloads: the view gives up here and closes instead of loading again.
    view->onRenderProcAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination::Crashed);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ChildView, ACallWithoutParametersAlertsWithItsMethodNameAsText)
{
    makeView()->showSubWidget({{"name", "x"}}, 200);
    ASSERT_TRUE(waitUntil([&] { return view->isPageShown(); }));
    auto* api = view->findChild<KVelkaCrossTerminalPanelSubJsApi*>();
    ASSERT_TRUE(api);
    // Put into a script between single quotes without escaping, this name would end the string
    // early and run the assignment to the title.
    const QString method = QStringLiteral("x');document.title='hacked';('");
    KxWebViewJSContext context(method, {});
    api->resize(context);
    // The alert shows up as a log line, and the whole method name has to be in it, quotes
    // included.
    EXPECT_TRUE(waitUntil([&] { return !logLinesWith(QStringLiteral("alert: Call method ") + method).isEmpty(); }));
    EXPECT_NE(evaluate(webViewOf(view), QStringLiteral("document.title")), "hacked");
    // The missing parameters are reported by the alert alone; the page still gets true as its
    // answer.
    EXPECT_TRUE(context.result()["result"].asBool());
}

/// The panel's page in a browser whose script object is the page bridge, inside a plain window that stands in for
/// the panel.
class PanelPage : public PanelPages
{
protected:
    void TearDown() override
    {
        // Takes the browser and the wrapper down with the window while the frame is still running.
        holderWindow.reset();
        PanelPages::TearDown();
    }

    // Puts the page up the way its signals require: the creator is connected before the browser is
    // requested, the browser is told about its script object before it starts, and the function
    // returns once the page has said that it is ready. The page's file name can be chosen, with
    // index.html as the default.
    void open(const QString& page = QStringLiteral("index.html"))
    {
        holderWindow = std::make_unique<QWidget>();
        QWidget& holder = *holderWindow;
        holder.setGeometry(600, 60, 400, 600);
        auto* layout = new QVBoxLayout(&holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* creator = new KVelkaBrowserCreator(&holder);
        QObject::connect(
            creator, &KVelkaBrowserCreator::createSucceeded, &holder,
            [this, layout, page](KVelkaBrowserWidgetBase* created) {
                browser = created;
                layout->addWidget(created);
                // Connected before start, so that the wrapper is there when the browser asks for
                // its script object. The slot answers by writing through the pointer the signal
                // carries, so it has to run during the signal and not later.
                QObject::connect(created, &KVelkaBrowserWidgetBase::creatingApi, holderWindow.get(),
                                 [this](KxWebViewContainer* container, QObject** api) {
                                     wrapper = new KVelkaCrossTerminalJsWrapper(container, holderWindow.get());
                                     // The wrapper's handlers are not there as soon as it is
                                     // built. jsApi() is therefore used when this signal comes,
                                     // not straight after the constructor.
                                     QObject::connect(wrapper, &KVelkaCrossTerminalJsWrapper::sigJsApiHandlerInited,
                                                      holderWindow.get(), [this] { onHandlers(); });
                                     *api = wrapper;
                                 });
                created->setContextMenuEnabled(false);
                created->setStartupUrl(
                    plx::dirs::resources(QStringLiteral("kvelkaworkarea/mui/default/html/crossterminal/") + page));
                created->start(true);
            });
        CreateVelkaBrowserWidget(&holder, creator, QStringLiteral("kvelka_crossterminal_widget"),
                                 KxWebViewCefJsApiFlag::Bridge);
        holder.show();
        // The count rises when the page itself calls through the script object, so passing this
        // line proves that page, bridge and handlers work together.
        ASSERT_TRUE(waitUntil([&] { return readyCalls > 0; }));
        view = webViewOf(browser);
        ASSERT_TRUE(view);
    }

    void onHandlers()
    {
        // Counted and not just noted, so that a test which reloads the page can wait for the
        // second ready call.
        QObject::connect(wrapper->jsApi(), &KVelkaCrossTerminalJsApi::sigBrowserLoadFinished, holderWindow.get(),
                         [this] { ++readyCalls; });
    }

    // Owns the window that holds the browser, its view and the wrapper. The plain pointers below
    // are good only as long as this window lives.
    std::unique_ptr<QWidget> holderWindow;
    KVelkaBrowserWidgetBase* browser = nullptr;
    KVelkaCrossTerminalJsWrapper* wrapper = nullptr;
    QWebEngineView* view = nullptr;
    int readyCalls = 0;
};

TEST_F(PanelPage, SaysItIsReadyAtOnceAndListsTheWorkAreasWithTheirTabs)
{
    const QList<KVelkaSubPage*> pages = openDocuments({writeDocument(QStringLiteral("report.txt"))});
    open();
    EXPECT_EQ(readyCalls, 1);
    // A row is found by "area:" and the area's id, because names can repeat and can hold
    // characters that have a meaning in a selector.
    const QString row = QStringLiteral("#areas [data-key=\"area:%1\"]").arg(currentArea()->getUid());
    EXPECT_EQ(textOf(view, row + QStringLiteral(" .title")), currentArea()->getData().name);

    // A keyboard user opens the area's tabs and takes one.
    KVelkaSubPage* start = startPage(window());
    ASSERT_TRUE(start);
    // The start page is brought to the front, so that taking the document's tab at the end makes a
    // visible difference.
    start->activate();
    // The row gets the focus inside the page and the view gets it among the windows. A key reaches
    // the row only when both are done.
    evaluate(view, QStringLiteral("document.querySelector(%1).focus()").arg(scriptString(row)));
    holderWindow->activateWindow();
    view->setFocus();
    QTest::keyClick(view->focusProxy(), Qt::Key_Right);
    EXPECT_EQ(textOf(view, QStringLiteral("#areas .tags .title")), pages[0]->windowTitle());
    // Right has unfolded the area's tabs. Down goes from the row to the first of them and Return
    // takes it.
    QTest::keyClick(view->focusProxy(), Qt::Key_Down);
    QTest::keyClick(view->focusProxy(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return currentSubPage(window()) == pages[0]; }));
}

TEST_F(PanelPage, DeviceNamesDocumentNamesAndTabTitlesThatHoldMarkupShowAsText)
{
    openDocuments({writeDocument(kMarkupName + QStringLiteral(".txt"))});
    open();
    // What label sync knows here, no other device, has come; the push is then the newest list.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("document.querySelector('#devices .empty-state') !== null")));
    // One device with one open document, both named with markup, since the two names are shown by
    // different elements and each could go wrong by itself.
    const QJsonObject device{
        {"app_id", "qor"},
        {"user_id", "u1"},
        {"device_id", "other-pc"},
        {"device_name", kMarkupName},
        {"os_type", "windows"},
        {"status", 1},
        {"is_Local", false},
        {"Tags", QJsonArray{QJsonObject{{"tagId", "t1"},
                                        {"type", "pageQor"},
                                        {"suffix", "docx"},
                                        {"name", kMarkupName + QStringLiteral(".docx")},
                                        {"uuid", "writer_1_2"},
                                        {"fileId", "42"},
                                        {"ftype", "2"}}}},
    };
    const QJsonObject devices{{"callStatus", "ok"}, {"data", QJsonArray{device}}, {"dataType", 1}};
    // The list goes in as JSON text, the form in which this call takes it.
    wrapper->jsApi()->notifyJsRefreshDevices(QString::fromUtf8(QJsonDocument(devices).toJson()));
    EXPECT_EQ(textOf(view, QStringLiteral("#devices .device .title")), kMarkupName);
    EXPECT_EQ(textOf(view, QStringLiteral("#devices .document .title")), kMarkupName + QStringLiteral(".docx"));

    const QString row = QStringLiteral("#areas [data-key=\"area:%1\"]").arg(currentArea()->getUid());
    click(view, row + QStringLiteral(" .chevron"));
    // The tab's title comes from the document opened at the start and not from the device list, so
    // it is a third text that has to be checked.
    EXPECT_EQ(textOf(view, QStringLiteral("#areas .tags .title")), kMarkupName + QStringLiteral(".txt"));
    expectNoInjectedMarkup(view);
}

TEST_F(PanelPage, ANewWorkAreaIsSwitchedToSoTheNextListKeepsIt)
{
    open();
    // The counts are taken before the click, so the test does not depend on how many windows and
    // areas the started frame has.
    const int windowCount = windows().size();
    const int areaCount = manager().getWorkAreaList().size();
    click(view, QStringLiteral("#create"));
    ASSERT_TRUE(waitUntil([&] { return windows().size() == windowCount + 1; }));
    KVelkaWorkArea* created = currentArea(windows().last());
    ASSERT_TRUE(created);
    EXPECT_EQ(manager().getWorkAreaList().size(), areaCount + 1);
    EXPECT_TRUE(created->isVisible());

    // The next list still holds it, among the areas shown in a window.
    wrapper->jsApi()->notifyJsRefreshWorkareaData();
    EXPECT_EQ(textOf(view, QStringLiteral("#areas [data-key=\"area:%1\"] .title").arg(created->getUid())),
              created->getData().name);
    // Besides being on the page, the area must still be known to the manager: building the list
    // must not have dropped it.
    EXPECT_TRUE(manager().getWorkArea(created->getUid()));
}

TEST_F(PanelPage, AWorkAreaIsRenamedKeptMovedAndClosedFromItsRow)
{
    // Two areas beside the window's own, each holding one stored document, so that there are rows
    // to rename, move and close without touching the area in use.
    KVelkaWorkArea* first = addHiddenArea();
    addStoredItem(first, writeDocument(QStringLiteral("first.txt")));
    KVelkaWorkArea* second = addHiddenArea();
    addStoredItem(second, writeDocument(QStringLiteral("second.txt")));
    // Kept as text because the area is gone at the end of the test, when its pointer can no longer
    // be asked for the id.
    const QString firstId = first->getUid();
    open();
    const auto row = [](KVelkaWorkArea* area) {
        return QStringLiteral("#areas [data-key=\"area:%1\"]").arg(area->getUid());
    };
    // Brings the keyboard to a row. It waits for the row first, because the page may still be
    // drawing the list after an earlier step.
    const auto focusRow = [&](KVelkaWorkArea* area) {
        ASSERT_TRUE(
            waitForScript(view, QStringLiteral("document.querySelector(%1) !== null").arg(scriptString(row(area)))));
        evaluate(view, QStringLiteral("document.querySelector(%1).focus()").arg(scriptString(row(area))));
        holderWindow->activateWindow();
        view->setFocus();
    };

    // F2 names it; a name that holds markup stays text.
    focusRow(first);
    QTest::keyClick(view->focusProxy(), Qt::Key_F2);
    // F2 turns the name into an edit field that takes the focus by itself. The text is then set by
    // script, and Return is a real key press.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("document.activeElement.className === 'rename'")));
    evaluate(view, QStringLiteral("document.activeElement.value = %1").arg(scriptString(kMarkupName)));
    QTest::keyClick(view->focusProxy(), Qt::Key_Return);
    // The name is checked at both ends: here in the model, and below in the row that the page
    // shows.
    EXPECT_TRUE(waitUntil([&] { return first->getData().name == kMarkupName; }));
    EXPECT_TRUE(waitForScript(view, QStringLiteral("document.querySelector(%1 + ' .title').textContent === %2")
                                        .arg(scriptString(row(first)), scriptString(kMarkupName))));
    expectNoInjectedMarkup(view);

    // Kept when its window closes, and again not.
    const QString keep = QStringLiteral("document.querySelector(%1 + ' [aria-pressed]')").arg(scriptString(row(first)));
    evaluate(view, keep + QStringLiteral(".click()"));
    EXPECT_TRUE(waitUntil([&] { return first->getData().forceSave; }));
    // Waits for the button on the page and not just for the model, because the model can be ahead
    // of the page and the second click has to start from the pressed state.
    ASSERT_TRUE(waitForScript(view, keep + QStringLiteral(".getAttribute('aria-pressed') === 'true'")));
    evaluate(view, keep + QStringLiteral(".click()"));
    EXPECT_TRUE(waitUntil([&] { return !first->getData().forceSave; }));

    // Alt+Up moves the one listed lower above the other, and the order is the model's. Areas made in the same
    // second may be listed either way round.
    const QString firstListed =
        evaluate(view,
                 QStringLiteral("document.querySelector('#areas [data-key^=\"area:\"]:not([data-key=\"area:%1\"])')"
                                ".dataset.key")
                     .arg(currentArea()->getUid()))
            .toString();
    // The selector above leaves out the window's own area, so the first key belongs to one of the
    // two new ones. If it is first's key, first is the upper one, otherwise second is.
    KVelkaWorkArea* upper = firstListed == QStringLiteral("area:") + first->getUid() ? first : second;
    KVelkaWorkArea* lower = upper == first ? second : first;
    focusRow(lower);
    QTest::keyClick(view->focusProxy(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] {
        // An index of -1 would be below the other one without the area having been given a place,
        // so it does not count as moved.
        const int moved = lower->getData().posIndex;
        return moved != -1 && moved < upper->getData().posIndex;
    }));

    // Dragged by the pointer onto the other row, the first one listed goes back in front.
    const QString drag =
        QStringLiteral("(() => { const from = document.querySelector(%1), to = document.querySelector(%2);"
                       " const at = e => { const r = e.getBoundingClientRect();"
                       " return {bubbles: true, button: 0, clientX: r.x + r.width / 2, clientY: r.y + r.height / 2}; };"
                       " from.dispatchEvent(new PointerEvent('pointerdown', at(from)));"
                       " document.dispatchEvent(new PointerEvent('pointermove', at(to)));"
                       " document.dispatchEvent(new PointerEvent('pointerup', at(to))); })()")
            .arg(scriptString(row(upper)), scriptString(row(lower)));
    // The drag reads its points from where the rows stand on the page, so the page has to show the
    // new order before it begins.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("(() => { const rows = [...document.querySelectorAll("
                                                   "'#areas [data-key^=\"area:\"]')].map(r => r.dataset.key);"
                                                   " return rows.indexOf(%1) < rows.indexOf(%2); })()")
                                        .arg(scriptString(QStringLiteral("area:") + lower->getUid()),
                                             scriptString(QStringLiteral("area:") + upper->getUid()))));
    // Press, move and release are aimed at the middle of the rows: one at x 0 and y 40 that is 200
    // wide and 30 high gives the point 100, 55. The press goes to the dragged row, the other two
    // events to the document.
    evaluate(view, drag);
    EXPECT_TRUE(waitUntil([&] { return upper->getData().posIndex < lower->getData().posIndex; }));

    // Del closes it.
    focusRow(first);
    QTest::keyClick(view->focusProxy(), Qt::Key_Delete);
    // Asked by the id kept earlier, as the manager must not know the area any more.
    EXPECT_TRUE(waitUntil([&] { return !manager().getWorkArea(firstId); }));
}

TEST_F(PanelPage, ATabOfThisWindowIsShownWhileThePointerRestsOnItAndTheEarlierOneComesBack)
{
    const QList<KVelkaSubPage*> pages =
        openDocuments({writeDocument(QStringLiteral("one.txt")), writeDocument(QStringLiteral("two.txt"))});
    // Puts the second document in front, so that showing the first and coming back from it are
    // both visible changes.
    pages[1]->activate();
    open();
    const QString row = QStringLiteral("#areas [data-key=\"area:%1\"]").arg(currentArea()->getUid());
    click(view, row + QStringLiteral(" .chevron"));
    // The title goes in as a script string and is joined to the selector inside the page, which
    // picks the first document's entry by its label.
    const QString tab = QStringLiteral("document.querySelector('#areas .tags .item[aria-label=\"' + %1 + '\"]')")
                            .arg(scriptString(pages[0]->windowTitle()));
    ASSERT_TRUE(waitForScript(view, tab + QStringLiteral(" !== null")));
    // Sent by script to the entry itself, because mouseenter does not bubble and would not arrive
    // from a parent. The real pointer plays no part.
    evaluate(view, tab + QStringLiteral(".dispatchEvent(new MouseEvent('mouseenter'))"));
    EXPECT_TRUE(waitUntil([&] { return currentSubPage(window()) == pages[0]; }));
    // The event goes to the list of tabs and not to the single entry: leaving the list is what
    // brings the earlier page back.
    evaluate(view,
             QStringLiteral("document.querySelector('#areas .tags').dispatchEvent(new MouseEvent('mouseleave'))"));
    EXPECT_TRUE(waitUntil([&] { return currentSubPage(window()) == pages[1]; }));
}

TEST_F(PanelPage, SignedOutOrAloneTheDeviceListSaysWhatToDo)
{
    open();
    // The script first asks whether the button exists, as reading the text of a missing element
    // would raise an error instead of answering false.
    EXPECT_TRUE(waitForScript(view, QStringLiteral("document.querySelector('#devices .empty-state button') &&"
                                                   " document.querySelector('#devices .empty-state button')"
                                                   ".textContent === 'Sign in'")));

    application().getAccountSDK()->signIn(QStringLiteral("someone"));
    // The page is loaded again after the sign-in, so that it asks for its devices as a signed-in
    // user.
    evaluate(view, QStringLiteral("location.reload()"));
    // The first load has counted 1 and the reload makes it 2. Without this wait the next script
    // could still run in the old page.
    ASSERT_TRUE(waitUntil([&] { return readyCalls == 2; }));
    EXPECT_TRUE(waitForScript(view, QStringLiteral("document.querySelector('#devices .empty-state .title') &&"
                                                   " document.querySelector('#devices .empty-state .title')"
                                                   ".textContent === 'No other devices yet'")));
}

TEST_F(PanelPage, TheDeviceCentreAnswersThePageWhenTheCloudServiceReplies)
{
    open();
    // The call answers through a promise, later than this script returns, so the answer is put on
    // the window where the following scripts can read it.
    evaluate(view, QStringLiteral("kvelka.call('devicecenter.external.show', {}).then(a => { window.answer = a; })"));
    ASSERT_TRUE(waitForScript(view, QStringLiteral("window.answer !== undefined")));
    // This frame reaches no cloud service, so the request is answered as one that could not be sent.
    EXPECT_EQ(evaluate(view, QStringLiteral("window.answer.success")), false);
}

/// The real first-generation panel, opened below the window's corner button as the frame opens it.
class RealPanel : public PanelPages
{
protected:
    KVelkaCrossTerminalPanel* popup(bool secondVersion, const QString& source = QStringLiteral("CrossTerminalBtn"),
                                    const QVariantMap& extra = {})
    {
        // A window that the window manager still frames and places would close the panel at once.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
        // The two rectangles differ once the window manager has added its frame. From then on the
        // button's place on the screen can be relied on for the anchor.
        EXPECT_TRUE(waitUntil([&] { return window()->frameGeometry() != window()->geometry(); }));
        drainEvents();
        // Has to be set before the popup below, because the flag chooses which version the panel
        // comes up as.
        SoftbusCenterManager::instance()->setFlags({{"newCrossPanel", secondVersion}});
        QWidget* button = window()->tabBar()->crossTerminalButton();
        // The anchor is in screen coordinates, so the button's own corner is mapped to them first.
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        auto* shown = qobject_cast<KVelkaCrossTerminalPanel*>(
            KVelkaCrossTerminalPanelMgr::instance()->popupCrossTerminalPanel(button, anchor, source, extra));
        // A null panel fails here without being used and is still returned, which is why the tests
        // assert on the pointer they get.
        EXPECT_TRUE(shown && waitUntil([&] { return shown->isVisible(); }));
        return shown;
    }

    /// The panel once its page has said that it is ready.
    KVelkaCrossTerminalPanel* popupLoaded(bool secondVersion)
    {
        KVelkaCrossTerminalPanel* shown = popup(secondVersion);
        // popup() returns as soon as the panel is visible, while its page may still be loading, so
        // this second wait is needed.
        EXPECT_TRUE(shown && waitUntil([&] { return shown->isLoaded(); }));
        return shown;
    }
};

TEST_F(RealPanel, TheSecondVersionShownAgainTakesItsHeightFromThePageAgain)
{
    KVelkaCrossTerminalPanel* panel = popupLoaded(/*secondVersion=*/true);
    ASSERT_TRUE(panel);
    // The smallest height is given unscaled and goes through the scaling of the style: at a factor
    // of 1.5 the 588 become 882.
    const int smallest = int(KLiteStyle::dpiScaled(588));
    EXPECT_TRUE(waitUntil([&] { return panel->height() >= smallest; }));
    panel->close();
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));

    // Shown again, a loaded second version starts 0 px high until its page reports its height.
    ASSERT_EQ(popup(/*secondVersion=*/true), panel);
    // The same panel object has come back, so a height left at 0 from the new start would fail
    // here.
    EXPECT_TRUE(waitUntil([&] { return panel->height() >= smallest; }));
}

TEST_F(RealPanel, TheRelayNoticeOpensThePanelAtTheHandedOverDocument)
{
    KVelkaCrossTerminalPanel* panel =
        popup(/*secondVersion=*/false, QStringLiteral("message"),
              {{"device_id", "other-pc"}, {"fileId", "42"}, {"tagId", "t2"}, {"uuid", "writer_9_9"}});
    // Waits for the page after the popup, since the document to mark was handed over while the
    // panel was being opened.
    ASSERT_TRUE(panel && waitUntil([&] { return panel->isLoaded(); }));
    QWebEngineView* page = webViewOf(panel);
    ASSERT_TRUE(page);
    // What label sync knows here, no other device, has come; the pushes are then the newest lists.
    const QString settled = QStringLiteral("document.querySelector('#devices .empty-state') !== null");
    ASSERT_TRUE(waitForScript(page, settled));
    // Makes one document entry. The uuid is built from the id, so t1 gets writer_1_t1 and t2 gets
    // writer_1_t2.
    const auto tag = [](const char* id, const char* name, const char* fileId) {
        return QJsonObject{{"tagId", id},
                           {"type", "pageQor"},
                           {"suffix", "docx"},
                           {"name", name},
                           {"uuid", QStringLiteral("writer_1_%1").arg(id)},
                           {"fileId", fileId},
                           {"ftype", "2"}};
    };
    const QJsonObject device{{"app_id", "qor"},
                             {"user_id", "u1"},
                             {"device_id", "other-pc"},
                             {"device_name", "Laptop"},
                             {"status", 1},
                             {"is_Local", false},
                             {"Tags", QJsonArray{tag("t1", "notes.docx", "7"), tag("t2", "plan.docx", "42")}}};
    const QJsonObject devices{{"callStatus", "ok"}, {"data", QJsonArray{device}}, {"dataType", 1}};
    panel->jsWrapper()->jsApi()->notifyJsRefreshDevices(QString::fromUtf8(QJsonDocument(devices).toJson()));
    // Exactly one entry may be marked. It is t2, whose tag id and file id agree with the notice,
    // although the notice's uuid writer_9_9 is that of neither entry.
    EXPECT_TRUE(
        waitForScript(page, QStringLiteral("document.querySelectorAll('#devices .document.selected').length === 1"
                                           " && document.querySelector('#devices .document.selected .title')"
                                           ".textContent === 'plan.docx'")));

    // Opened from its button, the panel marks nothing.
    panel->close();
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    // The same panel again, now with the button as its source and no document handed over, so a
    // mark kept from the first opening would be found below.
    ASSERT_EQ(popup(/*secondVersion=*/false), panel);
    ASSERT_TRUE(waitForScript(page, settled));
    panel->jsWrapper()->jsApi()->notifyJsRefreshDevices(QString::fromUtf8(QJsonDocument(devices).toJson()));
    // Both entries have to be listed before a missing mark means something, since an empty list
    // has no marked entry either.
    EXPECT_TRUE(
        waitForScript(page, QStringLiteral("document.querySelectorAll('#devices .document').length === 2"
                                           " && document.querySelector('#devices .document.selected') === null")));
}

TEST_F(RealPanel, HidingThePanelClosesTheChildViewThatItsPageOpened)
{
    openDocuments({writeDocument(QStringLiteral("child.txt"))});
    KVelkaCrossTerminalPanel* panel = popupLoaded(/*secondVersion=*/false);
    ASSERT_TRUE(panel);
    QWebEngineView* page = webViewOf(panel);
    ASSERT_TRUE(page);
    const QString row = QStringLiteral("#areas [data-key=\"area:%1\"]").arg(currentArea()->getUid());
    // Answers the middle of the row as a pair of numbers, or null while the row is not there yet.
    const QString centre = QStringLiteral("(() => { const e = document.querySelector(%1); if (!e) return null;"
                                          " const r = e.getBoundingClientRect();"
                                          " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                               .arg(scriptString(row));
    QVariantList point;
    // A null answer becomes an empty list, so the wait goes on until a pair has come. The
    // assignment keeps that pair for the mouse move below.
    ASSERT_TRUE(waitUntil([&] { return (point = evaluate(page, centre).toList()).size() == 2; }));
    // A pointer move sent to the engine's input widget, since it is the pointer coming over the
    // row that makes the page open the child view.
    QTest::mouseMove(page->focusProxy(), QPoint(point[0].toInt(), point[1].toInt()));
    KVelkaCrossTerminalJsApi* api = panel->jsWrapper()->jsApi();
    // The child view is made on demand, so the pointer is checked before the view is asked whether
    // it shows.
    ASSERT_TRUE(waitUntil([&] { return api->getSubWidget() && api->getSubWidget()->isVisible(); }));
    KVelkaCrossTerminalPanelSubWidget* child = api->getSubWidget();
    // It stands to the left of the panel.
    EXPECT_LE(child->geometry().right(), panel->geometry().left());

    panel->close();
    // The child is still asked after the panel has closed: closing the panel hides it and does not
    // delete it.
    EXPECT_TRUE(waitUntil([&] { return !child->isVisible(); }));
}

TEST_F(RealPanel, TheStartPageShowsAFolderOfAnotherDeviceOnlyWhenTheServiceFoundIt)
{
    KVelkaCrossTerminalPanel* panel = popupLoaded(/*secondVersion=*/false);
    ASSERT_TRUE(panel);
    KVelkaCrossTerminalJsApi* api = panel->jsWrapper()->jsApi();
    KVelkaPage* start = window()->centralArea()->pageByType(0);
    ASSERT_TRUE(start);
    // The commands that reach the start page are recorded here, so both their number and their
    // text can be checked.
    QSignalSpy commands(start, &KVelkaPage::commandReceived);

    qor::lumo::GetCloudFileInfoResult missing;
    missing.state = 1;
    missing.path = "never";
    // The request went through but the state is not 0, so no folder was found. The next call is
    // the other way to fail, a request that did not succeed. Neither may reach the start page.
    api->onGetCloudFileInfo(true, QStringLiteral("1"), missing);
    api->onGetCloudFileInfo(false, QStringLiteral("2"), {});
    EXPECT_EQ(commands.count(), 0);

    qor::lumo::GetCloudFileInfoResult found;
    found.state = 0;
    // If the command were put together by filling one place marker after another, the %2 in this
    // path would be replaced by a later value. It has to arrive unchanged.
    found.path = "Anna %2 laptop";
    found.ids = "i1";
    found.id = "i2";
    api->onGetCloudFileInfo(true, QStringLiteral("3"), found);
    ASSERT_EQ(commands.count(), 1);
    // The path, ids and id follow the command's name in this order, divided by an ampersand.
    EXPECT_EQ(commands[0][0].toString(), "showDevicesFile&Anna %2 laptop&i1&i2");

    KxWebViewJSContext context(QStringLiteral("lookReceiveFile"), {});
    api->lookReceiveFile(context);
    // The second command is added to the first, so the count is 2 and the new one is at index 1.
    // It has the same form with fixed values and an empty last field.
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands[1][0].toString(),
              "showDevicesFile&shares\\shared file&share@virutal_item\\linkfiles@virutal_item&");
}

TEST_F(RealPanel, APageThatIsNotReadyInTimeGivesWayToTheErrorPageWhichLoadsThePageAgain)
{
    KVelkaCrossTerminalPanel* panel = popup(/*secondVersion=*/false);
    ASSERT_TRUE(panel);
    // The browser is made after the panel, so there may be none yet when the popup returns.
    ASSERT_TRUE(waitUntil([&] { return panel->browser() != nullptr; }));
    // Before the panel's page has said it is ready, the browser gets a page that never does.
    panel->browser()->load(
        QUrl::fromLocalFile(plx::dirs::resources(QStringLiteral("tests/crossterminal/silent.html"))));
    QWebEngineView* page = webViewOf(panel->browser());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForScript(page, QStringLiteral("document.body.dataset.silent === 'yes'")));
    // The silent page has finished loading, but without its ready call the panel keeps the browser
    // hidden.
    EXPECT_FALSE(panel->browser()->isVisible());

    // Twice the panel's own limit, so that a slow machine does not end the wait before the panel
    // has given up on the page.
    ASSERT_TRUE(waitUntil([&] { return panel->browser()->isVisible(); },
                          std::chrono::milliseconds(KVelkaCrossTerminalPanel::getLoadTimeout() * 2)));
    // The browser becomes visible before the error page's address is certain to be there, so the
    // address is waited for on its own.
    EXPECT_TRUE(waitUntil([&] { return page->url().path().endsWith(QLatin1String("/error-link/index.html")); }));
    ASSERT_TRUE(waitForScript(page, QStringLiteral("document.querySelector('#retry') !== null")));
    // The error page is visible, but isLoaded speaks of the panel's own page, which has not
    // reported.
    EXPECT_FALSE(panel->isLoaded());

    click(page, QStringLiteral("#retry"));
    EXPECT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    // The panel counts as loaded again, and the address shows that this is its own page and not
    // the error page.
    EXPECT_TRUE(page->url().path().endsWith(QLatin1String("/crossterminal/index.html")));
    EXPECT_TRUE(panel->browser()->isVisible());
}

TEST_F(PanelPage, TheDiscoverySwitchAsksOnceAndFollowsTheAnswer)
{
    open();
    // The starting state is checked first, as the test is about the change from off to on.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("document.querySelector('#discovery').checked === false")));
    click(view, QStringLiteral(".switch .track"));
    KLiteContentDlg* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The question is a window of its own and not part of the page, so it is looked for by
        // type among the top-level windows. A hidden dialog is passed over.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<KLiteContentDlg*>(widget); shown && shown->isVisible())
                dialog = shown;
        return dialog != nullptr;
    }));
    // Until the user has answered, the switch stays off.
    EXPECT_EQ(evaluate(view, QStringLiteral("document.querySelector('#discovery').checked")), false);
    // Stands for the user agreeing. The switch on the page may change from here on, and not by the
    // click alone.
    dialog->accept();
    EXPECT_TRUE(waitForScript(view, QStringLiteral("document.querySelector('#discovery').checked === true")));
}

TEST_F(PanelPage, OfflineItSaysThatOtherDevicesComeBackOnceOnline)
{
    // The lock creates its file but not the folder around it, so the folder has to exist first.
    QDir().mkpath(plx::dirs::dedivoHome() + QStringLiteral("/run"));
    QLockFile offline(plx::dirs::dedivoHome() + QStringLiteral("/run/qor-offline.lock"));
    // The lock has to be held before the page opens, and it stays held until the test returns and
    // the lock object goes. For that time the frame counts as offline.
    ASSERT_TRUE(offline.tryLock());
    open();
    // The notice is part of the page from the start and just hidden, so its hidden state is
    // checked and not whether it exists.
    EXPECT_TRUE(waitForScript(view, QStringLiteral("!document.querySelector('#notice').hidden")));
    EXPECT_TRUE(textOf(view, QStringLiteral("#notice")).startsWith(QLatin1String("You are offline.")));
}

} // namespace
