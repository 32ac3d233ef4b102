/*
 * Drives web views through the bridge between page scripts and C++ page objects: calls and
 * answers, events, navigation limits, skins and timers. Most tests open the fixture page, run a
 * script that passes a promise to the page's report function under a label, and wait for that
 * label in the page object. Scripts run asynchronously, so a test first waits for a report or a
 * page variable before it acts on what the script set up. Checks that something did not happen
 * follow a later event that shows the page or the view has moved on.
 */
#include "host/uikit/web_view_fixture.h"

#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/js_api_event_handler.h"
#include "uikit/skin_image_scheme_handler.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebChannel>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

/// The outcome that the page reported under `label`, as JSON text.
QString reportedValue(const QVariantMap& report)
{
    // Comparing as JSON text checks types as well as values: the string echo comes out as "echo"
    // with its quotes. Keys come out sorted, so {name, count} is expected as {"count", "name"}.
    return JsonHelper::convertVariantToString(report.value(QStringLiteral("value")));
}

/// The timers that the web channels of the view and the objects below them hold.
int channelTimers(QWebEngineView* view)
{
    int count = 0;
    // Both searches go through all levels of children; timers of the view itself or of other
    // objects are not counted.
    for (QWebChannel* channel : view->findChildren<QWebChannel*>()) {
        count += QAbstractEventDispatcher::instance()->registeredTimers(channel).size();
        for (QObject* part : channel->findChildren<QObject*>())
            count += QAbstractEventDispatcher::instance()->registeredTimers(part).size();
    }
    return count;
}

} // namespace

TEST_F(WebViewTest, NoBrowserProcessRunsBeforeTheFirstPage)
{
    // Attaching a page object alone must not start the browser.
    view.setJavaScriptObject(QStringLiteral("fixture"), pageObject);
    EXPECT_EQ(browserProcessCount(), 0);

    openFixture();

    EXPECT_GT(browserProcessCount(), 0);
    // Chromium refuses to run as root with its sandbox, so the variable must be "1" for root and
    // must not be for other users.
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", geteuid() == 0);
}

TEST_F(WebViewTest, BareNamesReachThePageObjectAndDottedNamesItsHandlersWithTheirParams)
{
    openFixture();
    EXPECT_EQ(pageObject->initHandlersRuns, 1);

    view.executeJavaScript(QStringLiteral(R"(
        report('bare', kvelka.call('echo', {name: 'Área 1', count: 2}));
        report('dotted', kvelka.call('fixture.tools.echo', {name: 'x'}));
    )"));

    // The map sent by the page must look the same through the three argument readers, with the
    // accented letter intact. The bare name lands in the page object's echo; the dotted one gives
    // "handler": true from FixtureTools.
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("bare"))),
              QStringLiteral(R"({"args":{"count":2,"name":"Área 1"},"method":"echo",)"
                             R"("params":{"count":2,"name":"Área 1"},"value":{"count":2,"name":"Área 1"}})"));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("dotted"))),
              QStringLiteral(R"({"handler":true,"params":{"name":"x"}})"));
}

TEST_F(WebViewTest, ANameThatReachesNoMethodTakingAContextIsAnsweredWithAnError)
{
    openFixture();
    // Besides plain unknown names, the list has real members that a page must not reach: a slot
    // without a context, the deleteLater slot that QObject brings, and a signal that does take a
    // context. The dotted names miss the method, the name space, or have nothing after the last
    // dot.
    const QStringList names = {QStringLiteral("missing"),
                               QStringLiteral("withoutContext"),
                               QStringLiteral("deleteLater"),
                               QStringLiteral("reportedSignal"),
                               QStringLiteral("fixture.tools.missing"),
                               QStringLiteral("no.such.space.echo"),
                               QStringLiteral("fixture.tools."),
                               QString()};
    // Each name is also the label of its report. Converted to JSON text it becomes a quoted script
    // literal, so missing gives report("missing", kvelka.call("missing", {})).
    for (const QString& name : names)
        view.executeJavaScript(
            QStringLiteral("report(%1, kvelka.call(%1, {}));").arg(JsonHelper::convertVariantToString(name)));

    for (const QString& name : names) {
        const QVariantMap report = pageObject->waitForReport(name);
        EXPECT_EQ(report.value(QStringLiteral("error")).toString(),
                  QStringLiteral("The page called \"%1\", which is no page method.").arg(name))
            << name.toStdString();
    }
    // Had "deleteLater" been carried out, the object would be gone by now, as the waits above ran
    // the event loop.
    EXPECT_NE(view.javaScriptObject(), nullptr);
}

