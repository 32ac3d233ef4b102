#pragma once

#include "labelsync/transfer_doc_info.h"
#include "uikit/container_window.h"

#include <QPointer>

class KBubbleCloseTimer;
class KBubbleWindowFollower;
class KLiteLabel;
class KVelkaMainWindow;
class QPainterPath;
class QVBoxLayout;

/// The rows of the transfer-file bubble: who sent the file and when, the file, and what to do with it.
class KBubbleContentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KBubbleContentWidget(QWidget* parent);

    void initTitleRow();
    void initFileRow();
    void initButtonRow();

    KLiteLabel* titleLabel() const { return m_titleLabel; }
    KLiteLabel* iconLabel() const { return m_iconLabel; }
    KLiteLabel* nameLabel() const { return m_nameLabel; }

signals:
    void sigClose();
    void sigViewRecord();
    void sigOpenFile();

private:
    QVBoxLayout* m_mainLayout;
    KLiteLabel* m_titleLabel = nullptr;
    KLiteLabel* m_iconLabel = nullptr;
    KLiteLabel* m_nameLabel = nullptr;
};

/// The arrow popup under the cross-terminal button that announces a file another device sent here. "Open" opens
/// it, "See all" opens the cloud service's transfer helper; it closes on its timer, with its window, and after
/// any action of the user.
class KVelkaTransferFileBubble : public KLiteWidgetContainerWindow
{
    Q_OBJECT

public:
    explicit KVelkaTransferFileBubble(QWidget* mainWindow);
    ~KVelkaTransferFileBubble() override;

    void setDocInfo(const KTransferDocInfo& info);
    const KTransferDocInfo& docInfo() const { return m_docInfo; }
    void setAnchorWidget(QWidget* anchor);
    QWidget* anchorWidget() const { return m_anchor; }
    void setCloseInterval(int milliseconds);
    QString closeSource() const { return m_closeSource; }
    /// Closed, and about to be deleted.
    bool isClosed() const { return m_closed; }
    /// Shows the bubble at `anchor`, which becomes its anchor widget.
    void popup(QWidget* anchor);

    void updateContent();
    void updatePosition();
    void resetCloseTimer();

    KBubbleContentWidget* content() const { return m_content; }
    QWidget* followedWindow() const;
    int closeTimerInterval() const;

    /// Seconds from the sender's time to the receipt, saturated: a peer's time cannot overflow it.
    static qint64 ageSeconds(qint64 receiveTime, qint64 sendTime);
    /// The age as the title shows it: empty from 30 days on.
    static QString ageText(qint64 age);
    /// The suffix that chooses the file's icon; an online file's own suffix.
    static QString fileSuffix(const QString& name);
    static bool isOnlineFile(const QString& name);
    static QString removeOnlineSuffix(const QString& name);

signals:
    void sigClose();
    void sigShow();

public slots:
    void onCloseBubble();
    void onOpenFile();
    void onViewRecord();
    void onCloseTimeout();
    void onSkinChanged();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void init() override;
    void ensureDefaultContent();
    void drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The rounded body with its arrow towards the anchor.
    QPainterPath outline(const QRect& rect) const;
    /// The title, and whether the device name had to be shortened to fit.
    bool titleText(QString* full, QString* elided) const;
    void updateFileName();
    /// False when the file could not be handed on: the safety check refused it or there is no window for it.
    bool openLocalFile(const QString& path);
    void showTransferHelperDlg(const QString& msgId);
    void closeWithSource(const QString& source);
    void followWindow(QWidget* window);

    KTransferDocInfo m_docInfo;
    QString m_closeSource = QStringLiteral("unknown");
    QPointer<KVelkaMainWindow> m_mainWindow;
    QPointer<KBubbleContentWidget> m_content;
    QPointer<QWidget> m_anchor;
    KBubbleWindowFollower* m_follower;
    KBubbleCloseTimer* m_closeTimer;
    qint32 m_closeInterval = 600000;
    bool m_closed = false;
};
