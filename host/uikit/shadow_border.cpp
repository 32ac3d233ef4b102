#include "uikit/shadow_border.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// The alpha that the shadow reaches at the host's edge, fading out over its width.
constexpr int kEdgeAlpha = 40;

} // namespace

KLiteShadowBorder::KLiteShadowBorder(QWidget* host, QWidget* parent, bool fillHost, int width, const char* name)
    : QObject(parent)
    , m_host(host)
    , m_fillHost(fillHost)
    , m_width(qMax(0, width))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    if (!host)
        return;
    host->setAttribute(Qt::WA_TranslucentBackground);
    host->setContentsMargins(m_width, m_width, m_width, m_width);
    host->installEventFilter(this);
}

void KLiteShadowBorder::setRadius(int radius)
{
    m_radius = qMax(0, radius);
    if (m_host)
        m_host->update();
}

bool KLiteShadowBorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Paint)
        paintShadow();
    return QObject::eventFilter(watched, event);
}

void KLiteShadowBorder::paintShadow()
{
    if (m_width == 0 && !m_fillHost)
        return;
    QPainter painter(m_host);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inner = m_host->rect().adjusted(m_width, m_width, -m_width, -m_width);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, m_radius, m_radius);
    if (m_fillHost)
        painter.fillPath(innerPath, m_host->palette().window());

    // Rings of equal alpha stack up towards the host's edge.
    QPainterPath outside;
    outside.addRect(m_host->rect());
    painter.setClipPath(outside.subtracted(innerPath));
    const QColor ringColor(0, 0, 0, qMax(1, kEdgeAlpha / qMax(1, m_width)));
    for (int grow = m_width; grow > 0; --grow) {
        QPainterPath ring;
        ring.addRoundedRect(inner.adjusted(-grow, -grow, grow, grow), m_radius + grow, m_radius + grow);
        painter.fillPath(ring, ringColor);
    }
}
