#pragma once

#include <QLabel>
#include <QWidget>

class KBubbleCloseTimer;
class KLiteLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

/// A label that tells of a left click; the scan bubble's "cancel".
class KLiteClickableLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void labelClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/// The rows of the scan bubble: a title bar, the session's icon, title and content, and its progress with a cancel
/// link. A warning or error notice closes itself after a while. It posts the bubble's telemetry.
class KVelkaProgressBubbleContentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KVelkaProgressBubbleContentWidget(QWidget* parent);

    void ensureTitleBar();
    void ensureBody();
    /// 4 a warning, 5 an error; any other value the transfer itself.
    void setNoticeState(int state);
    void setTexts(const QString& title, const QString& content);
    /// Raises the progress; it never falls.
    void raiseProgress(int progress);

    void sendShowEvent();
    void sendCloseEvent(const QString& reason);

    QString noticeType() const { return m_noticeType; }
    bool isProgressVisible() const;
    int progress() const;
    bool isCloseTimerActive() const;

signals:
    void sigClose();
    void sigCancel();

private:
    QVBoxLayout* m_mainLayout = nullptr;
    QWidget* m_progressRow = nullptr;
    KLiteLabel* m_titleLabel = nullptr;
    KLiteLabel* m_iconLabel = nullptr;
    KLiteLabel* m_contentLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
    KBubbleCloseTimer* m_closeTimer = nullptr;
    qint64 m_shownAt = 0;
    QString m_noticeType = QStringLiteral("transfer");
};
