#include "bubbles/relay_bubble.h"

#include "bubbles/bubble_common.h"
#include "bubbles/remote_data_mgr.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_button.h"
#include "uikit/lite_label.h"
#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"
#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 360;
constexpr int kBaseHeight = 115;
constexpr int kDocumentHeight = 48;
constexpr int kGroupHeight = 32;
constexpr int kMaxHeight = 450;
constexpr int kEdge = 10;
/// Names are measured at this size, unscaled, as the buttons draw them.
constexpr int kNameWidth = 276;
constexpr int kNamePointSize = 10;

constexpr auto kLabelsClass = "KVelkaRelayBubble_labelsWidget";
constexpr auto kScrollBarClass = "KVelkaRelayBubble_scrollBar";
/// The slider's colour in the theme, with its hover and pressed forms.
constexpr char kSliderColor[] = "content";
constexpr char kSliderHoverColor[] = "content-hover";
constexpr char kSliderDownColor[] = "content-down";
constexpr int kSliderAlpha = 38;
constexpr auto kPanelSource = "message";
constexpr const char* kButtonKeys[] = {"device_id", "fileId", "tagId", "uuid"};

QString elidedName(const QString& name)
{
    QFont font;
    font.setPointSize(kNamePointSize);
    return elidedText(name, QFontMetrics(font), kNameWidth, Qt::ElideRight);
}

void setThemeClass(QWidget* widget, const char* name)
{
    widget->setProperty("qtspyThemeClass", QString::fromLatin1(name));
}

} // namespace

void KDeviceLabelsWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), KDrawHelper::getColorFromTheme(kLabelsClass, KDrawHelper::Prop_Background, Qt::white));
}

KScrollBarStyle::KScrollBarStyle()
    : width(scaled(4))
{
}

void KScrollBarStyle::loadThemeColors()
{
    // A theme without the class keeps a shade of black, darker under the mouse and darker again when pressed.
    const auto themed = [](const char* property, const QColor& current, int shade) {
        return KDrawHelper::getColorFromTheme(kScrollBarClass, property,
                                              current.isValid() ? current : QColor(0, 0, 0, kSliderAlpha * shade));
    };
    normal = themed(kSliderColor, normal, 1);
    hover = themed(kSliderHoverColor, hover, 2);
    pressed = themed(kSliderDownColor, pressed, 3);
}

void KScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider)
        return;
    painter->fillRect(option->rect, background);
    if (!(option->state & State_Enabled) || !(option->subControls & SC_ScrollBarSlider))
        return;
    QRect handle = proxy()->subControlRect(control, option, SC_ScrollBarSlider, widget);
    const QColor color = (option->state & State_Sunken) ? pressed : (option->state & State_MouseOver) ? hover : normal;
    const bool vertical = slider->orientation == Qt::Vertical;
    const int thickness = vertical ? handle.width() : handle.height();
    handle = vertical ? handle.adjusted(0, thickness / 2, 0, -thickness / 2)
                      : handle.adjusted(thickness / 2, 0, -thickness / 2, 0);
    const QPainter::RenderHints hints = painter->renderHints();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    const double radius = width / 2.0;
    painter->drawRoundedRect(QRectF(handle).adjusted(vertical ? 0 : -radius, vertical ? -radius : 0,
                                                     vertical ? 0 : radius, vertical ? radius : 0),
                             radius, radius);
    painter->setRenderHints(hints);
}

int KScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarSliderMin:
        return scaled(30);
    case PM_ScrollBarExtent:
        return scaled(2);
    case PM_MaximumDragDistance:
        return -1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize KScrollBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (type == CT_ScrollBar && slider)
        return slider->orientation == Qt::Vertical ? QSize(width, size.height()) : QSize(size.width(), width);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int KScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    if (hint == SH_ScrollBar_ContextMenu)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

