/*
 * Gives the bubbles their shared window tracking, closing timer, text, shape and icon helpers. The
 * follower turns events of one watched window into callbacks, and the timer asks a predicate at
 * each tick before it closes. The remaining functions keep no state between calls, apart from a
 * fixed icon table.
 */
#include "bubbles/bubble_common.h"

#include "uikit/lite_style.h"
#include "uikit/shadow_border.h"
#include "workarea/work_area_helper.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace {

/// The frame's event after a change of the window's frame: the bubble follows it as it follows a move.
constexpr int kFrameChanged = 253;

constexpr auto kIconFolder = "/mui/default/icons/";

/// File kinds that share one icon: the suite's formats of each application and the common ones.
const QHash<QString, QString>& iconOfSuffix()
{
    // Built on the first call and shared afterwards. Keys are lower case, so lookups must be too.
    static const QHash<QString, QString> icons = {
        {"docx", "file_writer"}, {"doc", "file_writer"},  {"qor", "file_writer"}, {"txt", "file_writer"},
        {"rtf", "file_writer"},  {"odt", "file_writer"},  {"xlsx", "file_vek"},   {"xls", "file_vek"},
        {"vek", "file_vek"},     {"csv", "file_vek"},     {"ods", "file_vek"},    {"pptx", "file_ppt"},
        {"ppt", "file_ppt"},     {"odp", "file_ppt"},     {"pdf", "file_pdf"},    {"ofd", "file_pdf"},
        {"url", "file_web"},     {"html", "file_web"},    {"htm", "file_web"},    {"png", "file_picture"},
        {"jpg", "file_picture"}, {"jpeg", "file_picture"}};
    return icons;
}

} // namespace

KBubbleWindowFollower::KBubbleWindowFollower(QObject* parent, Handlers handlers)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
}

KBubbleWindowFollower::~KBubbleWindowFollower()
{
    release();
}

void KBubbleWindowFollower::follow(QWidget* window)
{
    if (window == m_window)
        return;
    // The filter comes off the old window first, so only one window at a time reports here.
    release();
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void KBubbleWindowFollower::release()
{
    // The weak pointer is null if the window was destroyed, and there is then no filter to remove.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

bool KBubbleWindowFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    // Handlers are optional; an empty one is skipped, since calling it would throw.
    const auto run = [](const std::function<void()>& handler) {
        if (handler)
            handler();
    };
    // Compared as int because kFrameChanged is a plain number, not a QEvent::Type.
    switch (int(event->type())) {
    case int(QEvent::Move):
    case int(QEvent::Resize):
    case kFrameChanged:
        run(m_handlers.moved);
        break;
    case int(QEvent::Show):
        run(m_handlers.shown);
        break;
    case int(QEvent::Close):
        run(m_handlers.closing);
        break;
    case int(QEvent::WindowActivate):
        run(m_handlers.activated);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

KBubbleCloseTimer::KBubbleCloseTimer(QObject* parent, std::function<bool()> mayClose, std::function<void()> close)
    : QObject(parent)
    , m_mayClose(std::move(mayClose))
    , m_close(std::move(close))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Without a predicate the first tick closes. The timer stops before the callback, so a
        // start made inside the callback stays in force.
        if (!m_mayClose || m_mayClose()) {
            m_timer.stop();
            m_close();
        }
    });
}

QString elidedText(const QString& text, const QFontMetrics& metrics, int width, Qt::TextElideMode mode)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, mode, width);
}

void setElidedLabelText(QLabel* label, const QString& shown, const QString& full)
{
    if (!label)
        return;
    label->setText(shown);
    label->setToolTip(shown == full ? QString() : full);
}

void shapeBubble(QWidget* bubble, const QPainterPath& outline)
{
    // A mask set while no compositor ran is removed once one does.
    if (KLiteShadowBorder::isCompositingManagerRunning())
        bubble->clearMask();
    else
        bubble->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QIcon bubbleIcon(const QString& name)
{
    const QString path = KVelkaWorkAreaHelper::getResourcesDir() + QLatin1String(kIconFolder) + name + ".svg";
    // A QIcon made from a missing file is not null, so existence is checked to keep the null
    // result meaningful.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon fileIconBySuffix(const QString& suffix)
{
    // "PDF" is looked up as "pdf" and gives file_pdf; an unlisted or empty suffix gives an empty
    // name.
    const QString name = iconOfSuffix().value(suffix.toLower());
    return name.isEmpty() ? QIcon() : bubbleIcon(name);
}

int scaled(int value)
{
    return int(KLiteStyle::dpiScaled(value));
}
