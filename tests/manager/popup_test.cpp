/*
 * Drives the work area popup in its real web page with mouse and keyboard, and compares what the
 * page shows with what the manager holds. The popup tests open it through the manager's
 * notifyPopup, as the frame would, and then wait for each effect, because page and manager do not
 * change in the same instant. Further tests cover the mouse hook, the giving way between windows
 * and the synchronisation slots. The last fixture calls the page's script methods directly, with
 * no popup or page behind them.
 */
#include "manager/work_area_browser_js_api.h"
#include "manager/work_area_manager.h"
#include "manager/work_area_popup.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "frame/sync_settings.h"
#include "manager/frame_run.h"
#include "platform/mouse_hook.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/wait.h"
#include "uikit/core_application.h"
#include "uikit/web_view_js_context.h"
#include "workarea/thumbnail_mgr.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QWebEngineView>

namespace {

/// The popup of a window, opened by the corner button and driven with the mouse and the keyboard in its page.
class Popup : public StartedFrame
{
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which starts the application: Qt settles its display
        // platform when the application object is made.
        useRealDisplay();
        StartedFrame::SetUp();
    }

    KVelkaWorkAreaWidget* open()
    {
        QObject* shown = nullptr;
        // The button's place in screen coordinates: for a window 1000 wide whose corner is at 0,0
        // it starts at 900,30.
        const QRect anchor(window()->mapToGlobal(QPoint(window()->width() - 100, 30)), QSize(90, 24));
        // Called by name, so a renamed method or changed parameter types show only at run time;
        // `shown` then stays null.
        QMetaObject::invokeMethod(&manager(), "notifyPopup", Q_RETURN_ARG(QObject*, shown),
                                  Q_ARG(KVelkaMainWindow*, window()), Q_ARG(QRect, anchor));
        auto* popup = qobject_cast<KVelkaWorkAreaWidget*>(shown);
        // A failure here does not end the test, and the answer may be null, so callers assert on
        // it before they use the popup.
        EXPECT_TRUE(popup && waitUntil([&] { return popup->isVisible(); }));
        return popup;
    }

    static void blockMouseHook(bool block)
    {
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so a later reader of the same file finds it.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                  KCoreApplication::productName())
            .setValue(KCoreApplication::productVersion() + "/plugins/workarea/isBlockHook", block);
    }

    QWebEngineView* view(KVelkaWorkAreaWidget* popup)
    {
        KVelkaBrowserWidgetBase* browser = popup->browser()->webView();
        // Null while the popup has no web view; callers assert on it.
        return browser ? engineView(browser->container()) : nullptr;
    }
};

/// The popup where pictures of the tabs are kept: only while the cross-terminal entrance is off.
class PopupWithPictures : public Popup
{
protected:
    void SetUp() override
    {
        // Stored before the base SetUp starts the frame, so that the setting already holds when
        // the manager comes up.
        setPluginSetting("crossTerminalEntranceVisible", false);
        Popup::SetUp();
    }
};

TEST_F(Popup, AreaIsCreatedRenamedRecolouredAndSwitchedToByClicks)
{
    // Starting the frame alone must not start a browser process; this has to be checked before
    // open() needs one.
    EXPECT_EQ(browserProcessCount(), 0);
    KVelkaWorkAreaWidget* popup = open();
    ASSERT_TRUE(popup);
    QWebEngineView* page = view(popup);
    ASSERT_TRUE(page);
    // The frame already has areas of its own, so the test counts from here and not from zero.
    const int before = manager().getWorkAreaList().size();

    click(page, QStringLiteral("#create"));
    ASSERT_TRUE(waitUntil([&] { return manager().getWorkAreaList().size() == before + 1; }));
    // A new area starts with its name open for editing.
    ASSERT_TRUE(
        waitUntil([&] { return evaluate(page, QStringLiteral("document.activeElement.className")) == "rename"; }));
    // The name is markup on purpose. It must appear as plain text: read as markup, it would add an
    // image whose failed load changes the page's title.
    const QString name = QStringLiteral("<img src=x onerror=\"document.title='hacked'\">");
    evaluate(page, QStringLiteral("document.activeElement.select()"));
    // The keys go to the focus proxy, because a web engine view takes its input in an inner widget
    // and not in itself.
    QTest::keyClicks(page->focusProxy(), name);
    QTest::keyClick(page->focusProxy(), Qt::Key_Return);
    KVelkaWorkArea* area = nullptr;
    // The assignment inside the condition is meant: the wait ends once an area of that name
    // exists, and `area` then points to it.
    ASSERT_TRUE(waitUntil([&] { return (area = areaNamed(name)); }));
    const QString row = QStringLiteral("#areas [data-id=\"%1\"]").arg(area->getUid());
    // The row may be redrawn later than the manager's area is renamed. While it is missing, the
    // empty object gives an undefined text, which differs from the name, so the wait goes on
    // instead of failing in the script.
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(
                   page,
                   QStringLiteral("(document.querySelector(%1 + ' .title') || {}).textContent").arg(scriptString(row)))
               == name;
    }));
    // Images with embedded data do not count; one with any other source could only have come from
    // the name.
    EXPECT_EQ(evaluate(page, QStringLiteral("document.querySelectorAll('img:not([src^=\"data:\"])').length")), 0);
    EXPECT_NE(evaluate(page, QStringLiteral("document.title")), "hacked");

    click(page, row + QStringLiteral(" button[aria-label=\"Colour\"]"));
    click(page, QStringLiteral(".palette button[aria-label=\"#18a058\"]"));
    EXPECT_TRUE(waitUntil([&] { return area->getData().color == QLatin1String("#18a058"); }));

    click(page, QStringLiteral("#switch"));
    EXPECT_TRUE(waitUntil([&] { return currentArea(window()) == area; }));
    EXPECT_TRUE(waitUntil([&] { return !popup->isVisible(); }));
}