KRelayBubbleScrollContainer::KRelayBubbleScrollContainer(QWidget* parent, QWidget* labels)
    : QWidget(parent)
    , m_style(std::make_unique<KScrollBarStyle>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(KLiteStyle::dpiScaledMargins({1, 1, 2, 1}));
    column->setSpacing(0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->verticalScrollBar()->setStyle(m_style.get());
    m_scrollArea->setFrameStyle(QFrame::NoFrame);
    m_scrollArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_scrollArea->setWidgetResizable(true);
    column->insertWidget(0, m_scrollArea);
    labels->setParent(this);
    labels->show();
    m_scrollArea->setWidget(labels);
    onSkinChanged();
}

KRelayBubbleScrollContainer::~KRelayBubbleScrollContainer()
{
    // The scroll bar must let go of the style before the style goes.
    if (m_scrollArea)
        m_scrollArea->verticalScrollBar()->setStyle(nullptr);
}

void KRelayBubbleScrollContainer::onSkinChanged()
{
    m_style->loadThemeColors();
    if (!m_scrollArea || !m_scrollArea->verticalScrollBar())
        return;
    if (m_style->background.alpha() != 0) {
        QColor color = KDrawHelper::getColorFromTheme(kLabelsClass, KDrawHelper::Prop_Background, Qt::white);
        color.setAlpha(255);
        m_style->background = color.isValid() ? color : QColor(Qt::white);
    }
    m_scrollArea->verticalScrollBar()->setAttribute(Qt::WA_Hover);
}

KVelkaRelayBubble::KVelkaRelayBubble(QWidget* mainWindow)
    : KLiteUiDelayInit<QDialog>(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
    , m_mainWindow(mainWindow)
    , m_follower(new KBubbleWindowFollower(
          this, {.moved = [this] { updatePosition(); },
                 .shown =
                     [this] {
                         logInfo("%1 : mainWindow Show", "KVelkaRelayBubble::eventFilter");
                         // A window may be shown again while its bubble shows.
                         if (isVisible())
                             return;
                         sendShowEvent();
                         show();
                     },
                 .closing =
                     [this] {
                         if (!isVisible())
                             return;
                         logInfo("%1 : mainWindow Close", "KVelkaRelayBubble::eventFilter");
                         m_closeSource = QStringLiteral("velka");
                         closeBubble();
                     },
                 .activated =
                     [this] {
                         logInfo("%1 : mainWindow WindowActivate", "KVelkaRelayBubble::eventFilter");
                         m_closeTimer->start();
                     }}))
    , m_closeTimer(new KBubbleCloseTimer(
          this, [this] { return mayClose(); }, [this] { closeOnTimeout(); }))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(tr("work with Qor"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_closeTimer->setInterval(KCrossTerminalRemoteDataMgr::instance()->getRelayBubbleCloseTimeoutMSec());
}

KVelkaRelayBubble::~KVelkaRelayBubble() = default;

QWidget* KVelkaRelayBubble::followedWindow() const
{
    return m_follower->window();
}

int KVelkaRelayBubble::documentCount() const
{
    int count = 0;
    for (const RelayDeviceInfo& group : m_relayDeviceInfos)
        count += group.files.size();
    return count;
}

QString KVelkaRelayBubble::detailsText() const
{
    return m_detailsLabel ? m_detailsLabel->text() : QString();
}

void KVelkaRelayBubble::updateBubbleSize()
{
    const int groups = m_relayDeviceInfos.size();
    const int height = scaled(kBaseHeight) + documentCount() * scaled(kDocumentHeight)
                       + (groups > 1 ? groups * scaled(kGroupHeight) : 0);
    setFixedSize(scaled(kWidth), qMin(height, scaled(kMaxHeight)));
}

void KVelkaRelayBubble::updatePosition()
{
    auto* window = qobject_cast<KVelkaMainWindow*>(m_mainWindow);
    QWidget* header = window ? window->headerBar() : nullptr;
    // A window that shows its tabs in place of its header: the bubble hangs under the tabs.
    if (header && (header->isHidden() || header->width() == 0))
        header = window->tabBar();
    if (!header)
        return;
    const QPoint corner = header->mapToGlobal(header->rect().bottomRight());
    QRect frame = geometry();
    frame.moveRight(corner.x() - scaled(kEdge));
    frame.moveTop(corner.y() + scaled(kEdge));
    move(frame.topLeft());
}

void KVelkaRelayBubble::init()
{
    auto* shadow = new KLiteShadowBorder(this, this, false, 10);
    shadow->setRadius(scaled(4));
    updateBubbleSize();
    updatePosition();

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->setContentsMargins({});
    auto* title = new KLiteLabel(tr("work with Qor"), this);
    setThemeClass(title, "KVelkaRelayBubble_titleLabel");
    title->setFixedHeight(scaled(28));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 0, Qt::AlignLeft);
    m_closeBtn = new KLiteButton(this, KLiteButton::ContentSize);
    m_closeBtn->setObjectName(QStringLiteral("closeButton"));
    m_closeBtn->setFixedSize(KLiteStyle::dpiScaledSize({16, 16}));
    m_closeBtn->setIconSize(KLiteStyle::dpiScaledSize({16, 16}));
    m_closeBtn->setIcon(bubbleIcon("dialogbox_close_m_16"));
    m_closeBtn->hide();
    connect(m_closeBtn, &QPushButton::clicked, this, &KVelkaRelayBubble::onCloseBtnClick);
    header->addWidget(m_closeBtn, 0, Qt::AlignRight);

    m_detailsLabel = new KLiteLabel(this);
    m_detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    m_detailsLabel->setFixedSize(KLiteStyle::dpiScaledSize({312, 22}));
    QFont small = m_detailsLabel->font();
    small.setPixelSize(scaled(12));
    m_detailsLabel->setFont(small);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(QStringLiteral("color: #e5e7eb;"));
    separator->setFixedSize(scaled(312), 1);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(KLiteStyle::dpiScaledMargins({24, 18, 24, 6}));
    content->setSpacing(0);
    content->addLayout(header);
    content->addSpacing(scaled(12));
    content->addWidget(m_detailsLabel);
    content->addSpacing(scaled(16));
    content->addWidget(separator);
    content->addStretch();

    m_listWidget = buildList();
    m_mainLayout = new QVBoxLayout(this);
    // The size rule decides the height, whatever the rows would ask for.
    m_mainLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(KLiteStyle::dpiScaledMargins({1, 1, 1, 1}));
    m_mainLayout->addLayout(content);
    m_mainLayout->addWidget(m_listWidget);
    m_mainLayout->addSpacing(scaled(12));
    m_mainLayout->addStretch();
    m_isBuilt = true;
}

QWidget* KVelkaRelayBubble::buildList()
{
    auto* labels = new KDeviceLabelsWidget(this);
    labels->setContentsMargins({});
    auto* column = new QVBoxLayout(labels);
    column->setSpacing(0);
    column->setContentsMargins(KLiteStyle::dpiScaledMargins({11, 0, 11, 0}));
    m_firstLabelBtn = nullptr;
    const bool grouped = m_relayDeviceInfos.size() > 1;
    for (const RelayDeviceInfo& group : m_relayDeviceInfos) {
        if (grouped) {
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            row->setContentsMargins(KLiteStyle::dpiScaledMargins({12, 5, 40, 5}));
            auto* device = new KLiteLabel(labels);
            device->setObjectName(QStringLiteral("deviceLabel"));
            device->setFixedSize(KLiteStyle::dpiScaledSize({284, 22}));
            setElidedLabelText(device,
                               elidedText(group.deviceName, device->fontMetrics(), device->width(), Qt::ElideRight),
                               group.deviceName);
            row->addWidget(device);
            column->addLayout(row);
        }
        for (const RelayFileInfo& file : group.files) {
            auto* button = new KLiteButton(labels, KLiteButton::ContentSize);
            button->setObjectName(QStringLiteral("documentButton"));
            const QString values[] = {group.deviceId, file.tag.fileId, file.tag.tagId, file.tag.uuid};
            for (int key = 0; key < 4; ++key)
                button->setProperty(kButtonKeys[key], values[key]);
            button->setContentsMargins(KLiteStyle::dpiScaledMargins({12, 12, 12, 12}));
            button->setFixedSize(KLiteStyle::dpiScaledSize({336, 48}));
            button->setIconSize(KLiteStyle::dpiScaledSize({24, 24}));
            const QString shown = elidedName(file.tag.name);
            button->setText(shown);
            button->setToolTip(shown == file.tag.name ? QString() : file.tag.name);
            button->setStyleSheet(QStringLiteral("text-align: left; padding-left: %1px;").arg(scaled(12)));
            QIcon icon = fileIconBySuffix(file.tag.suffix);
            button->setIcon(icon.isNull() ? bubbleIcon("format_fill_other") : icon);
            connect(button, &QPushButton::clicked, this, &KVelkaRelayBubble::onGotoCrossTerminalPanel);
            column->addWidget(button);
            if (!m_firstLabelBtn)
                m_firstLabelBtn = button;
        }
    }
    if (m_detailsLabel) {
        const QString device =
            m_relayDeviceInfos.size() == 1 ? tr("%1").arg(m_relayDeviceInfos.first().deviceName) : tr("other device");
        const QString text = tr("%1 document task is transferred to %2").arg(QString::number(documentCount()), device);
        setElidedLabelText(m_detailsLabel,
                           elidedText(text, m_detailsLabel->fontMetrics(), m_detailsLabel->width(), Qt::ElideRight),
                           text);
    }
    if (height() < scaled(kMaxHeight))
        return labels;
    return new KRelayBubbleScrollContainer(this, labels);
}

void KVelkaRelayBubble::updateRelayDeviceInfo(const QList<RelayDeviceInfo>& infos)
{
    logInfo("%1", "KVelkaRelayBubble::updateRelayDeviceInfo");
    m_relayDeviceInfos = infos;
    if (!m_isBuilt)
        return;
    logInfo("%1 updateBubbleSize", "KVelkaRelayBubble::updateRelayDeviceInfo");
    updateBubbleSize();
    updatePosition();
    if (m_listWidget) {
        m_mainLayout->removeWidget(m_listWidget);
        delete m_listWidget;
    }
    m_listWidget = buildList();
    m_mainLayout->insertWidget(1, m_listWidget);
}

void KVelkaRelayBubble::resetCloseTimer()
{
    if (!isVisible())
        return;
    logInfo("%1", "KVelkaRelayBubble::resetCloseTimer");
    m_closeTimer->start();
}

void KVelkaRelayBubble::sendShowEvent()
{
    KVelkaWorkAreaHelper::postGeneralEvent(
        "soven_ralaydoc_message_show",
        {{"doc_num", QString::number(documentCount())}, {"is_first", m_isBuilt ? "false" : "true"}});
}

void KVelkaRelayBubble::sendClickEvent(const char* position)
{
    KVelkaWorkAreaHelper::postGeneralEvent("soven_ralaydoc_message_click", {{"position", position}});
}

void KVelkaRelayBubble::showBubble()
{
    m_closeSource = QStringLiteral("unknown");
    if (m_mainWindow && m_mainWindow->isMinimized()) {
        // Shown with the window, when it comes back.
        m_follower->follow(m_mainWindow);
        return;
    }
    sendShowEvent();
    raise();
    show();
}

void KVelkaRelayBubble::closeBubble()
{
    logInfo("%1", "KVelkaRelayBubble::closeBubble");
    close();
    emit sigBubbleClose();
}

bool KVelkaRelayBubble::mayClose() const
{
    logInfo("%1", "KVelkaRelayBubble::onCloseTimeout");
    if (!isVisible())
        return false;
    if (m_mainWindow && !m_mainWindow->isActiveWindow())
        return false;
    return !frameGeometry().contains(QCursor::pos());
}

void KVelkaRelayBubble::onCloseTimeout()
{
    if (mayClose())
        closeOnTimeout();
}

void KVelkaRelayBubble::closeOnTimeout()
{
    logInfo("%1 bubble close", "KVelkaRelayBubble::onCloseTimeout");
    m_closeSource = QStringLiteral("timeout");
    closeBubble();
}

void KVelkaRelayBubble::onCloseBtnClick()
{
    logInfo("%1", "KVelkaRelayBubble::onCloseBtnClick");
    m_closeSource = QStringLiteral("close");
    closeBubble();
}

void KVelkaRelayBubble::onGotoCrossTerminalPanel()
{
    logInfo("%1", "KVelkaRelayBubble::onGotoCrossTerminalPanel");
    auto* button = qobject_cast<KLiteButton*>(sender());
    if (!button)
        return;
    sendClickEvent("doc");
    showCrossTerminal(button);
    closeBubble();
}

void KVelkaRelayBubble::onMainWindowStateChanged(Qt::WindowStates, Qt::WindowStates)
{
}

void KVelkaRelayBubble::showCrossTerminal(QObject* button)
{
    auto* window = qobject_cast<KVelkaMainWindow*>(m_mainWindow);
    KVelkaTabBar* tabBar = window ? window->tabBar() : nullptr;
    if (!button || !tabBar)
        return;
    logInfo("%1", "KVelkaRelayBubble::showCrossTerminal");
    QVariantMap extra;
    for (const char* key : kButtonKeys)
        extra.insert(QString::fromLatin1(key), button->property(key).toString());
    tabBar->openCrossTerminalPanel(QString::fromLatin1(kPanelSource), extra);
}

void KVelkaRelayBubble::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && frameGeometry().contains(event->globalPos())) {
        logInfo("%1", "KVelkaRelayBubble::mouseReleaseEvent");
        sendClickEvent("other");
        hide();
        showCrossTerminal(m_firstLabelBtn);
        closeBubble();
    }
    QDialog::mouseReleaseEvent(event);
}

