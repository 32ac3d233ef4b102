/*
 * Shows one received file as a popup with title, file and button rows, and carries out what its
 * buttons ask for. popup() builds the rows on the first show, places the bubble and shows it;
 * showEvent() starts the close timer and hideEvent() stops it. The record in m_docInfo feeds both
 * the labels and the ways to open the file, so setDocInfo() comes before updateContent(). Each
 * button ends in closeWithSource(), whose source the manager reads while the bubble hides.
 */
#include "bubbles/transfer_file_bubble.h"

#include "bubbles/bubble_common.h"
#include "frame/application.h"
#include "frame/cloud_files_mgr.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "platform/decorated_name.h"
#include "runtime/safety.h"
#include "softbus/business/cloud_call.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/file_filter.h"
#include "uikit/lite_button.h"
#include "uikit/lite_label.h"
#include "uikit/lite_style.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr auto kOnlineSuffix = ".qoronline";
constexpr int kTitleWidth = 260;
constexpr int kNameWidth = 262;
constexpr int kMargin = 16;
constexpr int kArrowWidth = 18;
constexpr int kArrowHeight = 8;
// updatePosition() moves the bubble this far past the anchor's right edge, and outline() takes it
// off again to find the arrow's tip. Both must use the same value, or the arrow drifts off the
// anchor.
constexpr int kAnchorRightOffset = 7;
constexpr int kAnchorTopOffset = 10;

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;
constexpr qint64 kMonth = 2592000;

/// Records of this type open in the transfer helper, at their message.
constexpr int kHelperRecordType = 2;

// The manager's onBubbleClose() compares the close source with the same word, written out there,
// before it tells the other processes. Change both together.
constexpr auto kActiveClose = "activeClose";

KLiteButton* textButton(const QString& text, const QSize& size, const char* name, QWidget* parent)
{
    auto* button = new KLiteButton(parent, KLiteButton::ContentSize);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setContentsMargins({});
    button->setFixedSize(KLiteStyle::dpiScaledSize(size));
    return button;
}

} // namespace

// Starts empty. The init methods append to m_mainLayout, so the order of their calls is the order
// of the rows, and a repeated call would add a second row.
KBubbleContentWidget::KBubbleContentWidget(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QVBoxLayout(this))
{
    m_mainLayout->setContentsMargins({});
    m_mainLayout->setSpacing(scaled(16));
}

void KBubbleContentWidget::initTitleRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins({});
    m_titleLabel = new KLiteLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFixedSize(KLiteStyle::dpiScaledSize({kTitleWidth, 24}));
    m_titleLabel->setContentsMargins({});
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    row->addWidget(m_titleLabel, 0, Qt::AlignLeft);

    auto* close = new KLiteButton(this, KLiteButton::ContentSize);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(KLiteStyle::dpiScaledSize({16, 16}));
    close->setIconSize(KLiteStyle::dpiScaledSize({16, 16}));
    close->setIcon(bubbleIcon("dialogbox_close_m_16"));
    connect(close, &QPushButton::clicked, this, &KBubbleContentWidget::sigClose);
    row->addWidget(close, 0, Qt::AlignRight);
    m_mainLayout->addLayout(row);
}

void KBubbleContentWidget::initFileRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins({});
    m_iconLabel = new KLiteLabel(this);
    m_iconLabel->setFixedSize(KLiteStyle::dpiScaledSize({16, 16}));
    row->addWidget(m_iconLabel);
    row->addSpacing(scaled(4));
    m_nameLabel = new KLiteLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFixedSize(KLiteStyle::dpiScaledSize({kNameWidth, 22}));
    m_nameLabel->setContentsMargins({});
    row->addWidget(m_nameLabel);
    row->addStretch();
    m_mainLayout->addLayout(row);
}

void KBubbleContentWidget::initButtonRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins({});
    row->addStretch();
    KLiteButton* open = textButton(tr("Open"), {52, 24}, "openButton", this);
    open->setStyleSheet(QStringLiteral("color: #2f6fde; font-weight: bold;"));
    connect(open, &QPushButton::clicked, this, &KBubbleContentWidget::sigOpenFile);
    row->addWidget(open, 0, Qt::AlignRight);
    row->addSpacing(scaled(12));
    KLiteButton* all = textButton(tr("See all"), {60, 24}, "seeAllButton", this);
    connect(all, &QPushButton::clicked, this, &KBubbleContentWidget::sigViewRecord);
    row->addWidget(all, 0, Qt::AlignRight);
    m_mainLayout->addLayout(row);
}

