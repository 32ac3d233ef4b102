#include "manager/toast.h"

#include "support/wait.h"
#include "support/with_frame.h"
#include "workarea/work_area_helper.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "runtime/config.h"
#include "uikit/lite_style.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QStyleOption>

namespace {

class Toast : public WithFrame
{
protected:
    KVelkaMainWindow* window = application.createMainWindow();
};

// Paints the background alone.
class PaintedToast : public KToast
{
public:
    using KToast::KToast;

    QImage background(const QSize& size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOption option;
        option.initFrom(this);
        option.palette.setColor(QPalette::Window, Qt::white);
        drawBackground(&painter, &option, image.rect());
        return image;
    }
};

} // namespace

TEST_F(Toast, HasASoftShadowAndRoomForIt)
{
    KToast toast(window);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(toast.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    const int width = int(KLiteStyle::dpiScaled(20));
    EXPECT_EQ(shadow->blurRadius(), width);
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 77));
    const int horizontal = int(KLiteStyle::dpiScaled(12)) + width;
    const int vertical = int(KLiteStyle::dpiScaled(8)) + width;
    EXPECT_EQ(toast.contentsMargins(), QMargins(horizontal, vertical, horizontal, vertical));
}

TEST_F(Toast, LeavesTheShadowsBandUnpainted)
{
    PaintedToast toast(window);
    const QImage image = toast.background({200, 100});
    EXPECT_EQ(qAlpha(image.pixel(10, 50)), 0) << "inside the band";
    EXPECT_EQ(qAlpha(image.pixel(100, 10)), 0);
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255));
}

TEST_F(Toast, ShowsAtTheTopCentreOfItsMainWindow)
{
    window->setGeometry(100, 100, 800, 600);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));

    KVelkaWorkAreaHelper::showToast(window->centralArea(), "Saved");
    auto* toast = window->centralArea()->findChild<KToast*>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->defaultText(), "Saved");
    EXPECT_TRUE(toast->testAttribute(Qt::WA_DeleteOnClose));
    const QPoint windowTop = window->mapToGlobal(QPoint());
    EXPECT_EQ(toast->frameGeometry().top(), windowTop.y() + int(KLiteStyle::dpiScaled(120)));
    EXPECT_EQ(toast->frameGeometry().left(), windowTop.x() + (window->width() - toast->frameGeometry().width()) / 2);
}

TEST_F(Toast, NeedsAParentAndAText)
{
    KVelkaWorkAreaHelper::showToast(window, {});
    KVelkaWorkAreaHelper::showToast(nullptr, "lost");
    EXPECT_EQ(window->findChild<KToast*>(), nullptr);
}

TEST_F(Toast, OnAScaleWithoutRoomForAShadowHasNone)
{
    plx::config::setValue("ui/scale", 0.01);
    KToast toast(window);
    KLiteToastWidget plain(window);
    EXPECT_EQ(toast.graphicsEffect(), nullptr);
    EXPECT_EQ(toast.contentsMargins(), plain.contentsMargins());
}
