#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QFontMetrics;
class QLabel;
class QPainterPath;
class QWidget;

// What the relay, transfer-file and scan bubbles share: following their main window, closing on a timer, eliding
// names, and their icons.

/// Watches the main window that a bubble belongs to. It never consumes the window's events.
class KBubbleWindowFollower : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        /// Moved, resized, or its frame changed (event 253): the bubble places itself again.
        std::function<void()> moved;
        std::function<void()> shown;
        std::function<void()> closing;
        std::function<void()> activated;
    };

    explicit KBubbleWindowFollower(QObject* parent, Handlers handlers);
    ~KBubbleWindowFollower() override;

    /// Follows `window` (null: none) in place of the window followed before.
    void follow(QWidget* window);
    /// Stops following, and forgets the window.
    void release();
    QWidget* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handlers m_handlers;
};

/// A repeating close timer: at each tick the bubble closes when it may, and otherwise waits for the next one.
class KBubbleCloseTimer : public QObject
{
    Q_OBJECT

public:
    KBubbleCloseTimer(QObject* parent, std::function<bool()> mayClose, std::function<void()> close);

    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    int interval() const { return m_timer.interval(); }
    /// Starts it again from now.
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<bool()> m_mayClose;
    std::function<void()> m_close;
};

/// `text` as it fits `width` on one line, elided by `mode`.
QString elidedText(const QString& text, const QFontMetrics& metrics, int width, Qt::TextElideMode mode);
/// Shows `shown` in the label; `full` becomes the tooltip when the two differ, and else the tooltip is cleared.
void setElidedLabelText(QLabel* label, const QString& shown, const QString& full);

/// Gives a bubble the outline of its background. Without a compositing manager a translucent window shows black
/// where it paints nothing, so the window is cut to the outline instead.
void shapeBubble(QWidget* bubble, const QPainterPath& outline);

/// One of the bubbles' own icons; null when there is none of that name.
QIcon bubbleIcon(const QString& name);
/// The icon of a file kind by its suffix ("docx", "xlsx", "pdf"...); null for a kind without its own icon.
QIcon fileIconBySuffix(const QString& suffix);

/// A size of the widget set, scaled and truncated.
int scaled(int value);
