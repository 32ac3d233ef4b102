#include "crossterminaljsapipanel/panel.h"

#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "crossterminaljsapipanel/panel_shadow.h"
#include "crossterminaljsapipanel/panel_skeleton.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "crossterminaljsapipanel/panel_version_adapter.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/frame_run.h"
#include "platform/mouse_hook.h"
#include "softbus/business/communicator_proxy.h"
#include "softbus/cloud_service.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/recorded_lines.h"
#include "support/wait.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "runtime/config.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/lite_style.h"
#include "uikit/remote_config.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

namespace {

/// The cross-device panel of the frame's first window, opened as its corner button opens it, with its real pages in
/// the real browser engine.
class Panel : public StartedFrame
{
protected:
    void SetUp() override
    {
        useRealDisplay();
        StartedFrame::SetUp();
        // The window manager frames a new window, and moves it by doing so, once it is shown: a panel open by then
        // would close.
        ASSERT_TRUE(waitUntil([&] { return window()->frameGeometry() != window()->geometry(); }));
        drainEvents();
    }

    void TearDown() override
    {
        if (KVelkaCrossTerminalPanel* panel = KVelkaCrossTerminalPanelMgr::instance()->getCrossTerminalPanel())
            delete panel;
        StartedFrame::TearDown();
    }

    QToolButton* button() { return window()->tabBar()->crossTerminalButton(); }
    QRect buttonRect() { return {button()->mapToGlobal(QPoint(0, 0)), button()->size()}; }

    KVelkaCrossTerminalPanel* popup(const QString& source = QStringLiteral("CrossTerminalBtn"),
                                    const QVariantMap& extra = {})
    {
        QObject* shown =
            KVelkaCrossTerminalPanelMgr::instance()->popupCrossTerminalPanel(button(), buttonRect(), source, extra);
        return qobject_cast<KVelkaCrossTerminalPanel*>(shown);
    }

    static QWebEngineView* webViewOf(KVelkaCrossTerminalPanel* panel)
    {
        KVelkaBrowserWidgetBase* browser = panel->browser();
        return browser ? engineView(browser->container()) : nullptr;
    }

    static bool isSkeletonInFront(KVelkaCrossTerminalPanel* panel)
    {
        auto* skeleton = panel->findChild<KWebSkeletonLoadWidget*>();
        return skeleton && skeleton->isVisible() && !(panel->browser() && panel->browser()->isVisible());
    }

    /// A press of the left button at `point`, as the add-on's mouse hook reports it.
    static void pressAt(KVelkaCrossTerminalPanel* panel, const QPoint& point)
    {
        QCursor::setPos(point);
        ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == point; }));
        KVelkaCrossTerminalPanelMgr::instance()->onHookeMouseMsg(0, KVelkaMouseHook::LeftButtonDown, 0);
        Q_UNUSED(panel);
    }
};

} // namespace

TEST_F(Panel, TheButtonShowsTheSkeletonThenThePageAndTheSamePanelEachTime)
{
    SoftbusCenterManager::instance()->setFlags({{"newCrossPanel", false}});
    QSignalSpy created(KVelkaCrossTerminalPanelMgr::instance(), &KVelkaCrossTerminalPanelMgr::sigCrossPanelIsCreated);
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(isSkeletonInFront(panel));
    EXPECT_FALSE(panel->isLoaded());
    EXPECT_EQ(panel->adapter()->metaObject()->className(), QByteArray("CrossPanelVersionAdapterV1"));
    // Below the button, right edges aligned.
    EXPECT_EQ(panel->geometry().right(), buttonRect().right());
    EXPECT_GT(panel->geometry().top(), buttonRect().bottom());
    EXPECT_EQ(panel->width(), KLiteStyle::dpiScaledSize({400, 600}).width());

    ASSERT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    EXPECT_TRUE(panel->browser()->isVisible());
    EXPECT_EQ(KVelkaCrossTerminalPanelMgr::instance()->getSource(), "CrossTerminalBtn");
    const QList<QJsonObject> clicks = telemetryEvents("soven_click");
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].value("values").toObject().value("position").toString(), "fixedtopbar");
    EXPECT_EQ(clicks[0].value("values").toObject().value("sovenversion").toString(), "5");

    panel->close();
    EXPECT_EQ(popup("message"), panel);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(KVelkaCrossTerminalPanelMgr::instance()->getSource(), "message");
    EXPECT_FALSE(isSkeletonInFront(panel)) << "a panel shown again keeps its page";
}

