#include "uikit/content_dialog.h"

#include "uikit/lite_label.h"
#include "uikit/lite_style.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kIconSize = 32;
constexpr int kButtonCount = 3;

QStyle::StandardPixmap standardIcon(int iconType)
{
    switch (iconType) {
    case KLiteContentDlg::WarningIcon:
        return QStyle::SP_MessageBoxWarning;
    case KLiteContentDlg::ErrorIcon:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

KLiteContentDlg::KLiteContentDlg(QWidget* parent, int iconType)
    : KLiteUiDelayInit<QDialog>(parent)
    , m_icon(new KLiteLabel(this))
    , m_title(new KLiteLabel(this))
    , m_content(new KLiteLabel(this))
    , m_contentArea(new QVBoxLayout)
    , m_buttons{new QPushButton(tr("OK"), this), new QPushButton(this), new QPushButton(tr("Cancel"), this)}
    , m_iconType(iconType)
{
    m_content->setWordWrap(true);
    m_buttons[OtherButton]->hide();
    m_buttons[ConfirmButton]->setDefault(true);
    connect(m_buttons[ConfirmButton], &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttons[OtherButton], &QPushButton::clicked, this, [this] { done(kOtherResult); });
    connect(m_buttons[CancelButton], &QPushButton::clicked, this, &QDialog::reject);
}

KLiteContentDlg::~KLiteContentDlg() = default;

void KLiteContentDlg::setTitle(const QString& title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

void KLiteContentDlg::setContent(const QString& text)
{
    m_content->setText(text);
}

void KLiteContentDlg::setCustomContentWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    m_contentArea->addWidget(widget, stretch, alignment);
}

void KLiteContentDlg::setCustomFrameSize(const QSize& size)
{
    resize(size);
}

void KLiteContentDlg::setButtonText(int button, const QString& text)
{
    if (QPushButton* target = this->button(button))
        target->setText(text);
}

void KLiteContentDlg::setButtonVisible(int button, bool visible)
{
    if (QPushButton* target = this->button(button))
        target->setVisible(visible);
}

QPushButton* KLiteContentDlg::button(int button) const
{
    return button >= 0 && button < kButtonCount ? m_buttons[button] : nullptr;
}

void KLiteContentDlg::init()
{
    const int iconSize = int(KLiteStyle::dpiScaled(kIconSize));
    m_icon->setPixmap(style()->standardIcon(standardIcon(m_iconType), nullptr, this).pixmap(iconSize, iconSize));
    m_icon->setVisible(m_iconType != NoIcon);
    m_title->setVisible(!m_title->text().isEmpty());
    m_content->setVisible(!m_content->text().isEmpty());
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_contentArea->insertWidget(0, m_title);
    m_contentArea->insertWidget(1, m_content);
    auto* body = new QHBoxLayout;
    body->addWidget(m_icon, 0, Qt::AlignTop);
    body->addLayout(m_contentArea, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : m_buttons)
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}
