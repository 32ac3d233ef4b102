/*
 * Opens the cross-terminal panels through the attacher in a running frame, by popup() with a side
 * number, by a click on an icon and after a mouse hook message. The left side gets a panel of its
 * own, while the right side uses the one held by the panel manager. The tests therefore tell the
 * two apart by comparing with the manager's pointer.
 */
#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"

#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "platform/mouse_hook.h"

#include "frame/main_window.h"
#include "manager/frame_run.h"
#include "support/display.h"
#include "support/wait.h"
#include "uikit/lite_button.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

/// The attacher in the running frame, on a real display: its icons lie on a button of the first window.
class AttacherPanels : public StartedFrame
{
protected:
    void SetUp() override
    {
        // The display is chosen before the base SetUp() starts the frame.
        useRealDisplay();
        StartedFrame::SetUp();
        anchor = new KLiteButton(window(), KLiteButton::ContentSize);
        anchor->setGeometry(20, 20, 40, 30);
        anchor->show();
        attacher = std::make_unique<SoftbusCenterHostAttacher>();
    }

    void TearDown() override
    {
        // The attacher goes while the frame still runs, before the windows its icons and panels
        // refer to are torn down.
        attacher.reset();
        StartedFrame::TearDown();
    }

    // In screen coordinates and computed on each call, so it follows the window if that moves.
    QRect anchorRect() const { return {anchor->mapToGlobal(QPoint(0, 0)), anchor->size()}; }

    static KVelkaCrossTerminalPanel* regularPanel()
    {
        return KVelkaCrossTerminalPanelMgr::instance()->getCrossTerminalPanel();
    }

    // A null panel fails at once; otherwise the check waits, since a panel may become visible only
    // after events are processed.
    static bool shows(QWidget* panel)
    {
        return panel && waitUntil([panel] { return panel->isVisible(); });
    }

    KLiteButton* anchor = nullptr;
    std::unique_ptr<SoftbusCenterHostAttacher> attacher;
};

} // namespace

TEST_F(AttacherPanels, TheLeftSideOpensItsOwnPanelAndTheRightSideTheRegularOne)
{
    auto* left = qobject_cast<KVelkaCrossTerminalPanel*>(attacher->popup(0, anchor, anchorRect(), {}, {}));
    ASSERT_TRUE(shows(left));
    EXPECT_EQ(left->getTargetWidget(), anchor);
    EXPECT_TRUE(attacher->isViewed());
    // Opening the left panel does not create the manager's panel.
    EXPECT_EQ(regularPanel(), nullptr);

    // Clears the viewed state left by the first panel, so the later check can only be met by the
    // right one.
    attacher->onTagChanged();
    QObject* right = attacher->popup(1, anchor, anchorRect(), "CrossTerminalBtn", {});
    ASSERT_NE(regularPanel(), nullptr);
    EXPECT_EQ(right, regularPanel());
    EXPECT_NE(right, left);
    EXPECT_TRUE(shows(regularPanel()));
    // The attacher follows the regular panel too: its showing ends the announcement.
    EXPECT_TRUE(attacher->isViewed());
    EXPECT_EQ(attacher->popup(2, anchor, anchorRect(), {}, {}), nullptr);
}

TEST_F(AttacherPanels, AClickOnEitherIconOpensThePanelOfItsSide)
{
    auto* rightIcon = attacher->getAttachWidget(window(), SoftbusCenterHostAttacher::RightWidget);
    rightIcon->setParent(anchor);
    rightIcon->show();
    // The signal is emitted directly, without a mouse event. The panel then takes the icon as its
    // target, not the button beneath.
    emit static_cast<QAbstractButton*>(rightIcon)->clicked();
    ASSERT_TRUE(shows(regularPanel()));
    EXPECT_EQ(regularPanel()->getTargetWidget(), rightIcon);
    EXPECT_EQ(KVelkaCrossTerminalPanelMgr::instance()->getSource(), "workareaplugin");

    auto* leftIcon = attacher->getAttachWidget(window(), SoftbusCenterHostAttacher::LeftWidget);
    leftIcon->setParent(anchor);
    leftIcon->show();
    emit static_cast<QAbstractButton*>(leftIcon)->clicked();
    KVelkaCrossTerminalPanel* left = nullptr;
    // A click returns no panel, so the left one is looked up as the top-level panel that is not
    // the manager's.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* panel = qobject_cast<KVelkaCrossTerminalPanel*>(widget); panel && panel != regularPanel())
            left = panel;
    }
    ASSERT_TRUE(shows(left));
    EXPECT_EQ(left->getTargetWidget(), leftIcon);
}

TEST_F(AttacherPanels, APressOnTheAnchorThatClosedTheLeftPanelDoesNotOpenItAgain)
{
    KVelkaCrossTerminalPanel* left = attacher->showLeftPanel(anchor, anchorRect());
    ASSERT_TRUE(shows(left));
    QSignalSpy closed(attacher.get(), &SoftbusCenterHostAttacher::sigSoftbusCenterPanelClose);

    // The cursor is put over the anchor and the hook handler called directly, standing in for a
    // real press there.
    QCursor::setPos(anchorRect().center());
    attacher->onHookeMouseMsg(0, KVelkaMouseHook::LeftButtonDown, 0);
    ASSERT_TRUE(waitUntil([&] { return !left->isVisible(); }));
    EXPECT_EQ(closed.count(), 1);

    // A real press on the anchor both closes the panel and asks for it again. This first request
    // is swallowed, or the panel would reopen at once; the second one opens it.
    attacher->popup(0, anchor, anchorRect(), {}, {});
    EXPECT_FALSE(left->isVisible());
    attacher->popup(0, anchor, anchorRect(), {}, {});
    EXPECT_TRUE(shows(left));
}
