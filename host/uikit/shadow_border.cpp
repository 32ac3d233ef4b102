#include "uikit/shadow_border.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The alpha that the shadow reaches at the host's edge, fading out over its width.
constexpr int kEdgeAlpha = 40;

/// Asks the X server named by the environment, on a connection of its own.
bool hasX11CompositingManager()
{
    int screen = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, &screen),
                                                                            &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody has ever named the selection, so nobody owns it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool KLiteShadowBorder::isCompositingManagerRunning()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return hasX11CompositingManager();
    return true;
}

KLiteShadowBorder::KLiteShadowBorder(QWidget* host, QWidget* parent, bool fillHost, int width, const char* name)
    : QObject(parent)
    , m_host(host)
    , m_fillHost(fillHost)
    , m_width(qMax(0, width))
{
    if (m_width > 0 && !isCompositingManagerRunning())
        m_width = 0;
    if (name)
        setObjectName(QString::fromUtf8(name));
    if (!host)
        return;
    if (m_width > 0) {
        host->setAttribute(Qt::WA_TranslucentBackground);
        host->setContentsMargins(m_width, m_width, m_width, m_width);
    }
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