TEST_F(WebViewTest, ACallThatSetsNoResultIsAnsweredOnlyWhenPublishedAndThenOnce)
{
    openFixture();
    view.executeJavaScript(QStringLiteral(R"(
        report('kept', kvelka.call('keep', {n: 1}));
        report('default', kvelka.call('answerDefault'));
    )"));
    // answerDefault sets no field, so the default answer is an empty object.
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("default"))), QStringLiteral("{}"));
    ASSERT_TRUE(waitUntil([&] { return pageObject->kept.has_value(); }));
    EXPECT_FALSE(pageObject->reported(QStringLiteral("kept")));

    // Published through a copy: the copy still stands for the page's call, and the second publish
    // of that call must have no effect.
    KxWebViewJSContext later = *pageObject->kept;
    later.result()["answer"] = "first";
    pageObject->publishResult(later);
    later.result()["answer"] = "second";
    pageObject->publishResult(later);
    // A fresh call after the double answer shows that the bridge still works and matches answers
    // to the right calls.
    view.executeJavaScript(QStringLiteral("report('after', kvelka.call('echo', {}).then(a => a.method));"));

    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("kept"))),
              QStringLiteral(R"({"answer":"first"})"));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("after"))), QStringLiteral(R"("echo")"));
}

TEST_F(WebViewTest, CallsAreAnsweredFromInsideANestedEventLoop)
{
    openFixture();
    // "stay" runs an event loop until "leave", which first answers the kept call.
    view.executeJavaScript(QStringLiteral(R"(
        const order = [];
        const stay = kvelka.call('stay').then(a => order.push('stay:' + a.left));
        kvelka.call('echo', {}).then(() => order.push('inner'));
        const kept = kvelka.call('keep').then(a => order.push('kept:' + a.late));
        kvelka.call('leave');
        report('order', Promise.all([stay, kept]).then(() => order));
    )"));

    // "inner" comes first because echo is answered while the loop of "stay" is still running.
    // "leave" then publishes the kept answer and quits the loop, and only after that does "stay"
    // return and give its own.
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("order"))),
              QStringLiteral(R"(["inner","kept:true","stay:true"])"));
}

TEST_F(WebViewTest, EventsReachTheListenersOfTheirName)
{
    // Without a view there is no event handler to broadcast through.
    FixturePageObject unattached;
    EXPECT_EQ(unattached.eventHandler(), nullptr);
    openFixture();
    // kvelka.on gives back a function that removes the listener. The removed one listens to the
    // same event as the second, so it would report if it were still registered.
    view.executeJavaScript(QStringLiteral(R"(
        const stop = kvelka.on('fixture.event', () => report('stopped listener', Promise.resolve('called')));
        stop();
        report('event', new Promise(resolve => kvelka.on('fixture.event', (data, name) => resolve({data, name}))));
        report('text', new Promise(resolve => kvelka.on('fixture.text', resolve)));
        window.listening = true;
    )"));
    // An event sent before the listeners are registered would be missed, and the script runs
    // asynchronously.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("window.listening")));

    KxJSApiEventHandler* events = pageObject->eventHandler();
    ASSERT_NE(events, nullptr);
    // A payload that parses as JSON reaches the listener as an object; the next one does not parse
    // and arrives as plain text.
    events->broadcastEvent(QStringLiteral("fixture.event"), QStringLiteral(R"({"n":1})"));
    events->broadcastEvent(QStringLiteral("fixture.text"), QStringLiteral("not JSON"));

    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("event"))),
              QStringLiteral(R"({"data":{"n":1},"name":"fixture.event"})"));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("text"))), QStringLiteral(R"("not JSON")"));
    // Checked after "event" has arrived, which was sent under the same name.
    EXPECT_FALSE(pageObject->reported(QStringLiteral("stopped listener")));
}

