/*
 * Builds the bubble's content and switches it between two looks: a running transfer with a bar and
 * a cancel link, and a notice with its own icon that asks to be closed after ten seconds. The
 * constructor makes just an empty column, which ensureTitleBar and ensureBody fill in that order.
 * setNoticeState picks the look and records the type and start time that the telemetry events
 * report, so it has to run before them. The widget does not close the window itself: it emits
 * sigClose or sigCancel and leaves that to its owner.
 */
#include "bubbles/progress_bubble_content.h"

#include "bubbles/bubble_common.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "uikit/dc_info.h"
#include "uikit/lite_label.h"
#include "uikit/lite_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kNoticeCloseMSec = 10000;
constexpr int kIconSize = 48;

constexpr auto kShowEvent = "print_tranfer_notice_show";
constexpr auto kCloseEvent = "print_tranfer_notice_close";

struct NoticeState
{
    // The type goes to the telemetry; a null icon stands for the running transfer.
    const char* type;
    const char* icon;
};

/// The states that the cloud service reports; "wraning" is spelt as the telemetry expects it.
NoticeState noticeState(int state)
{
    // The numbers are page actions from dovra_page: 4 is Error and 5 is Cancel. Show (1) takes the
    // default.
    switch (state) {
    case 4:
        return {"wraning", "dovra_transfer_warning"};
    case 5:
        return {"error", "dovra_transfer_error"};
    default:
        return {"transfer", nullptr};
    }
}

/// The kind of the page that the user looks at, as the telemetry names it.
QString currentPosition()
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    const KVelkaMainWindow* window = application ? application->currentMainWindow() : nullptr;
    const KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
    const KVelkaPage* page = area ? area->currentPage() : nullptr;
    // Any missing link in the chain above gives -1 and so "main".
    switch (page ? page->type() : -1) {
    case 3:
        return QStringLiteral("qor");
    case 4:
        return QStringLiteral("vek");
    case 5:
        return QStringLiteral("dax");
    case 17:
        return QStringLiteral("pdf");
    default:
        return QStringLiteral("main");
    }
}

void postEvent(const char* name, const QHash<QString, QString>& values)
{
    // Without a telemetry instance the event is dropped.
    if (KDcInfoC* info = KDcInfoC::instance())
        info->postGeneralEvent(QString::fromLatin1(name), values, 0, 0, 1.0, true);
}

void setFontPixels(QWidget* widget, int pixels)
{
    // Changes a copy of the widget's own font, so its family and weight stay.
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

void KLiteClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The release has to happen inside the label: pressing on it and dragging away does not count
    // as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit labelClicked();
}

KVelkaProgressBubbleContentWidget::KVelkaProgressBubbleContentWidget(QWidget* parent)
    : QWidget(parent)
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins({});
    m_mainLayout->setSpacing(0);
    setContentsMargins({});
}

void KVelkaProgressBubbleContentWidget::ensureTitleBar()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(KLiteStyle::dpiScaledMargins({12, 8, 12, 8}));

    auto* logo = new KLiteLabel(this);
    logo->setFixedSize(KLiteStyle::dpiScaledSize({20, 20}));
    // Without the icon the label stays blank but keeps its fixed size, so the product name does
    // not shift.
    if (const QIcon icon = bubbleIcon("dovra_qor_logo"); !icon.isNull())
        logo->setPixmap(icon.pixmap(KLiteStyle::dpiScaledSize({16, 16})));
    row->addWidget(logo);

    auto* product = new KLiteLabel(QStringLiteral("Qor Dedivo"), this);
    product->setFixedSize(KLiteStyle::dpiScaledSize({370, 20}));
    product->setContentsMargins({});
    setFontPixels(product, scaled(14));
    row->addWidget(product);

    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setFixedSize(KLiteStyle::dpiScaledSize({20, 20}));
    close->setIconSize(KLiteStyle::dpiScaledSize({16, 16}));
    close->setIcon(bubbleIcon("dialogbox_close_m_16"));
    connect(close, &QToolButton::clicked, this, &KVelkaProgressBubbleContentWidget::sigClose);
    // Slots run in the order they were connected, so this comes after sigClose has closed the
    // bubble. The widget is still there, since a window that deletes itself on close does so
    // later, from the event loop.
    connect(close, &QToolButton::clicked, this, [this] { sendCloseEvent(QStringLiteral("close")); });
    row->addWidget(close);

    m_mainLayout->addLayout(row);
}