TEST_F(Popup, GivesBackTheMouseHookItTookWhateverTheSettingSaysMeanwhile)
{
    KVelkaWorkAreaWidget* popup = open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(KVelkaMouseHook::isInstalled());
    // Changed while the popup holds the hook. Closing must go by what the popup took at opening,
    // not by what the setting says now.
    blockMouseHook(true);
    popup->closeWidget();
    EXPECT_FALSE(KVelkaMouseHook::isInstalled()) << "the hook would watch every press for good";

    // Shown while the hook is kept away, it has nothing to give back, and another holder keeps its reference.
    ASSERT_TRUE(open());
    EXPECT_FALSE(KVelkaMouseHook::isInstalled());
    // A second holder takes the hook while the open popup has none. Were the popup to release by
    // the setting, which allows the hook again at closing, it would drop this holder's reference.
    KVelkaWorkAreaHelper::installMouseHook();
    blockMouseHook(false);
    popup->closeWidget();
    EXPECT_TRUE(KVelkaMouseHook::isInstalled());
    // Balances the install above, so that the last part starts with the hook gone.
    KVelkaWorkAreaHelper::uninstallMouseHook();

    // A popup that goes while it shows gives its reference back too.
    ASSERT_TRUE(open());
    EXPECT_TRUE(KVelkaMouseHook::isInstalled());
    // This is the pointer from the first open(): the test relies on a window getting the same
    // popup object each time.
    delete popup;
    EXPECT_FALSE(KVelkaMouseHook::isInstalled());
}

TEST_F(PopupWithPictures, ShowsNewPicturesOfTheTabsWhileItIsOpen)
{
    KVelkaWorkAreaWidget* popup = open();
    ASSERT_TRUE(popup);
    KVelkaWorkAreaThumbnailMgr* pictures = manager().getThumbnailMgr();
    ASSERT_TRUE(pictures);
    QWebEngineView* page = view(popup);
    ASSERT_TRUE(page);
    // Wraps the page's refresh function in one that counts and then calls the original. The
    // closing 0 gives the script a plain number as its result instead of a function.
    evaluate(page, QStringLiteral("window.refreshes = 0; const reload = onRefreshCallback;"
                                  "onRefreshCallback = () => { ++window.refreshes; reload(); }; 0"));

    // The test emits the signals itself, so no picture has to be made; each signal must lead to
    // one refresh, which takes the count to 1 and then to 2.
    emit pictures->updateFinished();
    EXPECT_TRUE(waitUntil([&] { return evaluate(page, QStringLiteral("window.refreshes")) == 1; }));
    emit pictures->restoreFinished();
    EXPECT_TRUE(waitUntil([&] { return evaluate(page, QStringLiteral("window.refreshes")) == 2; }));
}

TEST_F(Popup, APopupThatGaveWayStaysClosedUntilAskedAgain)
{
    KVelkaMainWindow* other = newWindow();
    // The new window may have become the active one, so the first is made current again before its
    // popup opens.
    window()->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return application().currentMainWindow() == window(); }));
    KVelkaWorkAreaWidget* first = open();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isVisible());
    QObject* shown = nullptr;
    // Asking for the other window's popup is what makes the first one give way.
    QMetaObject::invokeMethod(&manager(), "notifyPopup", Q_RETURN_ARG(QObject*, shown), Q_ARG(KVelkaMainWindow*, other),
                              Q_ARG(QRect, QRect(10, 10, 20, 20)));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(first->isVisible());
    // The page's own wish alone, as when its page loads again, no longer shows it.
    first->onBrowserQuerySetVisible(false);
    first->onBrowserQuerySetVisible(true);
    EXPECT_FALSE(first->isVisible());

    // `shown` still holds the other window's popup, so a null afterwards is the answer to this
    // call without a window.
    QMetaObject::invokeMethod(&manager(), "notifyPopup", Q_RETURN_ARG(QObject*, shown),
                              Q_ARG(KVelkaMainWindow*, nullptr), Q_ARG(QRect, QRect()));
    EXPECT_EQ(shown, nullptr);
}

