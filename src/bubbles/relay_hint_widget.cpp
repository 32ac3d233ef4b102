#include "bubbles/relay_hint_widget.h"

#include "bubbles/bubble_common.h"
#include "labelsync/work_area_label_sync.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_button.h"
#include "uikit/lite_label.h"
#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"
#include "workarea/log.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr auto kFontFamily = "Microsoft YaHei";

void setHintFont(QWidget* widget, int pixels, bool bold = false)
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(scaled(pixels));
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

KRelayHintTitleBar::KRelayHintTitleBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(scaled(44));
    auto* title = new KLiteLabel(tr("work with Qor"), this);
    title->setFixedHeight(scaled(22));
    setHintFont(title, 12);
    m_closeButton = new KLiteButton(this, KLiteButton::ContentSize);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(KLiteStyle::dpiScaledSize({16, 16}));
    m_closeButton->setIconSize(KLiteStyle::dpiScaledSize({16, 16}));
    m_closeButton->setIcon(bubbleIcon("dialogbox_close_m_16"));
    connect(m_closeButton, &QPushButton::clicked, this, &KRelayHintTitleBar::sigExit);

    auto* inner = new QHBoxLayout;
    inner->setSpacing(0);
    inner->addWidget(title);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(KLiteStyle::dpiScaledMargins({15, 11, 12, 11}));
    row->addLayout(inner);
    row->addWidget(m_closeButton);
}

bool KRelayHintTitleBar::isOnCloseButton(const QPoint& position) const
{
    return m_closeButton && m_closeButton->geometry().contains(position);
}

void KRelayHintTitleBar::mousePressEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && !isOnCloseButton(event->pos())) {
        m_pressed = true;
        m_pressPosition = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void KRelayHintTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton) && !isOnCloseButton(event->pos()) && parentWidget())
        parentWidget()->move(event->globalPos() - m_pressPosition);
    QWidget::mouseMoveEvent(event);
}

void KRelayHintTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

KVelkaRelayHintWidget::KVelkaRelayHintWidget(QWidget* parent)
    : KLiteUiDelayInit<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KVelkaRelayHintWidget"));
}

void KVelkaRelayHintWidget::init()
{
    // The width is fixed; the height follows the explanation, which takes more lines in some fonts and languages.
    setFixedWidth(scaled(420));
    auto* titleBar = new KRelayHintTitleBar(this);
    connect(titleBar, &KRelayHintTitleBar::sigExit, this, &KVelkaRelayHintWidget::onCloseWidget);

    auto* picture = new KLiteLabel(this);
    picture->setFixedSize(KLiteStyle::dpiScaledSize({372, 160}));
    picture->setPixmap(bubbleIcon("relay_bubble_hint").pixmap(picture->size()));
    picture->setScaledContents(true);

    auto* heading = new KLiteLabel(tr("Open other device documents"), this);
    heading->setFixedHeight(scaled(28));
    heading->setAlignment(Qt::AlignCenter);
    setHintFont(heading, 20, true);

    auto* explanation = new KLiteLabel(
        tr("Select a document opened by another device in the Qor cross-device panel to transfer the document task to "
           "this device.After the transfer is successful,the document is saved and closed on the original device."),
        this);
    explanation->setFixedWidth(scaled(372));
    explanation->setMinimumHeight(scaled(44));
    explanation->setWordWrap(true);
    setHintFont(explanation, 14);

    auto* button = new KLiteButton(this);
    button->setObjectName(QStringLiteral("seeButton"));
    button->setFixedSize(KLiteStyle::dpiScaledSize({104, 40}));
    button->setText(tr("I see"));
    button->setStyleSheet(QStringLiteral("background: #2f6fde; color: white; border-radius: %1px;").arg(scaled(4)));
    setHintFont(button, 14);
    connect(button, &QPushButton::clicked, this, &KVelkaRelayHintWidget::onCloseWidget);

    auto* content = new QVBoxLayout;
    content->setSpacing(0);
    content->setContentsMargins(KLiteStyle::dpiScaledMargins({24, 4, 24, 24}));
    content->addWidget(picture, 0, Qt::AlignCenter);
    content->addSpacing(scaled(12));
    content->addWidget(heading, 0, Qt::AlignCenter);
    content->addSpacing(scaled(12));
    content->addWidget(explanation, 0, Qt::AlignCenter);
    content->addSpacing(scaled(20));
    content->addWidget(button, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins({});
    column->addWidget(titleBar);
    column->addLayout(content);

    auto* shadow = new KLiteShadowBorder(this, this, false, 10);
    shadow->setRadius(scaled(4));
    onSkinChanged();
    adjustSize();
}

void KVelkaRelayHintWidget::onSkinChanged()
{
    m_background =
        KDrawHelper::getColorFromTheme(objectName(), KDrawHelper::Prop_Background, QColor(QStringLiteral("#FFFFFF")));
}

void KVelkaRelayHintWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    QDialog::paintEvent(event);
}

void KVelkaRelayHintWidget::onCloseWidget()
{
    KLabelSyncDevice device;
    if (KWorkAreaLabelSync::instance()->getDevice(m_relayInfo.deviceId, &device))
        KWorkAreaLabelSync::instance()->openSoftbussDeviceTag(device, m_relayInfo.tag.uuid, m_relayInfo.tag.fileId,
                                                              m_relayInfo.tag.ftype, m_relayInfo.tag.name, {});
    else
        logInfo(kAddOnLog, "%1: notFind device:%2", "KVelkaRelayHintWidget::onCloseWidget", m_relayInfo.deviceId);
    close();
}
