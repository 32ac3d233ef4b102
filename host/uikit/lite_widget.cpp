#include "uikit/lite_widget.h"

#include "uikit/draw_helper.h"

#include <QPainter>
#include <QStyleOption>

KLiteWidget::KLiteWidget(QWidget* parent)
    : QWidget(parent)
{
}

void KLiteWidget::setThemeClassName(const QString& name)
{
    m_themeClassName = name;
    update();
}

QString KLiteWidget::getThemeClassName() const
{
    return m_themeClassName;
}

void KLiteWidget::initStyleOption(QStyleOption* option) const
{
    option->initFrom(this);
    option->palette.setColor(QPalette::Window, KDrawHelper::getColorFromTheme(
                                                   m_themeClassName, KDrawHelper::Prop_Background, Qt::transparent));
}

void KLiteWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_themeClassName.isEmpty())
        return;
    QStyleOption option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.fillRect(rect(), option.palette.brush(QPalette::Window));
}
