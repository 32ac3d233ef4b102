#include "uikit/lite_icon_widget.h"

#include <QPainter>
#include <QStyle>

KLiteIconWidget::KLiteIconWidget(QWidget* parent)
    : QWidget(parent)
{
}

void KLiteIconWidget::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

QIcon KLiteIconWidget::icon() const
{
    return m_icon;
}

void KLiteIconWidget::setIconSize(const QSize& size)
{
    m_iconSize = size;
    updateGeometry();
    update();
}

QSize KLiteIconWidget::iconSize() const
{
    return m_iconSize;
}

QSize KLiteIconWidget::sizeHint() const
{
    return m_iconSize;
}

void KLiteIconWidget::paintEvent(QPaintEvent*)
{
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    const QRect target = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, m_iconSize, rect());
    m_icon.paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
