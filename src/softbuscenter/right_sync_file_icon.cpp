#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"
#include "workarea/cross_terminal_util.h"

#include "uikit/draw_helper.h"
#include "uikit/file_filter.h"
#include "uikit/lite_icon_widget.h"
#include "uikit/lite_style.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

namespace {

constexpr auto kOtherMark = "right_cross_other";
constexpr auto kOpacity = "opacity";
constexpr QSize kMarkSize(10, 10);
constexpr QMargins kButtonMargins(0, 0, 3, 3);

/// How a right icon announces a tag; the attacher's blink type.
enum BlinkType {
    Hidden = 0,
    ShownStill = 1,
    BlinkThenFadeOut = 2,
    BlinkThenStay = 3,
};

struct AppMark
{
    const char* appType;
    const char* icon;
};

constexpr AppMark kAppMarks[] = {
    {"qor", "right_cross_qor"},        {"vek", "right_cross_vek"},     {"dax", "right_cross_ppt"},
    {"pdf", "right_cross_pdf"},        {"note", "right_cross_note"},   {"mnote", "right_cross_note"},
    {"websheet", "right_cross_sheet"}, {"table", "right_cross_table"}, {"ofd", "right_cross_ofd"},
};

} // namespace

RightSyncFileIconWidget::RightSyncFileIconWidget()
{
    m_delayHideTimer.setSingleShot(true);
    connect(this, &QAbstractButton::clicked, this, &RightSyncFileIconWidget::onInnerClicked);
    connect(&m_delayHideTimer, &QTimer::timeout, this, &RightSyncFileIconWidget::onDelayHideTimeup);
}

RightSyncFileIconWidget::~RightSyncFileIconWidget() = default;

QString RightSyncFileIconWidget::fileMarkName(const QString& fileName, const QString& format)
{
    QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty()) {
        QString widgetType;
        KCrossTerminalUtil::appTypeToWidgetType(format, widgetType, suffix);
    }
    const QString appType = KFileFilter::instance()->getAppTypeFromExt(suffix).toLower();
    for (const AppMark& entry : kAppMarks) {
        if (appType == QLatin1String(entry.appType))
            return QString::fromLatin1(entry.icon);
    }
    return QString::fromLatin1(kOtherMark);
}

void RightSyncFileIconWidget::initUi()
{
    setContentsMargins(KLiteStyle::dpiScaledMargins(kButtonMargins));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fileIcon = new KLiteIconWidget(this);
    const QSize markSize = KLiteStyle::dpiScaledSize(kMarkSize);
    m_fileIcon->setIconSize(markSize);
    m_fileIcon->setFixedSize(markSize);
    m_fileIcon->setGraphicsEffect(new QGraphicsOpacityEffect(m_fileIcon));
    layout->addWidget(m_fileIcon, 0, Qt::AlignRight | Qt::AlignBottom);
    if (m_attacher)
        connect(m_attacher, &SoftbusCenterHostAttacher::sigCrossPanelClose, this,
                &RightSyncFileIconWidget::onCrossPanelClose);
}

void RightSyncFileIconWidget::showTag(const LastestActivateTagInfo* tag, int reason, bool /*startPage*/)
{
    if (!tag) {
        hideMark();
        return;
    }
    const QIcon mark = KDrawHelper::loadIcon(fileMarkName(tag->tag.fname, tag->tag.fformat));
    if (reason != TagChanged && m_attacher && m_attacher->isAnnounced()) {
        // Announced already: a newly attached icon joins the others where they are, a tab change leaves it be.
        if (reason != JustAttached)
            return;
        m_fileIcon->setIcon(mark);
        blinkByType();
        if (m_blink) {
            const int time = m_attacher->currentBlinkTime();
            m_blink->setCurrentTime(time == -1 ? m_blink->totalDuration() : time);
        }
        return;
    }
    m_fileIcon->setIcon(mark);
    blinkByType();
    if (m_attacher)
        m_attacher->setAnnounced();
}

bool RightSyncFileIconWidget::hasIcon() const
{
    return m_fileIcon && m_fileIcon->isVisible() && !m_fileIcon->icon().isNull();
}

bool RightSyncFileIconWidget::currentBlinkTime(int& time) const
{
    if (!m_attached || !m_blink || m_blink->state() != QAbstractAnimation::Running)
        return false;
    time = m_blink->currentTime();
    return true;
}

void RightSyncFileIconWidget::resetBlink(bool /*unused*/)
{
    m_delayHideTimer.stop();
    if (m_blink)
        m_blink->stop();
    restoreOpacity();
}

void RightSyncFileIconWidget::restoreOpacity()
{
    if (QGraphicsEffect* effect = m_fileIcon ? m_fileIcon->graphicsEffect() : nullptr) {
        effect->setProperty(kOpacity, 1.0);
        m_fileIcon->repaint();
    }
}

void RightSyncFileIconWidget::blinkByType()
{
    hideMark();
    switch (m_attacher ? m_attacher->getBlinkType() : Hidden) {
    case ShownStill:
        m_fileIcon->show();
        break;
    case BlinkThenFadeOut:
        startBlink(/*fadeOutLast=*/true);
        break;
    case BlinkThenStay:
        startBlink(/*fadeOutLast=*/false);
        break;
    default:
        break;
    }
}

void RightSyncFileIconWidget::startBlink(bool fadeOutLast)
{
    if (m_blink) {
        restoreOpacity();
        m_fileIcon->show();
        m_blink->start(QAbstractAnimation::KeepWhenStopped);
        return;
    }
    const qint64 count = m_attacher ? m_attacher->getBlinkCount() : 0;
    const qint64 hold = m_attacher ? m_attacher->getBlinkHoldDuration() : 0;
    m_blink = new QSequentialAnimationGroup(this);
    if (fadeOutLast) {
        addFade(0, 1);
        if (hold > 0)
            m_blink->addPause(int(hold));
        for (qint64 cycle = 0; cycle < count; ++cycle) {
            addFade(1, 0);
            addFade(0, 1);
        }
        addFade(1, 0);
        connect(
            m_blink, &QAbstractAnimation::finished, this, [this] { m_fileIcon->hide(); }, Qt::DirectConnection);
    } else {
        for (qint64 cycle = 0; cycle < count; ++cycle) {
            addFade(0, 1);
            addFade(1, 0);
        }
        addFade(0, 1);
        connect(
            m_blink, &QAbstractAnimation::finished, this,
            [this, hold] {
                restoreOpacity();
                m_fileIcon->show();
                if (hold > 0)
                    m_delayHideTimer.start(int(hold));
            },
            Qt::DirectConnection);
    }
    restoreOpacity();
    m_fileIcon->show();
    m_blink->start(QAbstractAnimation::KeepWhenStopped);
}

void RightSyncFileIconWidget::addFade(double from, double to)
{
    auto* fade = new QPropertyAnimation(m_fileIcon->graphicsEffect(), kOpacity, this);
    fade->setDuration(int(m_attacher ? m_attacher->getBlinkAnimationDuration() : 0));
    fade->setStartValue(float(from));
    fade->setEndValue(float(to));
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    m_blink->addAnimation(fade);
}

void RightSyncFileIconWidget::onDelayHideTimeup()
{
    m_fileIcon->hide();
}

void RightSyncFileIconWidget::onInnerClicked()
{
    hideMark();
}

void RightSyncFileIconWidget::onCrossPanelClose()
{
    hideMark();
    m_fileIcon->setIcon({});
}

void RightSyncFileIconWidget::hideMark()
{
    m_delayHideTimer.stop();
    m_fileIcon->hide();
    if (m_blink)
        m_blink->stop();
}