TEST_F(Panel, RefusedPopupsShowNothingAndKeepTheLastSource)
{
    KVelkaCrossTerminalPanelMgr* manager = KVelkaCrossTerminalPanelMgr::instance();
    QSignalSpy before(manager, &KVelkaCrossTerminalPanelMgr::sigBeforeCrossPanelShow);
    const struct
    {
        QWidget* widget;
        QRect rect;
        QVariantMap extra;
        const char* reason;
    } cases[] = {
        {nullptr, buttonRect(), {}, "targetWidget is nullptr"},
        {button(), QRect(10, 10, 0, 20), {}, "btnGeometry is invalid"},
        {button(), buttonRect(), {{"shortcut", true}}, "shortcut popup crossterminalpanel not support web1.0"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.reason);
        EXPECT_EQ(manager->popupCrossTerminalPanel(refused.widget, refused.rect, "refused", refused.extra), nullptr);
        EXPECT_EQ(logLinesWith(refused.reason).size(), 1);
    }
    EXPECT_EQ(before.count(), 0);
    EXPECT_EQ(manager->getSource(), "unknown");
    EXPECT_EQ(manager->getCrossTerminalPanel(), nullptr);
    EXPECT_NE(manager->popupCrossTerminalPanel(button(), buttonRect(), "plain", {{"shortcut", false}}), nullptr);
}

TEST_F(Panel, APageLateToSayItIsReadyGivesWayToTheErrorPageOnceWhichShowsAndReloadsIt)
{
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->browser() != nullptr; }));
    // The time-out, before the page could answer.
    panel->onLoadOutTime();
    panel->onLoadOutTime();
    EXPECT_EQ(telemetryEvents("browser_loadtimeout").size(), 1) << "one error page a load";
    EXPECT_FALSE(isSkeletonInFront(panel)) << "the error page shows, not the skeleton";
    QWebEngineView* view = webViewOf(panel);
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return evaluate(view, "!!document.getElementById('retry')").toBool(); }));
    EXPECT_FALSE(panel->isLoaded()) << "the error page is no loaded page";

    evaluate(view, "document.getElementById('retry').click(); true");
    ASSERT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    EXPECT_TRUE(panel->browser()->container()->url().path().endsWith("/crossterminal/indexv2.html"));
    EXPECT_EQ(telemetryEvents("browser_loadtimeout").size(), 1);
}

TEST_F(Panel, APressOutsideOrAMoveOfTheWindowClosesItButAShownChildViewKeepsItOpen)
{
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    const QRect frame = panel->frameGeometry();
    pressAt(panel, frame.center());
    EXPECT_TRUE(panel->isVisible()) << "a press on the panel";

    // The child view, left of the panel, opened by the page.
    QWebEngineView* view = webViewOf(panel);
    evaluate(view, "kvelka.call('crossterminal.common.showSubWidget', {data: {workAreaId: 'w', name: 'n', tags: []},"
                   " height: 200}); true");
    KVelkaCrossTerminalJsApi* api = panel->jsWrapper()->jsApi();
    ASSERT_TRUE(waitUntil([&] { return api->getSubWidget() && api->getSubWidget()->isVisible(); }));
    const QPoint onChild = api->getSubWidget()->frameGeometry().center();
    pressAt(panel, onChild);
    EXPECT_TRUE(panel->isVisible()) << "a press on the shown child view";
    api->getSubWidget()->hide();
    pressAt(panel, onChild);
    EXPECT_FALSE(panel->isVisible()) << "a hidden child view holds nothing open";

    ASSERT_EQ(popup(), panel);
    window()->move(window()->pos() + QPoint(10, 10));
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
}

