/*
 * Checks the configuration service that becomes ready some time after its creation and then tells
 * its watchers. Values are stored in the configuration first, then the event loop runs until the
 * service has finished, and records are looked up by number. The second test follows watchers
 * registered before and after that moment.
 */
#include "uikit/remote_config.h"

#include "runtime/config.h"
#include "uikit/core_application.h"

#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

using RemoteConfig = WithApplication<KCoreApplication>;

/// Counts the calls that the configuration makes by name.
class Watcher : public QObject
{
    Q_OBJECT
public:
    int calls = 0;

public slots:
    void onRemoteCfgInited() { ++calls; }
};

} // namespace

TEST_F(RemoteConfig, ReadsBooleansAndNumbersOfTheConfigurationFileOnceReady)
{
    plx::config::setValue("remoteConfig/12353/crossterminal_addMobileDevice_emergency_switch", true);
    plx::config::setValue("remoteConfig/9015/timeout", 4.0);
    plx::config::setValue("remoteConfig/9015/label", "text");
    KRemoteConfig* config = KRemoteConfig::getInstance();
    ASSERT_EQ(config, application.getRemoteConfig());
    EXPECT_FALSE(config->hasInitFinished());
    // Before the service is ready a lookup gives null, even for a record whose value is already
    // stored.
    EXPECT_EQ(config->getData(12353), nullptr);

    ASSERT_TRUE(waitUntil([&] { return config->hasInitFinished(); }));
    const auto record = config->getData(12353);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->childs.size(), 1);
    const KRemoteConfigValue flag =
        record->childs.first()->values.value("crossterminal_addMobileDevice_emergency_switch");
    EXPECT_EQ(flag.kind, KRemoteConfigValue::Boolean);
    EXPECT_TRUE(flag.boolValue);

    const auto numbers = config->getData(60, 9015);
    ASSERT_NE(numbers, nullptr);
    const KRemoteConfigValue timeout = numbers->childs.first()->values.value("timeout");
    EXPECT_EQ(timeout.kind, KRemoteConfigValue::Number);
    EXPECT_DOUBLE_EQ(timeout.numberValue, 4.0);
    // Text has no kind of its own here: "label" holds text yet reads as Number, so the kind alone
    // does not prove that a number was stored.
    EXPECT_EQ(numbers->childs.first()->values.value("label").kind, KRemoteConfigValue::Number);
    EXPECT_EQ(config->getData(1), nullptr);
}

TEST_F(RemoteConfig, ALateServiceCallsItsWatchersByNameOnceItIsReady)
{
    ASSERT_TRUE(waitUntil([] { return KRemoteConfig::getInstance()->hasInitFinished(); }));
    // Set before the service below is created, so that it is still unready when the watchers
    // register.
    plx::config::setValue("remoteConfig/readyDelayMSec", 300);
    KRemoteConfig late;
    Watcher watcher;
    auto* gone = new Watcher;
    // The leading 1 is what Qt's SLOT macro puts before a slot's name. The later call without it
    // must work as well.
    late.addInitFinishedWatch(&watcher, "1onRemoteCfgInited()");
    late.addInitFinishedWatch(gone, "1onRemoteCfgInited()");
    // A watcher may be destroyed while it waits, and the service must then skip it instead of
    // calling through a dangling pointer.
    delete gone;
    drainEvents();
    EXPECT_FALSE(late.hasInitFinished());
    EXPECT_EQ(watcher.calls, 0);
    ASSERT_TRUE(waitUntil([&] { return late.hasInitFinished(); }));
    EXPECT_EQ(watcher.calls, 1);

    // A watch that comes after the end is answered at once, from the event loop.
    late.addInitFinishedWatch(&watcher, "onRemoteCfgInited()");
    // Still 1, since the call must not happen inside addInitFinishedWatch. It arrives once events
    // are processed.
    EXPECT_EQ(watcher.calls, 1);
    ASSERT_TRUE(waitUntil([&] { return watcher.calls == 2; }));
}

#include "remote_config_test.moc"
