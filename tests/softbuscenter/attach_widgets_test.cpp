/*
 * Runs the two synced-file icons and their attacher inside a real application. Most tests store
 * blink settings, build an attacher from them, fetch an icon for a host, lay it on a tab bar
 * button and hand it a tag. They then read the result from the icon's mark, its animation group,
 * the button's picture and the announced and viewed state of the attacher. Two plain tests stand
 * apart: one checks a name lookup without any widget, the other fills the remote configuration
 * before it creates its own application.
 */
#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"

#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/plugin_settings.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "host/uikit/with_application.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_button.h"
#include "uikit/lite_icon_widget.h"

#include <QGraphicsEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Both durations are in milliseconds, as they end up in Qt animations. `{}` gives type 0, so
// nothing blinks in tests that do not care.
struct Blink
{
    // 0 shows no mark, 1 a still one, 2 blinks and fades out, 3 blinks and then stays for the hold
    // time.
    int type;
    int count;
    int hold;
    // Length of a single fade; one blink takes two of them, so 2 blinks at 10 last 40.
    int fade;
};

// QIcon has no comparison of its own, so icons are rendered at one fixed size and compared pixel
// by pixel.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// The id is derived from the name, so tags with different names also differ in `fid`.
LastestActivateTagInfo tagOf(const QString& fname, const QString& fformat, double ftype = 1)
{
    LastestActivateTagInfo info;
    info.deviceId = "phone-1";
    info.tag.fid = "fid-" + fname;
    info.tag.fname = fname;
    info.tag.fformat = fformat;
    info.tag.ftype = ftype;
    return info;
}

/// A main window with a button of its tab bar, on which the attacher's icons lie as the frame places them.
class AttachWidgets : public WithApplication<KVelkaApplication>
{
protected:
    // A child widget counts as visible only while its ancestors are shown, so window and button
    // must be up before an icon is placed.
    void SetUp() override
    {
        window->show();
        button->show();
    }

    /// The attacher, made after the blink settings are stored.
    SoftbusCenterHostAttacher& attacherWith(const Blink& blink)
    {
        KVelkaWorkAreaSettings settings;
        settings.setValue("blinkType", blink.type);
        settings.setValue("blinkCount", blink.count);
        settings.setValue("blinkHoldDuration", blink.hold);
        settings.setValue("blinkAnimationDuration", blink.fade);
        // On a second call the new attacher is built before the old one is destroyed, so both
        // exist for a moment.
        attacher = std::make_unique<SoftbusCenterHostAttacher>();
        return *attacher;
    }

    /// The host's icon of `type`, placed on the button.
    template<typename Icon>
    Icon* placedIcon(int type)
    {
        // The cast is unchecked: `Icon` has to be the class that belongs to `type`, left for 0 and
        // right for 1.
        auto* icon = static_cast<Icon*>(attacher->getAttachWidget(window, type));
        // setParent() hides a widget, so show() has to come after it. From here on the button owns
        // the icon.
        icon->setParent(button);
        icon->show();
        return icon;
    }

    /// The right icon, announcing a document with these blink settings.
    RightSyncFileIconWidget* announcing(const Blink& blink)
    {
        attacherWith(blink);
        auto* icon = placedIcon<RightSyncFileIconWidget>(SoftbusCenterHostAttacher::RightWidget);
        // The tag is a local, so the pointer passed to showTag() is valid only until this helper
        // returns.
        const LastestActivateTagInfo tag = tagOf("Plan.docx", "writer");
        icon->showTag(&tag, SyncFileAttachWidget::TagChanged, false);
        return icon;
    }

    static KLiteIconWidget* markOf(RightSyncFileIconWidget* icon) { return icon->findChild<KLiteIconWidget*>(); }
    // Null when the icon has no blink animation, which is how the tests recognise a still or
    // hidden mark.
    static QSequentialAnimationGroup* blinkOf(RightSyncFileIconWidget* icon)
    {
        return icon->findChild<QSequentialAnimationGroup*>();
    }