TEST_F(WebViewTest, ALoadThatAnotherReplacesIsNoFailure)
{
    // Takes connections but sends no reply, so the first load stays unfinished until it is
    // replaced.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    KxWebViewContainer tab(nullptr, QStringLiteral("tab"), KxWebViewCefJsApiFlag::NoBridge);
    QSignalSpy tabFinished(&tab, &KxWebViewContainer::loadFinished);
    tab.createBrowser(QStringLiteral("http://127.0.0.1:%1/never-answered").arg(silent.serverPort()));
    // Makes sure that the first load is under way. The second view below covers the other case,
    // where the replacement follows at once.
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    tab.loadURL(fixturePage());

    QSignalSpy viewFinished(&view, &KxWebViewContainer::loadFinished);
    view.setJavaScriptObject(QStringLiteral("fixture"), pageObject);
    view.createBrowser(fixturePage());
    view.loadURL(fixturePage() + QStringLiteral("?second"));

    ASSERT_TRUE(waitUntil([&] { return !tabFinished.isEmpty() && !viewFinished.isEmpty(); }));
    // Lets a further loadFinished arrive, since the lists below must hold exactly one signal with
    // true for each view.
    drainEvents();
    EXPECT_EQ(tabFinished, (QList<QVariantList>{{true}}));
    EXPECT_EQ(tab.url(), QUrl::fromLocalFile(fixturePage()));
    EXPECT_EQ(viewFinished, (QList<QVariantList>{{true}}));
    EXPECT_EQ(view.url().query(), QStringLiteral("second"));
}

TEST_F(WebViewTest, OnlyABridgedViewGivesTheBridgeAndOnlyToPagesOfTheResourcesFolder)
{
    KxWebViewContainer tab(nullptr, QStringLiteral("tab"), KxWebViewCefJsApiFlag::NoBridge);
    auto* refused = new FixturePageObject(&tab);
    tab.setJavaScriptObject(QStringLiteral("fixture"), refused);
    tab.createBrowser(fixturePage());
    // The state may be unset or 'pending' while the page loads; waiting past both leaves the final
    // one.
    ASSERT_TRUE(waitForScript(tab, QStringLiteral("window.bridgeState && window.bridgeState !== 'pending'")));
    EXPECT_EQ(evaluate(tab, QStringLiteral("window.bridgeState")).toString(),
              QStringLiteral("This page has no bridge to the suite."));
    // `qt` is the object through which a page reaches its web channel, so here the page has no
    // transport at all.
    EXPECT_EQ(evaluate(tab, QStringLiteral("typeof qt")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(refused->initHandlersRuns, 0);

    // The same page, copied out of the resources folder, is not shown.
    const QString outside = temporaryPath(QStringLiteral("outside/bridge.html"));
    // QFile::copy does not create missing folders.
    QDir().mkpath(QFileInfo(outside).path());
    ASSERT_TRUE(QFile::copy(fixturePage(), outside));
    QSignalSpy finished(&view, &KxWebViewContainer::loadFinished);
    view.setJavaScriptObject(QStringLiteral("fixture"), pageObject);
    view.createBrowser(outside);
    EXPECT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_TRUE(logHas(
        QStringLiteral("Refused to leave the resources folder for %1").arg(QUrl::fromLocalFile(outside).toString())));
    EXPECT_NE(view.url(), QUrl::fromLocalFile(outside));
    // A refused page still ends its load, with false, so a caller waiting for loadFinished is not
    // left hanging.
    EXPECT_EQ(finished, (QList<QVariantList>{{false}}));
}

TEST_F(WebViewTest, APageWithTheBridgeLoadsNothingFromElsewhereAndCannotLeave)
{
    // A real server on this machine: a request that slips through would show up as a connection,
    // whatever the page itself reports.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    const QString outsideFile = temporaryPath(QStringLiteral("outside.svg"));
    QFile file(outsideFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid image, so that "blocked" cannot come from a file that fails to decode.
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    file.close();
    openFixture();

    // Each attempt resolves whether it works or not, so Promise.all waits for the four of them and
    // keeps their order. The 'no-cors' mode keeps the fetch from failing merely because the server
    // sends no permission header.
    view.executeJavaScript(QStringLiteral(R"(
        const origin = %1;
        const image = (src, name) => new Promise(done => {
            const img = new Image();
            img.onload = () => done(name + ' loaded');
            img.onerror = () => done(name + ' blocked');
            img.src = src;
        });
        const socket = () => new Promise(done => {
            try {
                const ws = new WebSocket(origin.replace('http', 'ws') + '/socket');
                ws.onopen = () => done('socket open');
                ws.onerror = () => done('socket blocked');
            } catch (error) {
                done('socket blocked');
            }
        });
        report('attempts', Promise.all([
            image(origin + '/image.svg', 'image'),
            fetch(origin + '/fetch', {mode: 'no-cors'}).then(() => 'fetch loaded', () => 'fetch blocked'),
            socket(),
            image(%2, 'outside file'),
        ]));
    )")
                               .arg(JsonHelper::convertVariantToString(origin),
                                    JsonHelper::convertVariantToString(QUrl::fromLocalFile(outsideFile).toString())));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("attempts"))),
              QStringLiteral(R"(["image blocked","fetch blocked","socket blocked","outside file blocked"])"));

    // The marker lives in the document's window and would be lost if the page were replaced. Both
    // places of %1 get the same origin, for a frame and for the page itself.
    view.executeJavaScript(QStringLiteral(R"(
        window.marker = 'stayed';
        const frame = document.createElement('iframe');
        frame.src = %1 + '/frame';
        document.body.append(frame);
        location.href = %1 + '/away';
    )")
                               .arg(JsonHelper::convertVariantToString(origin)));
    // Waits for the refusal in the log, so that the marker and address are read after the attempt
    // to leave.
    EXPECT_TRUE(waitUntil(
        [&] { return logHas(QStringLiteral("Refused to leave the resources folder for %1/away").arg(origin)); }));
    EXPECT_EQ(evaluate(view, QStringLiteral("window.marker")).toString(), QStringLiteral("stayed"));
    EXPECT_EQ(view.url(), QUrl::fromLocalFile(fixturePage()));

    // Picks up a connection that may be waiting, without blocking; the check below could otherwise
    // miss it.
    server.waitForNewConnection(0);
    EXPECT_FALSE(server.hasPendingConnections());
}

