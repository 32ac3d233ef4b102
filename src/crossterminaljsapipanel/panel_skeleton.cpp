/*
 * Paints a placeholder with a moving shimmer while the page is not there yet. The version adapter
 * supplies the shapes as one path, the theme or the palette supplies two colours, and an endless
 * animation from 0 to 1 asks for a repaint at each step. Painting reads the animation's current
 * value, so it keeps no position of its own.
 */
#include "crossterminaljsapipanel/panel_skeleton.h"

#include "crossterminaljsapipanel/panel_version_adapter.h"

#include "uikit/draw_helper.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr auto kThemeClass = "KWebSkeletonLoadWidget";
constexpr char kSkeletonBackground[] = "skeleton-background";
constexpr char kSkeletonGradient[] = "skeleton-gradient";
constexpr int kRoundInterval = 800;

/// The palette's colours when the theme names none: a shade of the text on the window's ground.
QColor blend(const QColor& ground, const QColor& text, double share)
{
    // Moves each channel from ground towards text: white ground, black text and a share of 0.08
    // give 0.92 in each channel.
    return QColor::fromRgbF(ground.redF() + (text.redF() - ground.redF()) * share,
                            ground.greenF() + (text.greenF() - ground.greenF()) * share,
                            ground.blueF() + (text.blueF() - ground.blueF()) * share);
}

} // namespace

KWebSkeletonLoadWidget::KWebSkeletonLoadWidget(CrossPanelVersionAdapter* adapter, QWidget* parent)
    : KLiteUiDelayInit<QWidget>(parent)
    , m_adapter(adapter)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

KWebSkeletonLoadWidget::~KWebSkeletonLoadWidget() = default;

void KWebSkeletonLoadWidget::init()
{
    // The duration is set before setupSkeletonShape, which starts the animation.
    m_animation.setDuration(kRoundInterval);
    onSkinChanged();
    setupSkeletonShape();
}

void KWebSkeletonLoadWidget::onSkinChanged()
{
    // The page's ground, which the skeleton stands in for.
    const QColor ground = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    m_skeletonColor = KDrawHelper::getColorFromTheme(kThemeClass, kSkeletonBackground, blend(ground, text, 0.08));
    m_gradientColor = KDrawHelper::getColorFromTheme(kThemeClass, kSkeletonGradient, blend(ground, text, 0.16));
    update();
}

void KWebSkeletonLoadWidget::changeEvent(QEvent* event)
{
    KLiteUiDelayInit<QWidget>::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        onSkinChanged();
}

void KWebSkeletonLoadWidget::setupSkeletonShape()
{
    m_animation.stop();
    // Starts from an empty path, so shapes from an earlier call do not pile up. Without an adapter
    // it stays empty and only the ground is painted.
    m_path = QPainterPath();
    if (m_adapter)
        m_adapter->createSkeletonShape(m_path);
    if (!m_stopped)
        m_animation.start();
}

void KWebSkeletonLoadWidget::stopAnimation()
{
    // Remembered so that building the shape again, or for the first time, after a stop does not
    // restart the animation.
    m_stopped = true;
    m_animation.stop();
}

bool KWebSkeletonLoadWidget::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void KWebSkeletonLoadWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (m_path.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Limits both fills below to the shapes; the ground between them stays as painted.
    painter.setClipPath(m_path);
    painter.fillRect(rect(), m_skeletonColor);
    // A band of the lighter colour moves from left to right once a round.
    const double position = m_animation.currentValue().toDouble();
    const double bandWidth = width() / 2.0;
    // The band starts and ends out of sight, so the loop has no visible jump: at width 200 the
    // centre runs from -100 to 300 and the band reaches 50 to each side, covering -150 to -50 at
    // first and 250 to 350 at the end.
    const double centre = -bandWidth + position * (width() + 2 * bandWidth);
    QLinearGradient shimmer(centre - bandWidth / 2, 0, centre + bandWidth / 2, 0);
    shimmer.setColorAt(0.0, Qt::transparent);
    shimmer.setColorAt(0.5, m_gradientColor);
    shimmer.setColorAt(1.0, Qt::transparent);
    painter.fillRect(rect(), shimmer);
}
