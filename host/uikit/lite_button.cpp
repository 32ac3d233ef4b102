#include "uikit/lite_button.h"

#include "uikit/lite_style.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int kNormalHeight = 28;
constexpr int kLargeHeight = 32;

} // namespace

KLiteButton::KLiteButton(QWidget* parent, int sizeType)
    : QPushButton(parent)
    , m_sizeType(sizeType)
{
    setFlat(true);
    if (m_sizeType == NormalSize || m_sizeType == LargeSize)
        setMinimumHeight(int(KLiteStyle::dpiScaled(m_sizeType == LargeSize ? kLargeHeight : kNormalHeight)));
}

int KLiteButton::sizeType() const
{
    return m_sizeType;
}

void KLiteButton::setIcon(const QIcon& icon)
{
    QPushButton::setIcon(icon);
}

void KLiteButton::setClickingStyle(bool shown)
{
    m_clickingStyle = shown;
    update();
}

bool KLiteButton::clickingStyle() const
{
    return m_clickingStyle;
}

QSize KLiteButton::sizeHint() const
{
    if (m_sizeType != ContentSize || !text().isEmpty())
        return QPushButton::sizeHint();
    const QMargins margins = contentsMargins();
    return iconSize().grownBy(margins);
}

QSize KLiteButton::minimumSizeHint() const
{
    return m_sizeType == ContentSize ? sizeHint() : QPushButton::minimumSizeHint();
}

void KLiteButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (m_clickingStyle)
        option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButton, option);
}
