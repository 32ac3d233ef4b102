#pragma once

#include <QObject>
#include <QPointer>

class KBubbleNotifyProxy;
class KVelkaTransferFileBubble;
class QWidget;
struct KTransferDocInfo;

/// Announces the files that the user's other devices send to this PC, in one bubble per process under the
/// cross-terminal button of the current main window. It drops records that are too old, takes its switches and
/// time-outs from the remote configuration, and closes the bubbles of every process of this user when the user
/// closes one or acts on it.
class KVelkaTransferFileBubbleMgr : public QObject
{
    Q_OBJECT

public:
    /// Made on the first call; lives until the process exits.
    static KVelkaTransferFileBubbleMgr* instance();
    ~KVelkaTransferFileBubbleMgr() override;

    /// Whether received files are announced at all; label sync drops the messages otherwise.
    bool isFileBubbleVisible();
    /// Shows, or refreshes, the bubble for a received record.
    void handleTransferDocInfo(const KTransferDocInfo& info);
    /// The cross-terminal panel is about to open at `anchor`: a bubble shown there closes.
    void bubbleVisibleMutex(QWidget* anchor);

    /// The process's bubble, or null; a closed one waits only for its deletion and counts as none.
    KVelkaTransferFileBubble* bubble() const;

public slots:
    void onBubbleShow();
    void onBubbleClose();
    void onBubbleCloseNotify();
    void onRemoteCfgInited();

private:
    KVelkaTransferFileBubbleMgr();

    void initRemote();
    void loadRemoteCfgData();
    /// Lets go of the cross-process watch while the application object still exists.
    void releaseNotifier();

    QPointer<KVelkaTransferFileBubble> m_bubble;
    QPointer<KBubbleNotifyProxy> m_notifyProxy;
    bool m_inited = false;
    bool m_isFileBubbleVisible = true;
    qint32 m_fileBubbleCloseInterval = 600000;
    qint32 m_cloudFileExpireInterval = 2592000;
    qint32 m_localFileExpireInterval = 604800;
};
