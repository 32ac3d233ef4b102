/*
 * Gives a toast widget a drop shadow and places it near the top of the window it belongs to. The
 * constructor scales the shadow width, widens the margins by it and installs the effect;
 * drawBackground shrinks the bubble by the same width, so the two must stay in step.
 */
#include "manager/toast.h"

#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "uikit/draw_helper.h"

#include <QGraphicsDropShadowEffect>

namespace {

constexpr double kShadowWidth = 20.0;
constexpr double kHorizontalMargin = 12.0;
constexpr double kVerticalMargin = 8.0;
constexpr double kAnchorOffset = 120.0;
const QColor kDefaultShadow(0, 0, 0, 77);

using KVelkaWorkAreaHelper::scaled;

} // namespace

KToast::KToast(QWidget* parent, Qt::WindowFlags flags)
    : KLiteToastWidget(parent, flags)
    , m_shadowWidth(scaled(kShadowWidth))
{
    const QColor shadow =
        KDrawHelper::getColorFromTheme(metaObject()->className(), KDrawHelper::Prop_Shadow, kDefaultShadow, true);
    // A width that scales to nothing leaves out the effect and these margins; drawBackground then
    // keeps the full rectangle.
    if (m_shadowWidth < 1)
        return;
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setBlurRadius(m_shadowWidth);
    effect->setColor(shadow);
    effect->setOffset(0, 0);
    setGraphicsEffect(effect);
    // The margin includes the shadow band: unscaled, 12 + 20 gives 32 at the sides and 8 + 20
    // gives 28 above and below.
    const int horizontal = scaled(kHorizontalMargin) + m_shadowWidth;
    const int vertical = scaled(kVerticalMargin) + m_shadowWidth;
    setContentsMargins(horizontal, vertical, horizontal, vertical);
}

void KToast::prepareContentAnchor()
{
    presetShowAnchor(relatedWindowWidget(this), Qt::AlignTop | Qt::AlignHCenter);
    setAnchorOffset(QPoint(0, scaled(kAnchorOffset)));
    KLiteToastWidget::prepareContentAnchor();
}

void KToast::drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect)
{
    if (!painter || !option || !rect.isValid())
        return;
    // The band outside is left to the drop shadow.
    KLiteToastWidget::drawBackground(painter, option,
                                     rect.adjusted(m_shadowWidth, m_shadowWidth, -m_shadowWidth, -m_shadowWidth));
}

// The base class decides when there is no application object or it finds no main window for the
// object.
QWidget* KToast::relatedWindowWidget(QObject* object)
{
    auto* application = KVelkaApplication::instance();
    if (KVelkaMainWindow* window = application ? application->findRelativeVelkaMainWindow(object) : nullptr)
        return window;
    return KLiteToastWidget::relatedWindowWidget(object);
}