    // The button needs the window as its parent, so the window is declared first. The attacher is
    // declared last and therefore destroyed first, before the base gives up the application.
    KVelkaMainWindow* window = application.createMainWindow();
    KLiteButton* button = new KLiteButton(window, KLiteButton::ContentSize);
    std::unique_ptr<SoftbusCenterHostAttacher> attacher;
};

} // namespace

TEST_F(AttachWidgets, EachHostHasOneControllerAndItsOwnPairOfIcons)
{
    SoftbusCenterHostAttacher& hosts = attacherWith({});
    QObject first;
    auto second = std::make_unique<QObject>();

    QWidget* left = hosts.getAttachWidget(&first, SoftbusCenterHostAttacher::LeftWidget);
    ASSERT_TRUE(qobject_cast<LeftSyncFileIconWidget*>(left));
    // Asking again for the same host and side returns the same widget instead of a new one.
    EXPECT_EQ(hosts.getAttachWidget(&first, SoftbusCenterHostAttacher::LeftWidget), left);
    EXPECT_TRUE(qobject_cast<RightSyncFileIconWidget*>(hosts.getAttachWidget(&first, 1)));
    EXPECT_NE(hosts.getAttachWidget(second.get(), 0), left);
    // An unknown side and a null host both yield null.
    EXPECT_EQ(hosts.getAttachWidget(&first, 2), nullptr);
    EXPECT_EQ(hosts.getAttachWidget(nullptr, 0), nullptr);
    EXPECT_TRUE(left->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A weak pointer, so that the test itself does not keep the controller alive. It expires only
    // if nothing else holds the controller once its host is gone.
    const std::weak_ptr<AttachWidgetController> dropped = hosts.controllerFor(second.get());
    second.reset();
    EXPECT_TRUE(dropped.expired());
    // Icons that were never given a parent are top-level widgets, which no parent deletes, so the
    // test does it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<SyncFileAttachWidget*>(widget))
            delete widget;
    }
}