bool KVelkaRelayBubble::event(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        logInfo("%1 : type: %2", "KVelkaRelayBubble::event", int(event->type()));
        m_closeTimer->start();
    }
    return KLiteUiDelayInit<QDialog>::event(event);
}

void KVelkaRelayBubble::enterEvent(QEvent* event)
{
    if (m_closeBtn)
        m_closeBtn->show();
    QDialog::enterEvent(event);
}

void KVelkaRelayBubble::leaveEvent(QEvent* event)
{
    if (m_closeBtn)
        m_closeBtn->hide();
    QDialog::leaveEvent(event);
}

void KVelkaRelayBubble::showEvent(QShowEvent* event)
{
    logInfo("%1", "KVelkaRelayBubble::showEvent");
    KLiteUiDelayInit<QDialog>::showEvent(event);
    m_follower->follow(m_mainWindow);
    updatePosition();
    m_closeTimer->start();
}

void KVelkaRelayBubble::hideEvent(QHideEvent* event)
{
    logInfo("%1", "KVelkaRelayBubble::hideEvent");
    QDialog::hideEvent(event);
    m_follower->release();
    KVelkaRelayBubbleMgr::instance()->removeWindowEntries(m_windowUuid);
    m_closeTimer->stop();
    KVelkaWorkAreaHelper::postGeneralEvent("soven_ralaydoc_message_close", {{"source", m_closeSource}});
}

QPainterPath KVelkaRelayBubble::outline() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), scaled(6), scaled(6));
    return path;
}

void KVelkaRelayBubble::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    shapeBubble(this, outline());
}

void KVelkaRelayBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(palette().window());
    painter.drawPath(path);
}