TEST_F(Panel, TheDiscoveryServicesStateReachesThePageFromTheBus)
{
    TestCloudService service;
    application().getAccountSDK()->signIn("u1");
    QSignalSpy connected(application().cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    application().cloudSvrProxy()->connectToService(service.folder());
    ASSERT_TRUE(waitUntil([&] { return connected.count() > 0; }));
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->isLoaded(); }));
    QWebEngineView* view = webViewOf(panel);
    evaluate(view, "window.heard = []; kvelka.on('crossterminal.event.discoverServiceStatus',"
                   " data => window.heard.push(data.switch)); true");

    auto discovery = [](int operation) {
        SoftBus::Protocol::DiscoverServiceReq request;
        request.operation = operation;
        SoftBus::Business::KCommunicatorProxy::instance()->discoverServiceSearch(request, [](int, auto) {});
    };
    discovery(2);
    ASSERT_TRUE(waitUntil([&] { return evaluate(view, "window.heard.join()").toString() == "true"; }));
    discovery(3);
    ASSERT_TRUE(waitUntil([&] { return evaluate(view, "window.heard.join()").toString() == "true,false"; }));
}

/// A remote configuration that becomes ready well after the panel first shows.
class LateRemoteConfiguration : public Panel
{
protected:
    void SetUp() override
    {
        plx::config::setValue("remoteConfig/readyDelayMSec", 1500);
        plx::config::setValue("remoteConfig/12353/crossterminal_addMobileDevice_emergency_switch", true);
        Panel::SetUp();
    }
};

TEST_F(LateRemoteConfiguration, TheRemoteSwitchForAddingAPhoneIsReadOnceItIsReady)
{
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(KRemoteConfig::getInstance()->hasInitFinished());
    EXPECT_FALSE(panel->getRemoteAddMobileDeviceEmergencySwitch());
    EXPECT_TRUE(waitUntil([&] { return panel->getRemoteAddMobileDeviceEmergencySwitch(); }));
}

TEST_F(Panel, ARemoteSwitchThatIsNoBooleanLeavesItOff)
{
    plx::config::setValue("remoteConfig/12353/crossterminal_addMobileDevice_emergency_switch", 1);
    KRemoteConfig::getInstance()->finishInit();
    KVelkaCrossTerminalPanel* panel = popup();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getRemoteAddMobileDeviceEmergencySwitch());
    EXPECT_EQ(logLinesWith("crossterminal_addMobileDevice_emergency_switch error").size(), 1);
}

namespace {

/// The panel's sizes and places, without its page.
class PanelGeometry : public Panel
{
protected:
    static int scaled(double value) { return int(KLiteStyle::dpiScaled(value)); }

    /// A panel of the version the flag asks for, not shown.
    std::unique_ptr<KVelkaCrossTerminalPanel> makePanel(bool newVersion)
    {
        SoftbusCenterManager::instance()->setFlags({{"newCrossPanel", newVersion}});
        return std::make_unique<KVelkaCrossTerminalPanel>();
    }

    void setWindowHeight(int height)
    {
        window()->showNormal();
        window()->resize(window()->width(), height);
        ASSERT_TRUE(waitUntil([&] { return window()->height() == height; }));
    }