// The follower's callbacks tie the bubble to its main window: a move places it again, a close
// shuts it if it is visible, and a show pops up a bubble that was prepared while the window was
// hidden or minimized.
KVelkaTransferFileBubble::KVelkaTransferFileBubble(QWidget* mainWindow)
    : KLiteWidgetContainerWindow(mainWindow, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
    , m_follower(new KBubbleWindowFollower(
          this, {.moved = [this] { updatePosition(); },
                 .shown =
                     [this] {
                         logInfo("%1 : mainWindow Show", "KVelkaTransferFileBubble::eventFilter");
                         if (isVisible())
                             updatePosition();
                         else
                             popup(m_anchor);
                     },
                 .closing =
                     [this] {
                         if (!isVisible())
                             return;
                         logInfo("%1 : mainWindow Close", "KVelkaTransferFileBubble::eventFilter");
                         closeWithSource(QStringLiteral("velka"));
                     },
                 .activated = {}}))
    , m_closeTimer(new KBubbleCloseTimer(this, nullptr, [this] { onCloseTimeout(); }))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("KVelkaTransferFileBubble"));
    // The top margin adds the arrow's height, 16 + 8 = 24 before scaling, because outline() starts
    // the body below that band.
    layout()->setContentsMargins(KLiteStyle::dpiScaledMargins({kMargin, kMargin + kArrowHeight, kMargin, kMargin}));
    followWindow(mainWindow);
}

KVelkaTransferFileBubble::~KVelkaTransferFileBubble() = default;

void KVelkaTransferFileBubble::setDocInfo(const KTransferDocInfo& info)
{
    m_docInfo = info;
}

void KVelkaTransferFileBubble::setAnchorWidget(QWidget* anchor)
{
    m_anchor = anchor;
}

void KVelkaTransferFileBubble::setCloseInterval(int milliseconds)
{
    m_closeInterval = milliseconds;
}

int KVelkaTransferFileBubble::closeTimerInterval() const
{
    return m_closeTimer->interval();
}

QWidget* KVelkaTransferFileBubble::followedWindow() const
{
    return m_follower->window();
}

// The order matters: the rows must exist before updatePosition() measures them, and the bubble is
// placed before show() so that it does not appear in one spot and jump to another.
void KVelkaTransferFileBubble::popup(QWidget* anchor)
{
    m_anchor = anchor;
    ensureInited();
    updatePosition();
    show();
    raise();
}

void KVelkaTransferFileBubble::followWindow(QWidget* window)
{
    m_mainWindow = qobject_cast<KVelkaMainWindow*>(window);
    m_follower->follow(m_mainWindow);
}

void KVelkaTransferFileBubble::ensureDefaultContent()
{
    if (m_content)
        return;
    m_content = new KBubbleContentWidget(this);
    setContentWidget(m_content);
}

// Builds the rows from top to bottom, wires their signals and fills them from the record set so
// far. updateContent() comes last, since it returns at once while there is no title label.
void KVelkaTransferFileBubble::init()
{
    m_closeTimer->setInterval(m_closeInterval);
    ensureDefaultContent();
    m_content->initTitleRow();
    m_content->initFileRow();
    m_content->initButtonRow();
    connect(m_content, &KBubbleContentWidget::sigClose, this, &KVelkaTransferFileBubble::onCloseBubble);
    connect(m_content, &KBubbleContentWidget::sigOpenFile, this, &KVelkaTransferFileBubble::onOpenFile);
    connect(m_content, &KBubbleContentWidget::sigViewRecord, this, &KVelkaTransferFileBubble::onViewRecord);
    updateContent();
}

