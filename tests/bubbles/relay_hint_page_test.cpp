/*
 * Calls the panel's script methods by name on the wrapper's API object, with a started frame
 * behind them, and reads the answers from the call context. Showing the hint puts a widget into
 * the main window, asks the panel to close and ends the "first time" state; a refused call leaves
 * all three as they were.
 */
#include "bubbles/relay_hint_widget.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "frame/main_window.h"
#include "manager/frame_run.h"
#include "manager/plugin_settings.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "uikit/remote_config.h"
#include "uikit/web_view_js_context.h"

#include <QSignalSpy>

namespace {

/// The panel page's calls for the first-use relay hint, made the way the bridge makes them.
class RelayHintPage : public StartedFrame
{
protected:
    void SetUp() override
    {
        StartedFrame::SetUp();
        wrapper = std::make_unique<KVelkaCrossTerminalJsWrapper>(nullptr, nullptr);
        wrapper->initHandlers();
        ASSERT_TRUE(wrapper->jsApi());
    }

    void TearDown() override
    {
        // The wrapper goes before the frame it was built on, the reverse of the order in `SetUp`.
        wrapper.reset();
        StartedFrame::TearDown();
    }

    Json::Value call(const char* method, const QJsonObject& params = {})
    {
        KxWebViewJSContext context(QString::fromLatin1(method), params);
        // The method is found by its name at run time, so a misspelt or missing one fails here and
        // not in the build. The context is passed by reference and has to be filled when the call
        // returns.
        EXPECT_TRUE(QMetaObject::invokeMethod(wrapper->jsApi(), method, Q_ARG(KxWebViewJSContext&, context)));
        return context.result();
    }

    static QJsonObject document()
    {
        return {{"deviceId", "pad"}, {"uuid", "writer_1_2"}, {"fileid", ""}, {"ftype", "1"}, {"name", "报告.docx"}};
    }

    std::unique_ptr<KVelkaCrossTerminalJsWrapper> wrapper;
};

TEST_F(RelayHintPage, TheHintShowsOnceAskedAndClosesThePanel)
{
    EXPECT_TRUE(call("isFirstRelayLabel")["result"].asBool());
    // Connected before the call, because the close request is expected by the time the call has
    // returned.
    QSignalSpy closing(wrapper->jsApi(), SIGNAL(queryClose()));
    EXPECT_EQ(call("showFirstRelayWidget", document())["callstatus"].asString(), "ok");
    EXPECT_EQ(closing.size(), 1);
    auto* hint = window()->findChild<KVelkaRelayHintWidget*>();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(waitUntil([&] { return hint->isVisible(); }));
    EXPECT_EQ(hint->relayInfo().tag.name, "报告.docx");
    EXPECT_EQ(hint->relayInfo().deviceId, "pad");
    EXPECT_FALSE(call("isFirstRelayLabel")["result"].asBool());
}

TEST_F(RelayHintPage, SwitchedOffRemotelyItAnswersAnErrorAndStaysTheFirstTime)
{
    plx::config::setValue("remoteConfig/9015/isRelayBubbleVisible", false);
    // The stored switch counts only once the configuration is marked as ready; until then the
    // default, visible, would hold.
    KRemoteConfig::getInstance()->finishInit();
    EXPECT_EQ(call("showFirstRelayWidget", document())["callstatus"].asString(), "error");
    EXPECT_FALSE(window()->findChild<KVelkaRelayHintWidget*>());
    // A hint that was never shown must not use up the first time.
    EXPECT_TRUE(call("isFirstRelayLabel")["result"].asBool());
}

} // namespace
