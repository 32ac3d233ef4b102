#include "crossterminaljsapipanel/panel_util.h"

#include "host/uikit/with_application.h"
#include "runtime/config.h"
#include "uikit/core_application.h"
#include "uikit/lite_button.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPushButton>
#include <QTest>

namespace {

/// A panel manager as far as the launcher reads it: the extra values of its current popup.
class PopupExtra : public QObject
{
    Q_OBJECT
public:
    QVariantMap extra;
    Q_INVOKABLE QVariantMap getExtra() const { return extra; }
};

class PanelLauncher : public WithApplication<KCoreApplication>
{
protected:
    /// A button shown on the screen, with the count of presses that reached it.
    std::unique_ptr<QPushButton> shownButton(const QPoint& at)
    {
        auto button = std::make_unique<QPushButton>("button");
        button->setGeometry(QRect(at, QSize(40, 24)));
        button->show();
        QObject::connect(button.get(), &QPushButton::pressed, button.get(), [this] { ++presses; });
        return button;
    }

    static QRect globalRect(QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

    static void press(QWidget* widget) { QTest::mousePress(widget, Qt::LeftButton); }

    PopupExtra manager;
    int presses = 0;
};

} // namespace

TEST_F(PanelLauncher, StartParametersAreTheButtonInUnscaledPixelsWithTheFrameHeightWhenThePopupHasOne)
{
    // The kit reads its scale once, before anything asks for it.
    plx::config::setValue("ui/scale", 1.5);
    const QRect button(300, 30, 30, 24);
    const QVariantMap params = KVelkaCrossTerminalPanelUtil::runningParams(button, {});
    EXPECT_EQ(params,
              (QVariantMap{{"btnX", 200.0}, {"btnY", 20.0}, {"btnWidth", 20.0}, {"btnHeight", 16.0}, {"scale", 1.5}}));
    const QVariantMap framed = KVelkaCrossTerminalPanelUtil::runningParams(button, {{"frameHeight", 800}});
    EXPECT_EQ(framed.value("frameHeight"), QVariant(800));
}

TEST_F(PanelLauncher, ThePressThatClosesTheOpenPanelDoesNotReachTheButtonOfAnyWindow)
{
    auto* launcher = new KVelkaCrossTerminalPanelUtil(&manager);
    auto first = shownButton({10, 10});
    auto second = shownButton({100, 10});
    for (QPushButton* button : {first.get(), second.get()}) {
        SCOPED_TRACE(button == first.get() ? "first window" : "second window");
        launcher->showPanel(button, globalRect(button));
        presses = 0;
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        launcher->updatePanelVisibleState(true);
        press(button);
        EXPECT_EQ(presses, 0);
        press(button);
        EXPECT_EQ(presses, 1);
    }
    // Shown from elsewhere, or hidden again: presses pass.
    QCursor::setPos(QPoint(500, 500));
    launcher->updatePanelVisibleState(true);
    press(second.get());
    launcher->updatePanelVisibleState(false);
    press(second.get());
    EXPECT_EQ(presses, 3);
    // The first window's button no longer carries the filter.
    press(first.get());
    EXPECT_EQ(presses, 4);
}

TEST_F(PanelLauncher, AButtonOfTheWidgetSetLooksPressedWhileThePanelIsShown)
{
    auto* launcher = new KVelkaCrossTerminalPanelUtil(&manager);
    KLiteButton button;
    button.setGeometry(10, 10, 40, 24);
    button.show();
    launcher->showPanel(&button, globalRect(&button));
    launcher->updatePanelVisibleState(true);
    EXPECT_TRUE(button.clickingStyle());
    launcher->updatePanelVisibleState(false);
    EXPECT_FALSE(button.clickingStyle());
}

#include "panel_util_test.moc"