// Overflow needs operands of different sign, so the sign of sendTime tells its direction: 1 minus
// the smallest qint64 gives the maximum, -2 minus the largest gives the minimum.
qint64 KVelkaTransferFileBubble::ageSeconds(qint64 receiveTime, qint64 sendTime)
{
    qint64 age = 0;
    if (!__builtin_sub_overflow(receiveTime, sendTime, &age))
        return age;
    return sendTime < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// Integer division rounds down: 7199 counts as 1 hour, 172800 as 2 days. A negative age, from a
// sender whose clock runs ahead, passes the first test and reads "Just now".
QString KVelkaTransferFileBubble::ageText(qint64 age)
{
    if (age < kHour)
        return tr("Just now");
    if (age < kDay)
        return tr("%1 hour ago").arg(age / kHour);
    if (age < kMonth)
        return tr("%1 day ago").arg(age / kDay);
    return {};
}

// Looks at all that follows the first dot, so the suffix counts only behind another one:
// "Plan.xlsx.qoronline" yields "xlsx.qoronline" and matches, while "Plan.qoronline" yields
// "qoronline", without the dot, and does not.
bool KVelkaTransferFileBubble::isOnlineFile(const QString& name)
{
    return !name.isEmpty() && QFileInfo(name).completeSuffix().endsWith(kOnlineSuffix, Qt::CaseInsensitive);
}

QString KVelkaTransferFileBubble::removeOnlineSuffix(const QString& name)
{
    if (name.isEmpty())
        return name;
    // The pattern is compiled once, and its $ keeps the removal to the end of the name. remove()
    // edits in place, hence the copy below.
    static const QRegularExpression online(QStringLiteral(".qoronline$"), QRegularExpression::CaseInsensitiveOption);
    return QString(name).remove(online);
}

QString KVelkaTransferFileBubble::fileSuffix(const QString& name)
{
    if (name.isEmpty())
        return {};
    // An online file is named for the file it stands for: "Plan.v2.xlsx.qoronline" is a workbook.
    return QFileInfo(isOnlineFile(name) ? removeOnlineSuffix(name) : name).suffix();
}

// Sets *elided only when it returns true. Only the device name is shortened, so the age stays
// readable: with a limit of 260 and a send part 150 wide, the name gets 110. Passing both values
// to one arg() call keeps a "%2" inside a device name from being replaced.
bool KVelkaTransferFileBubble::titleText(QString* full, QString* elided) const
{
    const int limit = scaled(kTitleWidth);
    const QString sendPart = tr("%1 send file").arg(ageText(ageSeconds(m_docInfo.receiveTime, m_docInfo.send_time)));
    *full = QStringLiteral("%1 %2").arg(m_docInfo.fromDeviceName, sendPart);
    const QFontMetrics metrics = m_content->titleLabel()->fontMetrics();
    if (metrics.horizontalAdvance(*full) <= limit)
        return false;
    const QString name =
        metrics.elidedText(m_docInfo.fromDeviceName, Qt::ElideMiddle, limit - metrics.horizontalAdvance(sendPart));
    *elided = QStringLiteral("%1 %2").arg(name, sendPart);
    return true;
}

void KVelkaTransferFileBubble::updateContent()
{
    // A bubble that has not shown yet has no rows: its first show fills them from the latest record.
    if (!m_content || !m_content->titleLabel())
        return;
    QString full;
    QString elided;
    KLiteLabel* title = m_content->titleLabel();
    setElidedLabelText(title, titleText(&full, &elided) ? elided : full, full);
    title->setVisible(!title->text().isEmpty());
    updateFileName();
    QIcon icon = fileIconBySuffix(fileSuffix(m_docInfo.fname));
    if (icon.isNull())
        icon = bubbleIcon("format_fill_other");
    m_content->iconLabel()->setPixmap(icon.pixmap(KLiteStyle::dpiScaledSize({16, 16})));
}

// Drops the online suffix before measuring, so neither label nor tooltip shows it. A short name
// resets the tooltip, which may still hold an earlier record's name.
void KVelkaTransferFileBubble::updateFileName()
{
    KLiteLabel* label = m_content->nameLabel();
    QString name = m_docInfo.fname;
    if (isOnlineFile(name))
        name = removeOnlineSuffix(name);
    const QFontMetrics metrics = label->fontMetrics();
    const QString shown = metrics.horizontalAdvance(name) > kNameWidth
                              ? metrics.elidedText(name, Qt::ElideMiddle, scaled(kNameWidth))
                              : name;
    label->setText(shown);
    label->setToolTip(metrics.horizontalAdvance(name) > kNameWidth ? name : QString());
    label->setVisible(!shown.isEmpty());
}

// The layout is applied and the size fitted first, since the right edge is placed from the current
// width. With the anchor's bottom right corner at (1000, 40) and no scaling, the bubble's right
// edge goes to 1007 and its top to 50. Without an anchor the tab bar's corner serves; without
// either, the bubble stays where it is.
void KVelkaTransferFileBubble::updatePosition()
{
    if (layout())
        layout()->activate();
    adjustSize();
    QRect frame = geometry();
    if (m_anchor) {
        const QPoint corner = m_anchor->mapToGlobal(m_anchor->rect().bottomRight());
        frame.moveRight(corner.x() + scaled(kAnchorRightOffset));
        frame.moveTop(corner.y() + scaled(kAnchorTopOffset));
    } else if (KVelkaTabBar* tabBar = m_mainWindow ? m_mainWindow->tabBar() : nullptr) {
        const QPoint corner = tabBar->mapToGlobal(tabBar->rect().bottomRight());
        frame.moveRight(corner.x());
        frame.moveTop(corner.y() + scaled(kAnchorTopOffset));
    } else {
        return;
    }
    move(frame.topLeft());
}

// A hidden bubble is left alone, because showEvent() starts its countdown. Started earlier, the
// timer could run out on a bubble that still waits for a minimized window.
void KVelkaTransferFileBubble::resetCloseTimer()
{
    if (!isVisible())
        return;
    logInfo("%1", "KVelkaTransferFileBubble::resetCloseTimer");
    m_closeTimer->start();
}

QPainterPath KVelkaTransferFileBubble::outline(const QRect& rect) const
{
    const QRect body = rect.adjusted(0, scaled(kArrowHeight), 0, 0);
    // The arrow points at the middle of the anchor, whose right edge stands a little inside the bubble's.
    const int anchorMiddle = m_anchor ? m_anchor->width() / 2 : scaled(kArrowWidth);
    // Unscaled, with the right edge at 300 and an anchor 30 wide, the tip lies at 300 - 7 - 15 =
    // 278 and the arrow's base runs from 269 to 287.
    const int tip = rect.right() - scaled(kAnchorRightOffset) - anchorMiddle;
    const int half = scaled(kArrowWidth) / 2;
    QPainterPath path;
    path.addRoundedRect(body, scaled(6), scaled(6));
    QPainterPath arrow;
    // The base reaches one pixel into the body, so the shapes overlap and united() joins them into
    // one outline with no line between them.
    arrow.moveTo(tip - half, body.top() + 1);
    arrow.lineTo(tip, rect.top());
    arrow.lineTo(tip + half, body.top() + 1);
    arrow.closeSubpath();
    return path.united(arrow);
}

void KVelkaTransferFileBubble::resizeEvent(QResizeEvent* event)
{
    KLiteWidgetContainerWindow::resizeEvent(event);
    shapeBubble(this, outline(rect()));
}

void KVelkaTransferFileBubble::drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect)
{
    const QPainterPath path = outline(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter->setBrush(option->palette.window());
    painter->drawPath(path);
}

// The manager moves the bubble to another main window with setParent(), which arrives here as
// ParentChange. Following the new parent lets that window's moves and closes drive the bubble.
bool KVelkaTransferFileBubble::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        logInfo("%1 : ParentChange", "KVelkaTransferFileBubble::event");
        if (QWidget* parent = parentWidget())
            followWindow(parent);
    }
    return KLiteWidgetContainerWindow::event(event);
}

