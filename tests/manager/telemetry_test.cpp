/*
 * Checks the names and values of the posted events, the switch that holds one of them back, and
 * the behaviour without an application object. Each test posts through the public functions and
 * reads the recorded events back by name.
 */
#include "manager/telemetry.h"

#include "manager/plugin_settings.h"
#include "support/recorded_lines.h"
#include "support/wait.h"

#include "uikit/core_application.h"

#include <QJsonObject>

#include "host/uikit/with_application.h"

#include <gtest/gtest.h>

namespace {

using Telemetry = WithApplication<KCoreApplication>;

// Gives the values of the event if it was posted exactly once. Otherwise the result holds the
// number of events, so two of them give {"count": 2} and a failed comparison shows what went
// wrong.
QJsonObject onlyValues(const QString& event)
{
    const auto events = telemetryEvents(event);
    return events.size() == 1 ? events[0]["values"].toObject() : QJsonObject{{"count", int(events.size())}};
}

} // namespace

TEST_F(Telemetry, WorkAreaEventsNameTheApplication)
{
    postWorkAreaEvent(WorkAreaEvent::Click, "ui_right_corner_workspace_click");
    postWorkAreaEvent(WorkAreaEvent::PanelShow);
    EXPECT_EQ(onlyValues("workspace_click"), QJsonObject({{"component", QCoreApplication::applicationName()},
                                                          {"click", "ui_right_corner_workspace_click"}}));
    EXPECT_EQ(onlyValues("workspace_panelshow"), QJsonObject({{"component", QCoreApplication::applicationName()}}));
}

TEST_F(Telemetry, TabMenuActionsCarryTheMenusFileAndTheirOwnValue)
{
    // Three calls give two events, since an empty action name posts nothing. "refreshPageAction"
    // has a value of its own, "refresh", while an unlisted name is passed on unchanged. Fields
    // missing from the menu's information are posted as empty strings.
    postTabMenuActionEvent("refreshPageAction", {});
    postTabMenuActionEvent("someNewAction", {{"component", "qor"}, {"file_type", "local"}, {"suffix", "docx"}});
    postTabMenuActionEvent("", {{"component", "qor"}});

    const auto events = telemetryEvents("workspace_rightmenuclick");
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]["values"].toObject(),
              QJsonObject({{"component", ""}, {"file_type", ""}, {"suffix", ""}, {"menuclick", "refresh"}}));
    EXPECT_EQ(events[1]["values"].toObject(),
              QJsonObject(
                  {{"component", "qor"}, {"file_type", "local"}, {"suffix", "docx"}, {"menuclick", "someNewAction"}}));
}

TEST_F(Telemetry, TheCloseAllWindowsEventWaitsForItsSwitch)
{
    // The test has not turned the switch on, and without it this event is dropped.
    postWorkAreaEvent(WorkAreaEvent::CloseAllWindows, "3");
    EXPECT_TRUE(telemetryEvents("workspace_closeallwindows").isEmpty());
}

TEST_F(Telemetry, TheSwitchIsReadOncePerEvent)
{
    KVelkaWorkAreaSettings().setValue("eventswitch/workspace_closeallwindows", true);
    postWorkAreaEvent(WorkAreaEvent::CloseAllWindows, "3");
    // Turning the switch off has no effect any more, because the value read for the first post is
    // kept. A switch must therefore be set before its event is first posted.
    KVelkaWorkAreaSettings().setValue("eventswitch/workspace_closeallwindows", false);
    EXPECT_TRUE(isEventSwitchEnabled("workspace_closeallwindows"));
    EXPECT_EQ(onlyValues("workspace_closeallwindows")["window_num"].toString(), "3");
}

TEST_F(Telemetry, ManualRelayEventsCarrySourceAndBrand)
{
    postManuRelayLoginShow();
    postManuRelaySingleDocs(true, "3");
    // This event may be recorded only after the call has returned, so the test waits for it before
    // checking either one.
    ASSERT_TRUE(waitUntil([] { return !telemetryEvents("manurelay_singledocs").isEmpty(); }));
    EXPECT_EQ(onlyValues("manurelay_loginshow"), QJsonObject({{"source", "1"}, {"brand", "1"}}));
    EXPECT_EQ(onlyValues("manurelay_singledocs"),
              QJsonObject({{"source", "1"}, {"brand", "1"}, {"type", "1"}, {"state", "3"}, {"reason", "0"}}));
}

// Uses plain TEST without the fixture, so no application object is created for these calls.
TEST(TelemetryWithoutApplication, PostsNothingAndDoesNotFail)
{
    postWorkAreaEvent(WorkAreaEvent::PanelShow);
    postManuRelayLoginSuccess();
    EXPECT_TRUE(telemetryEvents("workspace_panelshow").isEmpty());
    EXPECT_TRUE(telemetryEvents("manurelay_loginsuccess").isEmpty());
}
