#include "uikit/toast_widget.h"

#include "uikit/lite_label.h"
#include "uikit/lite_style.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

constexpr int kIconSize = 24;
constexpr int kSpacing = 8;
constexpr auto kOpacity = "windowOpacity";

} // namespace

KLiteToastWidget::KLiteToastWidget(QWidget* parent, Qt::WindowFlags flags)
    : KLiteWidgetContainerWindow(parent, flags)
    , m_icon(new KLiteLabel(this))
    , m_text(new KLiteLabel(this))
    , m_fader(new QPropertyAnimation(this, kOpacity, this))
    , m_stay(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_stay->setSingleShot(true);
    connect(m_stay, &QTimer::timeout, this, [this] { fade(0.0, m_showOff); });
    connect(m_fader, &QPropertyAnimation::finished, this, &KLiteToastWidget::onFadeFinished);
}

KLiteToastWidget::~KLiteToastWidget() = default;

void KLiteToastWidget::setDefaultText(const QString& text)
{
    m_text->setText(text);
}

QString KLiteToastWidget::defaultText() const
{
    return m_text->text();
}

void KLiteToastWidget::setDefaultIcon(const QIcon& icon)
{
    m_defaultIcon = icon;
}

void KLiteToastWidget::setShowUpDuration(int milliseconds)
{
    m_showUp = milliseconds;
}

void KLiteToastWidget::setStayDuration(int milliseconds)
{
    m_stayFor = milliseconds;
}

void KLiteToastWidget::setShowOffDuration(int milliseconds)
{
    m_showOff = milliseconds;
}

void KLiteToastWidget::setAutoHide(bool autoHide)
{
    m_autoHide = autoHide;
}

void KLiteToastWidget::showToast(QWidget* anchor, Qt::Alignment alignment)
{
    m_stay->stop();
    setWindowOpacity(0.0);
    showAt(anchor, alignment);
    fade(1.0, m_showUp);
}

void KLiteToastWidget::init()
{
    const int iconSize = int(KLiteStyle::dpiScaled(kIconSize));
    m_icon->setPixmap(m_defaultIcon.pixmap(iconSize, iconSize));
    m_icon->setVisible(!m_defaultIcon.isNull());
    auto* row = new QHBoxLayout;
    row->setSpacing(int(KLiteStyle::dpiScaled(kSpacing)));
    row->addWidget(m_icon);
    row->addWidget(m_text);
    auto* content = new QWidget;
    content->setLayout(row);
    setContentWidget(content);
    row->setContentsMargins({});
}

void KLiteToastWidget::fade(double to, int milliseconds)
{
    m_fader->stop();
    m_fader->setStartValue(windowOpacity());
    m_fader->setEndValue(to);
    m_fader->setDuration(qMax(0, milliseconds));
    m_fader->start();
}

void KLiteToastWidget::onFadeFinished()
{
    if (m_fader->endValue().toDouble() > 0.0) {
        if (m_autoHide)
            m_stay->start(m_stayFor);
        return;
    }
    close();
}