TEST_F(WebViewTest, TextFromTheSuiteStaysText)
{
    openFixture();
    // If this were parsed as HTML, it would add an image whose failed load sets window.injected.
    const QString name = QStringLiteral(R"(<img src=x onerror="window.injected = true">)");
    // The text is placed in three ways: as a property, as a child and through setText. The timeout
    // lets pending page work run before the counts are taken, and the name itself goes in as a
    // JSON literal so that its quotes cannot end the script string.
    view.executeJavaScript(QStringLiteral(R"(
        report('rendered', kvelka.call('echo', {name: %1}).then(answer => {
            const list = document.getElementById('list');
            const name = answer.params.name;
            list.append(kvelka.element('li', {className: 'item', title: name, text: name}));
            list.append(kvelka.element('li', {}, name));
            list.append(kvelka.setText(document.createElement('li'), name));
            return new Promise(done => setTimeout(done)).then(() => ({
                images: document.images.length,
                texts: Array.from(list.children, item => item.textContent === name),
                injected: window.injected === true,
            }));
        }));
    )")
                               .arg(JsonHelper::convertVariantToString(name)));

    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("rendered"))),
              QStringLiteral(R"({"images":0,"injected":false,"texts":[true,true,true]})"));
}

TEST_F(WebViewTest, ScriptsOfTheSuiteRunInThePageAndItsDialogsDoNotBlock)
{
    openFixture();
    view.executeJavaScript(QStringLiteral("onRefreshCallback()"));
    ASSERT_TRUE(waitForScript(view, QStringLiteral("window.refreshCount === 1")));

    // An alert normally stops the script until someone closes it; the report behind it comes only
    // if the script goes on by itself. Its text goes to the log.
    view.executeJavaScript(QStringLiteral("alert('Heads up'); report('after alert', Promise.resolve('went on'));"));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("after alert"))), QStringLiteral(R"("went on")"));
    EXPECT_TRUE(logHas(QStringLiteral("alert: Heads up")));
}

TEST_F(WebViewTest, SkinImagesComeFromTheApplicationResources)
{
    // Added as the view reports itself made, as a page object set up then does.
    KSkinImageSchemeHandler skin;
    // Connected before openFixture, because that call creates the browser and the signal would
    // otherwise be missed.
    QObject::connect(&view, &KxWebViewContainer::browserCreated, &view, [&] {
        view.addCustomScheme({KSkinImageSchemeHandler::schemeName(), &skin});
    });
    openFixture();
    view.executeJavaScript(QStringLiteral(R"(
        const width = src => new Promise(done => {
            const img = new Image();
            img.onload = () => done(img.naturalWidth);
            img.onerror = () => done('none');
            img.src = src;
        });
        report('images', Promise.all(['velkaimg:/fixture/dot.svg', 'velkaimg:/fixture/missing.svg',
                                      'velkaimg:/fixture/notes.txt'].map(width)));
    )"));

    // The first image is 3 pixels wide. The missing file and the text file both end in onerror,
    // which gives "none".
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("images"))),
              QStringLiteral(R"([3,"none","none"])"));
}

