/*
 * Draws the panel's shadow as a separate window that follows the panel through an event filter.
 * Showing the panel builds the shadow on first use, shows it and raises the panel over it; hiding,
 * moving and resizing are copied while the shadow is visible. The geometry is worked out again on
 * every show, so moves made while hidden need no handling. Painting fills a rounded ground, from
 * which the graphics effect makes the blur around it.
 */
#include "crossterminaljsapipanel/panel_shadow.h"

#include "uikit/draw_helper.h"
#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

/// The shadow's blur as the theme gives it, unscaled; the theme file holds colours only.
constexpr int kThemeBlur = 10;
/// Space beyond the blur, so that the shadow's edge is not cut.
constexpr int kBlurSpace = 2;
constexpr double kCornerRadius = 8.0;

} // namespace

KVelkaCrossTerminalPanelShadowWidget::KVelkaCrossTerminalPanelShadowWidget(QWidget* panel, const QString& themeClass,
                                                                           int margin, SetupCallback setup)
    : KLiteUiDelayInit<QWidget>(panel ? panel->parentWidget() : nullptr)
    , m_themeClass(themeClass)
    , m_panel(panel)
    , m_setup(std::move(setup))
    , m_margin(margin)
{
    if (m_panel) {
        m_panel->installEventFilter(this);
        // The shadow's parent is the panel's parent, so deleting the panel would not delete the
        // shadow without this connection.
        connect(m_panel, &QObject::destroyed, this, &QObject::deleteLater);
    }
    installEventFilter(this);
}

KVelkaCrossTerminalPanelShadowWidget::~KVelkaCrossTerminalPanelShadowWidget()
{
    if (m_panel)
        m_panel->removeEventFilter(this);
    removeEventFilter(this);
}

void KVelkaCrossTerminalPanelShadowWidget::init()
{
    // Comes first because the effect below takes its blur and colour from the members set here.
    onSkinChanged();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setBlurRadius(KLiteStyle::dpiScaled(m_blurRadius));
    effect->setColor(m_shadowColor);
    effect->setOffset(0, 0);
    setGraphicsEffect(effect);
    if (m_setup)
        m_setup(this);
    setContentsMargins(0, 0, 0, 0);
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (m_panel && m_panel->windowFlags().testFlag(Qt::NoDropShadowWindowHint))
        flags |= Qt::NoDropShadowWindowHint;
    setWindowFlags(flags);
}

void KVelkaCrossTerminalPanelShadowWidget::onSkinChanged()
{
    // The current colour is the fallback, so a theme without this entry leaves it unchanged.
    m_shadowColor = KDrawHelper::getColorFromTheme(m_themeClass, KDrawHelper::Prop_Shadow, m_shadowColor);
    m_blurRadius = kThemeBlur;
    update();
}

void KVelkaCrossTerminalPanelShadowWidget::updateGeometryToPanel()
{
    if (!m_panel)
        return;
    const int dx = int(KLiteStyle::dpiScaled(m_blurRadius + kBlurSpace));
    const int dy = int(KLiteStyle::dpiScaled(m_blurRadius + kBlurSpace + m_margin));
    if (m_panel->height() == 0) {
        setFixedSize(0, 0);
        setGeometry(0, 0, 0, 0);
        return;
    }
    const QRect panel = m_panel->geometry();
    // The fixed size must change before the geometry, which would otherwise be held to the old
    // size. At scale 1 with margin 4, dx is 12 and dy is 16: a panel of 300 x 400 at (100, 80)
    // gets a shadow of 324 x 432 at (88, 64).
    setFixedSize(panel.width() + 2 * dx, panel.height() + 2 * dy);
    setGeometry(panel.x() - dx, panel.y() - dy, panel.width() + 2 * dx, panel.height() + 2 * dy);
}

bool KVelkaCrossTerminalPanelShadowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_panel && watched == m_panel) {
        switch (event->type()) {
        case QEvent::Show:
            if (!isVisible() && KLiteShadowBorder::isCompositingManagerRunning()) {
                // Its window flags are set up before it first shows: setting them on a shown window hides it.
                ensureInited();
                show();
                // The newly shown shadow may lie in front and would then cover the panel.
                m_panel->raise();
            }
            break;
        case QEvent::Hide:
            if (isVisible())
                hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                updateGeometryToPanel();
            break;
        default:
            break;
        }
    } else if (watched == this && event->type() == QEvent::WindowActivate && m_panel) {
        // A click on the shadow gives the keyboard to the panel.
        m_panel->activateWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void KVelkaCrossTerminalPanelShadowWidget::paintEvent(QPaintEvent* event)
{
    const int blur = int(KLiteStyle::dpiScaled(m_blurRadius));
    const QColor ground =
        KDrawHelper::getColorFromTheme(m_themeClass, KDrawHelper::Prop_Background, palette().color(QPalette::Window));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    const double radius = KLiteStyle::dpiScaled(kCornerRadius);
    // Inset by the blur alone, not by the extra space and margin, so the ground reaches past the
    // panel: at scale 1 with margin 4, by 2 pixels at each side and 6 above and below.
    painter.drawRoundedRect(QRectF(rect().adjusted(blur, blur, -blur, -blur)), radius, radius);
    QWidget::paintEvent(event);
}

void KVelkaCrossTerminalPanelShadowWidget::showEvent(QShowEvent* event)
{
    updateGeometryToPanel();
    update();
    KLiteUiDelayInit<QWidget>::showEvent(event);
}
