#pragma once

#include "uikit/container_window.h"

#include <QJsonObject>
#include <QLockFile>
#include <QPointer>

#include <memory>

class KBubbleWindowFollower;
class KVelkaMainWindow;
class KVelkaProgressBubbleContentWidget;

/// The progress bubble of one scan or print transfer, at the bottom right of its main window's screen. It turns
/// into a warning or error notice that closes itself, and tells its manager when it closes or the user cancels. A
/// lock in the device's runtime folder lets at most one exist across the processes of one device.
class KVelkaDovraBubble : public KLiteWidgetContainerWindow
{
    Q_OBJECT

public:
    KVelkaDovraBubble();
    ~KVelkaDovraBubble() override;

    /// Whether this bubble holds the lock, so that it may show.
    bool isLocked() const { return m_locked; }
    /// Closed, or about to be deleted: a new transfer needs a new bubble.
    bool isClosed() const { return m_closed; }

    void handlePageInfo(const QJsonObject& pageInfo);
    void doPageAction(int action);
    void showPageInfo();
    void updatePosition();

    KVelkaProgressBubbleContentWidget* content() const;
    QString sessionId() const { return m_sessionId; }
    QWidget* followedWindow() const;

    /// The lock's path, shared by the processes of this device.
    static QString lockFilePath();

signals:
    void sig_pageNotify(const QJsonObject& pageNotify);

public slots:
    void slot_mainWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void init() override;
    void ensureDefaultContent();

private:
    void handleShowPageInfo(const QJsonObject& pageInfo);
    void handleClosePageInfo(const QJsonObject& pageInfo);
    void handleUpdatePageInfo(const QJsonObject& pageInfo);
    void handleNoticePageInfo(const QJsonObject& pageInfo, int state);
    void followWindow(QWidget* window);
    void showCancelToast();
    void notifyAndClose(int action);
    void releaseLock();

    QString m_sessionId;
    QString m_action;
    QPointer<KVelkaMainWindow> m_mainWindow;
    KBubbleWindowFollower* m_follower = nullptr;
    QPointer<KVelkaProgressBubbleContentWidget> m_content;
    QJsonObject m_pageInfo;
    std::unique_ptr<QLockFile> m_lockFile;
    bool m_locked = false;
    bool m_closed = false;
    bool m_placing = false;
};