// The manager starts its cross-process watch on sigShow. Calling show() on a visible bubble sends
// no show event, which is why resetCloseTimer() exists beside this.
void KVelkaTransferFileBubble::showEvent(QShowEvent* event)
{
    logInfo("%1", "KVelkaTransferFileBubble::showEvent");
    KLiteWidgetContainerWindow::showEvent(event);
    // A hide without a close let go of the window; the bubble follows it again.
    if (!followedWindow())
        followWindow(parentWidget());
    emit sigShow();
    m_closeTimer->start();
}

// Runs for a plain hide as well as for a close, so sigClose is emitted for both. Releasing the
// window and stopping the timer undo what showEvent() set up.
void KVelkaTransferFileBubble::hideEvent(QHideEvent* event)
{
    logInfo("%1 m_closeSource: %2", "KVelkaTransferFileBubble::hideEvent", m_closeSource);
    KLiteWidgetContainerWindow::hideEvent(event);
    emit sigClose();
    m_follower->release();
    m_closeTimer->stop();
}

// close() sends this event before it hides the window, so isClosed() is already true when
// hideEvent() emits sigClose. A close that was not accepted leaves the bubble in use.
void KVelkaTransferFileBubble::closeEvent(QCloseEvent* event)
{
    KLiteWidgetContainerWindow::closeEvent(event);
    m_closed = event->isAccepted();
}

// The source must be set first: close() hides the bubble within the call, and the receiver of
// sigClose then reads closeSource().
void KVelkaTransferFileBubble::closeWithSource(const QString& source)
{
    m_closeSource = source;
    close();
}

void KVelkaTransferFileBubble::onCloseBubble()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    closeWithSource(kActiveClose);
}