    static QRect availableScreen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

TEST_F(PanelGeometry, TheClassicPanelTakesEightTenthsOfItsWindowWithinItsBoundsAndIgnoresThePagesHeight)
{
    const auto panel = makePanel(/*newVersion=*/false);
    for (const int windowHeight : {900, 700}) {
        SCOPED_TRACE(windowHeight);
        setWindowHeight(windowHeight);
        panel->adapter()->placePanel(panel.get(), button(), buttonRect());
        const int expected = std::max(scaled(600), std::min(scaled(1200), int(0.8f * float(windowHeight))));
        EXPECT_EQ(panel->height(), expected);
        panel->adapter()->modifyHeight(panel.get(), button(), buttonRect(), 300);
        EXPECT_EQ(panel->height(), expected);
    }
}

TEST_F(PanelGeometry, TheSecondVersionFollowsThePagesHeightWithinItsWindowAndOpensAtTheSkeletonsHeight)
{
    const auto panel = makePanel(/*newVersion=*/true);
    EXPECT_EQ(panel->adapter()->metaObject()->className(), QByteArray("CrossPanelVersionAdapterV2"));
    setWindowHeight(900);
    panel->adapter()->placePanel(panel.get(), button(), buttonRect());
    EXPECT_EQ(panel->size(), QSize(scaled(400), scaled(588)));
    panel->adapter()->modifyHeight(panel.get(), button(), buttonRect(), 700);
    EXPECT_EQ(panel->height(), std::max(scaled(588), 688));
    panel->adapter()->modifyHeight(panel.get(), button(), buttonRect(), 300);
    EXPECT_EQ(panel->height(), scaled(588));
    panel->adapter()->modifyHeight(panel.get(), button(), buttonRect(), 5000);
    EXPECT_EQ(panel->height(), std::max(scaled(588), int(0.8f * 900.f)));
}

TEST_F(PanelGeometry, APanelThatWouldLeaveTheScreenMovesUpAndAsideOfItsButton)
{
    const auto panel = makePanel(/*newVersion=*/false);
    const QRect screen = availableScreen();
    // Near the bottom right: pushed up, it would cover the button, so it goes to the button's left.
    const QRect bottomRight(screen.right() - 40, screen.bottom() - 30, 30, 24);
    panel->setFixedSize(400, 600);
    KVelkaCrossTerminalPanel::updatePosition(panel.get(), bottomRight, /*allowTop=*/false);
    EXPECT_EQ(panel->geometry().bottom(), screen.bottom());
    EXPECT_EQ(panel->geometry().right(), bottomRight.left());

    // Near the bottom left: pushed right onto the screen, it would cover the button again, so it goes to its right.
    const QRect bottomLeft(screen.left() + 10, screen.bottom() - 30, 30, 24);
    KVelkaCrossTerminalPanel::updatePosition(panel.get(), bottomLeft, /*allowTop=*/false);
    EXPECT_EQ(panel->geometry().left(), bottomLeft.right());

    // Taller than the screen: it starts at the screen's top when it may, else it ends at the bottom.
    panel->setFixedSize(400, screen.height() + 100);
    KVelkaCrossTerminalPanel::updatePosition(panel.get(), bottomRight, /*allowTop=*/true);
    EXPECT_EQ(panel->geometry().top(), screen.top() + scaled(4));
    KVelkaCrossTerminalPanel::updatePosition(panel.get(), bottomRight, /*allowTop=*/false);
    EXPECT_EQ(panel->geometry().bottom(), screen.bottom());
}

TEST_F(PanelGeometry, TheShadowStandsBehindThePanelWithItsBlurAndMarginAndVanishesWithAPanelWithoutHeight)
{
    QWidget panel;
    panel.setGeometry(100, 50, 400, 600);
    KVelkaCrossTerminalPanelShadowWidget shadow(&panel, "KVelkaCrossTerminalPanel_Shadow", 4, nullptr);
    shadow.updateGeometryToPanel();
    const int dx = scaled(12);
    const int dy = scaled(16);
    EXPECT_EQ(shadow.geometry(), QRect(100 - dx, 50 - dy, 400 + 2 * dx, 600 + 2 * dy));
    panel.resize(400, 0);
    shadow.updateGeometryToPanel();
    EXPECT_EQ(shadow.size(), QSize(0, 0));
}

TEST_F(Panel, TheSkeletonTakesTheColoursOfANewPalette)
{
    CrossPanelVersionAdapterV1 adapter(nullptr);
    KWebSkeletonLoadWidget skeleton(&adapter, nullptr);
    skeleton.resize(KLiteStyle::dpiScaledSize(QSize(400, 600)));
    const auto paletteOf = [](const QColor& ground, const QColor& text) {
        QPalette palette;
        palette.setColor(QPalette::Base, ground);
        palette.setColor(QPalette::Text, text);
        return palette;
    };
    skeleton.setPalette(paletteOf(Qt::white, Qt::black));
    skeleton.show();
    skeleton.stopAnimation();
    // Inside the outline's first bar, clear of its rounded corners.
    const QPoint inBar = KLiteStyle::dpiScaledRect(QRect(40, 28, 4, 4)).center();
    EXPECT_GT(skeleton.grab().toImage().pixelColor(inBar).lightness(), 128);
    skeleton.setPalette(paletteOf(Qt::black, Qt::white));
    EXPECT_LT(skeleton.grab().toImage().pixelColor(inBar).lightness(), 128);
}