TEST_F(AttachWidgets, TheRightIconShowsTheMarkOfTheDocumentKind)
{
    // Name and format both count: "Notes.txt" gets the other mark although its format is writer,
    // while "Deck" and "Invoice" have no extension and get the mark of their format. The
    // upper-case suffix of "Costs.CSV" still leads to the vek mark.
    const struct
    {
        const char* fname;
        const char* fformat;
        const char* mark;
    } cases[] = {
        {"Plan.docx", "writer", "right_cross_qor"}, {"Costs.CSV", "vek", "right_cross_vek"},
        {"Deck", "ppt", "right_cross_ppt"},         {"Scan.pdf", "pdf", "right_cross_pdf"},
        {"Invoice", "ofd", "right_cross_ofd"},      {"Notes.txt", "writer", "right_cross_other"},
        {"News", "web", "right_cross_other"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(RightSyncFileIconWidget::fileMarkName(entry.fname, entry.fformat), entry.mark) << entry.fname;

    // Type 1 keeps the mark still, so no running fade can disturb the image comparisons.
    attacherWith({1, 0, 0, 0});
    auto* icon = placedIcon<RightSyncFileIconWidget>(SoftbusCenterHostAttacher::RightWidget);
    EXPECT_FALSE(icon->hasIcon());
    const LastestActivateTagInfo tag = tagOf("Costs.csv", "vek");
    icon->showTag(&tag, SyncFileAttachWidget::TagChanged, false);
    ASSERT_TRUE(icon->hasIcon());
    const QIcon mark = KDrawHelper::loadIcon("right_cross_vek");
    // Without this check a missing resource could go unnoticed, because two null images compare
    // equal.
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(imageOf(markOf(icon)->icon()), imageOf(mark));
    EXPECT_TRUE(attacher->isLastestTagActive(button));
    EXPECT_TRUE(attacher->isAnnounced());

    // Announced: a tab change leaves the mark as it is.
    const LastestActivateTagInfo other = tagOf("Scan.pdf", "pdf");
    icon->showTag(&other, SyncFileAttachWidget::TabChanged, false);
    EXPECT_EQ(imageOf(markOf(icon)->icon()), imageOf(mark));
}

TEST_F(AttachWidgets, BlinkTypesHideShowOrAnimateTheMark)
{
    const Blink still{1, 0, 0, 0};
    // Type 0 wins over a count and a fade that would otherwise describe a blink.
    const Blink hidden{0, 3, 0, 10};
    for (const Blink& blink : {still, hidden}) {
        auto* icon = announcing(blink);
        EXPECT_EQ(icon->hasIcon(), blink.type == 1);
        EXPECT_EQ(blinkOf(icon), nullptr);
        // The next round lays another icon on the same button, so this one is removed first.
        delete icon;
    }
}

TEST_F(AttachWidgets, BlinkThenFadeOutRunsTheConfiguredTimelineAndHides)
{
    // Two blinks give 1 + 1 + 4 + 1 = 7 animations. Six of them are fades of 10 and one is the
    // hold of 30, so the whole run takes 90 ms.
    const Blink blink{2, 2, 30, 10};
    auto* icon = announcing(blink);

    QSequentialAnimationGroup* group = blinkOf(icon);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(icon->hasIcon());
    // Fade in, hold, two blinks of two fades, fade out.
    ASSERT_EQ(group->animationCount(), 1 + 1 + 2 * blink.count + 1);
    EXPECT_EQ(group->totalDuration(), blink.hold + (2 + 2 * blink.count) * blink.fade);
    auto* first = qobject_cast<QPropertyAnimation*>(group->animationAt(0));
    ASSERT_NE(first, nullptr);
    // The fades act on the graphics effect of the mark, not on the icon widget around it.
    EXPECT_EQ(first->targetObject(), markOf(icon)->graphicsEffect());
    EXPECT_EQ(first->startValue().toDouble(), 0);
    EXPECT_EQ(first->endValue().toDouble(), 1);
    int time = -1;
    EXPECT_TRUE(icon->currentBlinkTime(time));

    // The run takes time that passes in the event loop, so a spy set up before waitUntil() still
    // catches the end.
    QSignalSpy finished(group, &QAbstractAnimation::finished);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(icon->hasIcon());
}

TEST_F(AttachWidgets, BlinkThenStayKeepsTheMarkForTheHoldTime)
{
    const Blink blink{3, 1, 20, 10};
    auto* icon = announcing(blink);

    QSequentialAnimationGroup* group = blinkOf(icon);
    ASSERT_NE(group, nullptr);
    // One blink makes 2 * 1 + 1 = 3 animations, two fewer than the 5 that type 2 has for the same
    // count.
    EXPECT_EQ(group->animationCount(), 2 * blink.count + 1);
    // Looked at as the blink ends, before the hold time can run out.
    std::optional<bool> shownAtEnd;
    double opacityAtEnd = 0;
    QObject::connect(group, &QAbstractAnimation::finished, [&] {
        shownAtEnd = icon->hasIcon();
        opacityAtEnd = markOf(icon)->graphicsEffect()->property("opacity").toDouble();
    });
    ASSERT_TRUE(waitUntil([&] { return shownAtEnd.has_value(); }));
    EXPECT_TRUE(*shownAtEnd);
    EXPECT_EQ(opacityAtEnd, 1.0);
    // The mark outlives the group and goes later, so its disappearance needs a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return !icon->hasIcon(); }));
}

TEST_F(AttachWidgets, AnOpenedPanelEndsTheAnnouncement)
{
    // Five blinks of two 50 ms fades last at least 500 ms, so the animation is still running when
    // the panel is reported open.
    auto* icon = announcing({3, 5, 0, 50});
    // A running blink reports its position, zero or more; -1 means that none is running.
    ASSERT_GE(attacher->currentBlinkTime(), 0);

    attacher->onCrossPanelShow();
    EXPECT_TRUE(attacher->isViewed());
    EXPECT_EQ(attacher->currentBlinkTime(), -1);
    // Emitted by hand, as no real panel is opened here.
    emit attacher->sigCrossPanelClose();
    EXPECT_FALSE(icon->hasIcon());

    // A new tag resets both states, so a panel seen for the previous document does not silence the
    // next one.
    attacher->onTagChanged();
    EXPECT_FALSE(attacher->isViewed());
    EXPECT_FALSE(attacher->isAnnounced());
}

TEST_F(AttachWidgets, TheLeftIconPutsTheDocumentOnItsButtonAndTheStartPageBack)
{
    attacherWith({});
    auto* icon = placedIcon<LeftSyncFileIconWidget>(SoftbusCenterHostAttacher::LeftWidget);
    // With no tag to show, a refresh leaves the start page picture on the button.
    icon->refresh(SyncFileAttachWidget::TagChanged);
    const QImage startPage = imageOf(KDrawHelper::loadIcon("left_startpage_icon"));
    ASSERT_FALSE(startPage.isNull());
    EXPECT_EQ(imageOf(button->icon()), startPage);

    const LastestActivateTagInfo tag = tagOf("Scan.pdf", "pdf");
    icon->showTag(&tag, SyncFileAttachWidget::TagChanged, false);
    // The last argument matches the default `ftype` of tagOf(); name, format and type must all
    // agree with the tag for the images to be equal.
    const QIcon fileIcon = SoftbusCenterManager::instance()->getFileIcon("Scan.pdf", "pdf", 1);
    EXPECT_EQ(imageOf(button->icon()), imageOf(fileIcon));
    // No device picture: the latest tag of the manager is not this one.
    EXPECT_FALSE(icon->findChild<KLiteIconWidget*>()->isVisible());

    emit attacher->sigSoftbusCenterPanelClose();
    EXPECT_EQ(imageOf(button->icon()), startPage);
}

TEST(DeviceIcons, NameTheKindOfTheDevice)
{
    // Upper and lower case are treated alike, and the pad names must not be taken for their
    // shorter relatives: "iospad" begins with "ios" but is a tablet.
    const struct
    {
        const char* osType;
        const char* icon;
    } cases[] = {{"Windows", "left_os_type_compute"}, {"mac", "left_os_type_compute"},
                 {"ios", "left_os_type_phone"},       {"android", "left_os_type_phone"},
                 {"iospad", "left_os_type_tablet"},   {"AndroidPad", "left_os_type_tablet"},
                 {"linux", "left_os_type_unknown"},   {"", "left_os_type_unknown"}};
    for (const auto& entry : cases)
        EXPECT_EQ(LeftSyncFileIconWidget::deviceIconName(entry.osType), entry.icon) << entry.osType;
}

TEST(RemoteBlinkSettings, AreCopiedIntoTheSettingsAndFollowedByTheAttacher)
{
    plx::config::setValue("remoteConfig/42931/blinkType", "3");
    plx::config::setValue("remoteConfig/42931/blinkCount", "2");
    plx::config::setValue("remoteConfig/42931/blinkHoldDuration", "1.5");
    plx::config::setValue("remoteConfig/42931/blinkAnimationDuration", "40");
    // Qt keeps a reference to `argc` and the `argv` pointer, so these locals have to outlive the
    // application.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    KVelkaApplication application(argc, argv);
    {
        KVelkaWorkAreaSettings settings;
        // A value that differs from the remote one beforehand, so the 0 expected below can only
        // come from the copy.
        settings.setValue("blinkHoldDuration", 7);
    }

    SoftbusCenterHostAttacher attacher;
    ASSERT_TRUE(waitUntil([&] { return attacher.getBlinkType() == 3; }));
    EXPECT_EQ(attacher.getBlinkCount(), 2);
    // Not a whole number: written as 0.
    EXPECT_EQ(attacher.getBlinkHoldDuration(), 0);
    EXPECT_EQ(attacher.getBlinkAnimationDuration(), 40);
    KVelkaWorkAreaSettings settings;
    EXPECT_EQ(settings.value("blinkAnimationDuration").toInt(), 40);

    // A local change that shows whether a notice copies the remote values again: 9 stays if it
    // does not, 2 returns if it does.
    settings.setValue("blinkCount", 9);
    // The second argument decides. The number from the remote keys has no effect in first place
    // and triggers the copy in second.
    attacher.onWatchRemoteNotify(42931, 12353);
    EXPECT_EQ(KVelkaWorkAreaSettings().value("blinkCount").toInt(), 9);
    attacher.onWatchRemoteNotify(0, 42931);
    EXPECT_EQ(KVelkaWorkAreaSettings().value("blinkCount").toInt(), 2);
}
