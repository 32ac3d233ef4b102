/*
 * Drives a user change through the manager from start to end. Signing in and calling onUserChanged
 * starts it, isSettingsChanging stays true while it runs, and both tests wait for that flag to
 * drop before they look at the settings user or the windows that are left.
 */
#include "manager/settings_changed_handler.h"

#include "manager/settings_wrapper.h"
#include "support/wait.h"
#include "support/with_frame.h"

#include "frame/main_window.h"

#include <QSignalSpy>

namespace {

class SettingsChange : public WithFrame
{
protected:
    KVelkaWorkAreaSettingsWrapper* wrapper()
    {
        manager->init();
        return manager->getSettingsWrapper();
    }
};

} // namespace

TEST_F(SettingsChange, ClosesTheOtherWindowsKeepsTheCurrentOneAndFollowsTheNewUser)
{
    // QPointer turns null when its window is deleted, so the last loop can look at windows that
    // may be gone by then.
    QList<QPointer<KVelkaMainWindow>> windows;
    for (int i = 0; i < 3; ++i)
        windows.append(application.createMainWindow());
    KVelkaMainWindow* current = application.currentMainWindow();
    ASSERT_NE(current, nullptr);
    KVelkaWorkAreaSettingsWrapper* settings = wrapper();
    QSignalSpy changed(settings, &KVelkaWorkAreaSettingsWrapper::settingsChanged);

    accounts().signIn("frank");
    settings->onUserChanged();
    EXPECT_TRUE(manager->isSettingsChanging());
    EXPECT_TRUE(current->property("ForceClose").toBool());
    settings->onUserChanged();

    ASSERT_TRUE(waitUntil([&] { return !manager->isSettingsChanging(); }));
    EXPECT_EQ(changed.count(), 1) << "a second announcement during the change is ignored";
    EXPECT_EQ(settings->settingsUserId(), "frank");
    EXPECT_EQ(application.mainWindows(), QList<KVelkaMainWindow*>{current});
    for (const auto& window : windows)
        EXPECT_TRUE(!window || window == current);
}

TEST_F(SettingsChange, EndsWithoutAnyWindow)
{
    // The test creates no window, so the change has to finish with nothing to close.
    KVelkaWorkAreaSettingsWrapper* settings = wrapper();
    accounts().signIn("grace");
    settings->onUserChanged();
    ASSERT_TRUE(waitUntil([&] { return !manager->isSettingsChanging(); }));
    EXPECT_EQ(settings->settingsUserId(), "grace");
}