TEST_F(Popup, ItsSynchronisationSlotsReachedByNameWriteAndKeepTheWorkAreaRecord)
{
    KVelkaWorkAreaWidget* popup = open();
    ASSERT_TRUE(popup);
    ISyncSettingsController* record = manager().getWorkAreaSettings();
    ASSERT_TRUE(record);
    record->data()->setValue("probe", "pushed");
    // invokeMethod answers false when no slot of that name can be called. A written record must no
    // longer be among the pending ones.
    ASSERT_TRUE(QMetaObject::invokeMethod(popup, "onPushClicked"));
    EXPECT_FALSE(application().syncSettings()->getPendingSettings().contains(record));

    record->data()->setValue("probe", "kept");
    ASSERT_TRUE(QMetaObject::invokeMethod(popup, "onResloveUseMeClicked"));
    EXPECT_FALSE(application().syncSettings()->getPendingSettings().contains(record));
    ASSERT_TRUE(QMetaObject::invokeMethod(popup, "onPullClicked"));
    // Pulling must keep the value that was written last, not bring back "pushed".
    EXPECT_EQ(record->data()->value("probe"), "kept");
}

/// The page's methods called directly, without a page: what they answer for ids that exist and ids that do not.
class PageMethods : public StartedFrame
{
protected:
    /// The answer's "result" text; empty when the method set none.
    static QString answer(const QString& method, const QJsonObject& params)
    {
        // Made without any of its three objects, so the answers can rest only on the parameters
        // and the manager's state.
        KVelkaWorkAreaBrowserJsApi api(nullptr, nullptr, nullptr);
        KxWebViewJSContext context(method, params);
        // The context carries the parameters in and the result out; a misspelt method name fails
        // here instead of passing as an empty answer.
        EXPECT_TRUE(
            QMetaObject::invokeMethod(&api, method.toLatin1().constData(), Q_ARG(KxWebViewJSContext&, context)));
        const Json::Value& result = context.result();
        return result.isObject() && result.isMember("result") ? QString::fromStdString(result["result"].asString())
                                                              : QString();
    }
};

TEST_F(PageMethods, AnswerWhatTheirWorkAreaFunctionDid)
{
    KVelkaWorkArea* area = currentArea();
    // An item whose tab is not there yet, as while a stored document is being reopened.
    KVelkaWorkAreaItem* reopening = addStoredItem(area, writeDocument(QStringLiteral("later.txt")));
    const QString id = area->getUid();
    const QString failure = QStringLiteral("{\"isSuccess\":false}");
    const QString success = QStringLiteral("{\"isSuccess\":true}");
    struct Case
    {
        const char* method;
        QJsonObject params;
        // Compared as exact text, so the order of the keys and the missing spaces count too.
        QString expected;
    };
    // openTag needs both ids to match: a wrong area or a wrong item fails, and the item without a
    // tab still succeeds. Renaming an unknown area sets no result text, unlike switching to it or
    // removing it. The anchor is -1,-1 because there is no popup to take it from.
    const Case cases[] = {
        {"openTag", {{"workAreaId", "no-such-area"}, {"tagId", reopening->getRecoverItem().id}}, failure},
        {"openTag", {{"workAreaId", id}, {"tagId", "no-such-item"}}, failure},
        {"openTag", {{"workAreaId", id}, {"tagId", reopening->getRecoverItem().id}}, success},
        {"switchWorkAreaWindow", {{"workAreaId", "no-such-area"}}, failure},
        {"removeWorkArea", {{"workAreaId", "no-such-area"}}, failure},
        {"renameWorkArea", {{"workAreaId", "no-such-area"}, {"name", "x"}}, QString()},
        {"setWorkAreaCustomColor", {{"workAreaId", id}, {"customColor", "#e5533d"}}, success},
        {"getAnchorPos", {}, QStringLiteral("{\"x\":-1,\"y\":-1}")},
    };
    for (const Case& test : cases)
        EXPECT_EQ(answer(QString::fromLatin1(test.method), test.params), test.expected) << test.method;
    // The success answered for the colour must also have reached the area itself.
    EXPECT_EQ(area->getData().color, QLatin1String("#e5533d"));
}

} // namespace