void KVelkaTransferFileBubble::onCloseTimeout()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    closeWithSource(QStringLiteral("timeout"));
}

void KVelkaTransferFileBubble::onSkinChanged()
{
    updatePosition();
}

// Tries three routes in order. A helper record opens at its message even if it has a file id; a
// record with a file id goes to the cloud files manager; the rest, including a file id without
// that manager, opens from the path in body. Each route closes with the active source, so the
// bubbles of other processes go too.
void KVelkaTransferFileBubble::onOpenFile()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    KVelkaWorkAreaHelper::postGeneralEvent("sendtomydevice_receive_open_click", {{"fileid", m_docInfo.fid}});
    if (m_docInfo.type == kHelperRecordType) {
        showTransferHelperDlg(m_docInfo.msgId);
        closeWithSource(kActiveClose);
        KVelkaWorkAreaHelper::postGeneralEvent("sendtomydevice_filetranfer_pageshow", {{"source", "2"}});
        return;
    }
    KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaCloudFilesMgr* cloudFiles = application ? application->cloudFilesMgr() : nullptr;
    if (!m_docInfo.fid.isEmpty() && cloudFiles) {
        cloudFiles->downloadAndOpen(
            {{"fileid", m_docInfo.fid}, {"fileName", m_docInfo.fname}, {"csource", "transferfilebubble"}}, nullptr);
        closeWithSource(kActiveClose);
        return;
    }
    const QString path = m_docInfo.body;
    const QString suffix = fileSuffix(path);
    const KFileFilter* filter = KFileFilter::instance();
    const bool known = filter && (filter->isSupportExt(suffix) || !filter->getAppTypeFromExt(suffix).isEmpty());
    // The tests stop at the first failure, and openLocalFile() stands last because it is the one
    // that acts. An empty path, a missing file or an unknown suffix opens nothing, and the helper
    // dialog appears instead.
    const bool opened = !path.isEmpty() && QFileInfo::exists(path) && known && openLocalFile(path);
    const QString event = opened ? "sendtomydevice_receive_open_succeed" : "sendtomydevice_receive_open_fail";
    if (!opened)
        showTransferHelperDlg({});
    KVelkaWorkAreaHelper::postGeneralEvent(event, {});
    logInfo("%1 eventName: %2", KVELKA_DECORATED_NAME, event);
    closeWithSource(kActiveClose);
}

void KVelkaTransferFileBubble::onViewRecord()
{
    logInfo("%1", KVELKA_DECORATED_NAME);
    KVelkaWorkAreaHelper::postGeneralEvent("sendtomydevice_receive_seemore_click", {{"fileid", m_docInfo.fid}});
    KVelkaWorkAreaHelper::postGeneralEvent("sendtomydevice_filetranfer_pageshow", {{"source", "1"}});
    showTransferHelperDlg({});
    closeWithSource(kActiveClose);
}

bool KVelkaTransferFileBubble::openLocalFile(const QString& path)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application || path.isEmpty())
        return false;
    const KFileFilter* filter = KFileFilter::instance();
    if (filter && !filter->isSupportExt(QFileInfo(path).suffix())) {
        // The system's handler may run what it is given: only a plain local file goes there.
        return plx::safety::KProcess::checkLocalFileSafe(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    KVelkaMainWindow* window = application->findRelativeVelkaMainWindow(this);
    if (!window)
        return false;
    return window->notifyOpenFiles({QDir::toNativeSeparators(path)}, KVelkaPage::ProxyNewWindow, nullptr, {}, true, 0);
}

// Returns quietly without an application, a proxy or a login, and its callers close the bubble
// either way. An empty msgId names no message to open, and the null receiver means that no reply
// is handled here.
void KVelkaTransferFileBubble::showTransferHelperDlg(const QString& msgId)
{
    const KCoreApplication* application = KCoreApplication::instance();
    if (!application) {
        logInfo("%1 : velkaApp or KCloudSvrProxy is nullptr", KVELKA_DECORATED_NAME);
        return;
    }
    const KCloudSvrProxy* proxy = application->cloudSvrProxy();
    if (!proxy)
        return;
    if (!proxy->isLogined()) {
        logInfo("%1 : not login", KVELKA_DECORATED_NAME);
        return;
    }
    SoftBus::Business::callCloudService(
        "showTransferHelperDlg",
        {{"src", "sendtomydevicereceive"}, {"autoDownloadOpenFileFromMsgId", msgId.toUtf8().toStdString()}}, nullptr,
        {});
}
