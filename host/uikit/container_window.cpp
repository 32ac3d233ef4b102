#include "uikit/container_window.h"

#include "uikit/lite_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr double kCornerRadius = 6.0;

/// Where a box of `size` lies against `area` for an alignment.
QPoint alignedIn(const QRect& area, const QSize& size, Qt::Alignment alignment)
{
    int x = area.left() + (area.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = area.left();
    else if (alignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    int y = area.top() + (area.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = area.top();
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return {x, y};
}

} // namespace

KLiteWidgetContainerWindow::KLiteWidgetContainerWindow(QWidget* parent, Qt::WindowFlags flags)
    : KLiteUiDelayInit<QWidget>(parent, flags | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
}

KLiteWidgetContainerWindow::~KLiteWidgetContainerWindow() = default;

void KLiteWidgetContainerWindow::setContentWidget(QWidget* widget)
{
    delete m_content;
    m_content = widget;
    if (widget)
        layout()->addWidget(widget);
}

void KLiteWidgetContainerWindow::presetShowAnchor(QWidget* anchor, Qt::Alignment alignment)
{
    m_anchor = anchor;
    m_alignment = alignment;
}

void KLiteWidgetContainerWindow::setAnchorOffset(const QPoint& offset)
{
    m_offset = offset;
}

void KLiteWidgetContainerWindow::showAt(QWidget* anchor, Qt::Alignment alignment)
{
    presetShowAnchor(anchor, alignment);
    ensureInited();
    prepareContentAnchor();
    placeAtAnchor();
    show();
}

void KLiteWidgetContainerWindow::prepareContentAnchor()
{
    if (!m_anchor)
        m_anchor = relatedWindowWidget(this);
}

void KLiteWidgetContainerWindow::placeAtAnchor()
{
    adjustSize();
    QWidget* anchor = m_anchor && m_anchor != this ? m_anchor.data() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect({}, size());
    if (anchor)
        area = QRect(anchor->mapToGlobal(QPoint()), anchor->size());
    move(alignedIn(area, size(), m_alignment) + m_offset);
}

void KLiteWidgetContainerWindow::drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect)
{
    if (!painter || !option || !rect.isValid())
        return;
    const double radius = KLiteStyle::dpiScaled(kCornerRadius);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, option->palette.window());
}

QWidget* KLiteWidgetContainerWindow::relatedWindowWidget(QObject* object)
{
    for (QObject* current = object ? object->parent() : nullptr; current; current = current->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(current))
            return widget->window();
    }
    return nullptr;
}

void KLiteWidgetContainerWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    drawBackground(&painter, &option, rect());
}