TEST_F(WebViewTest, TheSharedStyleSheetHasALightAndADarkSkin)
{
    openFixture();
    const QString background = QStringLiteral("getComputedStyle(document.body).backgroundColor");
    // The script's value is its last expression, so the background is read after the skin has
    // changed.
    EXPECT_EQ(evaluate(view, QStringLiteral("kvelka.setSkin('dark'); ") + background).toString(),
              QStringLiteral("rgb(22, 24, 29)"));
    EXPECT_EQ(evaluate(view, QStringLiteral("kvelka.setSkin('light'); ") + background).toString(),
              QStringLiteral("rgb(246, 247, 249)"));
}

TEST_F(WebViewTest, AnAnswerForAPageThatHasGoneIsDropped)
{
    openFixture();
    view.executeJavaScript(QStringLiteral("kvelka.call('keep');"));
    ASSERT_TRUE(waitUntil([&] { return pageObject->kept.has_value(); }));
    // The copy keeps the old call; emptying `kept` lets the wait below notice the new page's call
    // instead of this one.
    KxWebViewJSContext stale = *pageObject->kept;
    pageObject->kept.reset();

    // The next document numbers its calls anew: the answer to the first call of the last one is not for it.
    view.loadURL(fixturePage() + QStringLiteral("?again"));
    // The old page was connected too, so the address has to be checked along with the state.
    ASSERT_TRUE(
        waitForScript(view, QStringLiteral("location.search === '?again' && window.bridgeState === 'connected'")));
    view.executeJavaScript(QStringLiteral("report('fresh', kvelka.call('keep'));"));
    ASSERT_TRUE(waitUntil([&] { return pageObject->kept.has_value(); }));
    // The stale answer goes out first: if it were matched to the new page's call, "fresh" would be
    // resolved with "stale".
    stale.result()["answer"] = "stale";
    pageObject->publishResult(stale);
    pageObject->kept->result()["answer"] = "fresh";
    pageObject->publishResult(*pageObject->kept);
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("fresh"))),
              QStringLiteral(R"({"answer":"fresh"})"));

    // A view that has gone takes its answers with it.
    auto gone = std::make_unique<KxWebViewContainer>(nullptr, QStringLiteral("gone"));
    auto* goneObject = new FixturePageObject(gone.get());
    gone->setJavaScriptObject(QStringLiteral("fixture"), goneObject);
    gone->createBrowser(fixturePage());
    ASSERT_TRUE(waitForScript(*gone, QStringLiteral("window.bridgeState === 'connected'")));
    gone->executeJavaScript(QStringLiteral("kvelka.call('keep');"));
    ASSERT_TRUE(waitUntil([&] { return goneObject->kept.has_value(); }));
    // Taken before the view is destroyed, since the page object that holds the original belongs to
    // it. The answer is then published through the fixture's page object, which still exists.
    KxWebViewJSContext orphan = *goneObject->kept;
    gone.reset();
    orphan.result()["answer"] = "nobody";
    pageObject->publishResult(orphan);
    // Runs what the publish may have queued, while the test can still notice trouble.
    drainEvents();
}

TEST_F(WebViewTest, AHiddenViewRunsNoTimerAndHearsItsEventsWhenShownAgain)
{
    openFixture();
    QWebEngineView* webView = engineView(&view);
    ASSERT_TRUE(webView);
    // Hidden before the call, so that the answer passes through a channel whose view is not
    // visible.
    webView->hide();
    // A round trip while hidden: the page's channel reports itself idle again afterwards.
    view.executeJavaScript(QStringLiteral("report('hidden', kvelka.call('echo', {n: 1}));"));
    pageObject->waitForReport(QStringLiteral("hidden"));
    drainEvents();
    // Calls still work while hidden, but once the events are drained no timer may remain on the
    // channel.
    EXPECT_EQ(channelTimers(webView), 0);

    webView->show();
    view.executeJavaScript(
        QStringLiteral("report('shown', new Promise(resolve => kvelka.on('fixture.event', data => resolve(data))));"
                       "window.listening = true;"));
    // The listener has to be in place before the broadcast, which then shows that events get
    // through after hiding and showing.
    ASSERT_TRUE(waitForScript(view, QStringLiteral("window.listening")));
    pageObject->eventHandler()->broadcastEvent(QStringLiteral("fixture.event"), QStringLiteral(R"({"n":2})"));
    EXPECT_EQ(reportedValue(pageObject->waitForReport(QStringLiteral("shown"))), QStringLiteral(R"({"n":2})"));
}