void KVelkaProgressBubbleContentWidget::ensureBody()
{
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(24, 16, 24, 16);

    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(KLiteStyle::dpiScaledMargins({0, 6, 0, 6}));
    m_iconLabel = new KLiteLabel(this);
    m_iconLabel->setFixedSize(KLiteStyle::dpiScaledSize({kIconSize, 56}));
    m_iconLabel->setPixmap(bubbleIcon("dovra_scan_file").pixmap(KLiteStyle::dpiScaledSize({kIconSize, kIconSize})));
    iconColumn->addWidget(m_iconLabel);
    body->addLayout(iconColumn);
    body->addSpacing(scaled(12));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(KLiteStyle::dpiScaledMargins({0, 0, 0, 6}));
    texts->addStretch();
    const auto textLabel = [this](const char* name) {
        auto* label = new KLiteLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(false);
        // The same 330 that setTexts shortens the texts to; change both together.
        label->setMinimumSize(KLiteStyle::dpiScaledSize({330, 22}));
        label->setContentsMargins({});
        setFontPixels(label, scaled(14));
        return label;
    };
    m_titleLabel = textLabel("titleLabel");
    // Starts from the label's current font to keep the pixel size that textLabel set.
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_contentLabel = textLabel("contentLabel");
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_contentLabel);
    texts->addSpacing(scaled(4));

    // The bar and the cancel link share one widget, so a notice hides both at once.
    m_progressRow = new QWidget(this);
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins({});
    m_progressBar = new QProgressBar(m_progressRow);
    m_progressBar->setTextVisible(false);
    auto* cancel = new KLiteClickableLabel(tr("cancel"), m_progressRow);
    cancel->setObjectName(QStringLiteral("cancelLabel"));
    cancel->setMinimumSize(KLiteStyle::dpiScaledSize({24, 20}));
    setFontPixels(cancel, scaled(12));
    // The bar leaves the link the room its text needs; a longer translation takes it from the bar.
    cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_progressBar->setFixedHeight(scaled(20));
    m_progressBar->setMaximumWidth(scaled(298));
    progress->addWidget(m_progressBar);
    progress->addSpacing(scaled(8));
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("color: #2f6fde;"));
    connect(cancel, &KLiteClickableLabel::labelClicked, this, &KVelkaProgressBubbleContentWidget::sigCancel);
    connect(cancel, &KLiteClickableLabel::labelClicked, this, [this] { sendCloseEvent(QStringLiteral("cancel")); });
    progress->addWidget(cancel, 0, Qt::AlignRight);
    texts->addWidget(m_progressRow);

    body->addLayout(texts);
    m_mainLayout->addLayout(body);
}

void KVelkaProgressBubbleContentWidget::setNoticeState(int state)
{
    // Each change of state starts the display period anew, so a notice does not count the time
    // that the progress was shown.
    m_shownAt = QDateTime::currentMSecsSinceEpoch();
    const NoticeState notice = noticeState(state);
    m_noticeType = QString::fromLatin1(notice.type);
    const QIcon icon = notice.icon ? bubbleIcon(QString::fromLatin1(notice.icon)) : QIcon();
    const QSize iconSize = KLiteStyle::dpiScaledSize({kIconSize, kIconSize});
    // Also taken when a notice's icon cannot be found: the bubble then keeps the progress look and
    // no timer runs.
    if (icon.isNull()) {
        if (m_iconLabel)
            m_iconLabel->setPixmap(bubbleIcon("dovra_scan_file").pixmap(iconSize));
        if (m_progressRow && m_progressRow->isHidden())
            m_progressRow->show();
        // A timer left over from an earlier notice would close the bubble in the middle of the
        // transfer.
        if (m_closeTimer)
            m_closeTimer->stop();
        return;
    }
    if (m_iconLabel)
        m_iconLabel->setPixmap(icon.pixmap(iconSize));
    // Made with the first notice and reused by later ones.
    if (!m_closeTimer) {
        m_closeTimer = new KBubbleCloseTimer(this, nullptr, [this] {
            // Sent before sigClose, while the notice is still open.
            sendCloseEvent(QStringLiteral("timeout"));
            emit sigClose();
        });
        m_closeTimer->setInterval(kNoticeCloseMSec);
    }
    m_closeTimer->start();
    if (m_progressRow && !m_progressRow->isHidden()) {
        // raiseProgress does not go backwards, so a bar left at 80 would refuse the 10 of a
        // transfer that follows this notice.
        m_progressBar->setValue(0);
        m_progressRow->hide();
    }
}

void KVelkaProgressBubbleContentWidget::setTexts(const QString& title, const QString& content)
{
    // The labels take the width that is left; a long name ends in an ellipsis, with the whole text as tooltip.
    const int width = KLiteStyle::dpiScaled(330);
    if (m_titleLabel)
        setElidedLabelText(m_titleLabel, elidedText(title, m_titleLabel->fontMetrics(), width, Qt::ElideRight), title);
    // Shortened in the middle, so that both the start and the end of the text, such as a file's
    // extension, stay readable.
    if (m_contentLabel)
        setElidedLabelText(m_contentLabel, elidedText(content, m_contentLabel->fontMetrics(), width, Qt::ElideMiddle),
                           content);
}

void KVelkaProgressBubbleContentWidget::raiseProgress(int progress)
{
    // Late or repeated updates do not pull the bar back: after 60, a 40 is ignored. A page without
    // progress reads as 0 and changes nothing once the bar has moved.
    if (m_progressBar && progress >= m_progressBar->value())
        m_progressBar->setValue(progress);
}

void KVelkaProgressBubbleContentWidget::sendShowEvent()
{
    postEvent(kShowEvent, {{"notice_type", m_noticeType}, {"position", currentPosition()}});
}

void KVelkaProgressBubbleContentWidget::sendCloseEvent(const QString& reason)
{
    // A notice shown at 5000 ms that times out at 15000 ms reports a period of "10000".
    const qint64 period = QDateTime::currentMSecsSinceEpoch() - m_shownAt;
    postEvent(kCloseEvent,
              {{"close_reason", reason}, {"notice_type", m_noticeType}, {"displayperiod", QString::number(period)}});
}

bool KVelkaProgressBubbleContentWidget::isProgressVisible() const
{
    // Asks isHidden() and not isVisible(), so the answer also holds while the window around the
    // row is not on screen.
    return m_progressRow && !m_progressRow->isHidden();
}

int KVelkaProgressBubbleContentWidget::progress() const
{
    return m_progressBar ? m_progressBar->value() : 0;
}

bool KVelkaProgressBubbleContentWidget::isCloseTimerActive() const
{
    // False before the first notice, when there is no timer yet, and after a return to the
    // progress look.
    return m_closeTimer && m_closeTimer->isActive();
}
