#pragma once

#include "cloud/lumo_types.h"
#include "labelsync/label_sync_records.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QVector>

class KVelkaBrowserSubPage;
class KVelkaMainWindow;
class KVelkaQorSubPage;
class KVelkaSubPage;

/// What another device asks of a document open here: take it over ("relay_file") or close it ("close_file").
struct KRelayCloseFileRequest
{
    QString cmd;
    /// The label type: 1 local, 2 cloud, 3 web.
    double ftype = 0;
    QString fid;
    /// The page uuid on this PC.
    QString uuid;
    /// Where to upload a local file: "groupId" and "parentId"; empty when the request has none.
    QJsonObject upload_conf;
};

bool readRelayCloseFileRequest(KRelayCloseFileRequest& request, const QJsonObject& object);

/// The document side of label sync, one per process. It keeps the cloud service told which documents are open here
/// (their labels), so that the user's other devices can show them; it answers those devices' questions about them
/// and hands a document over when another device takes it. GUI thread only.
///
/// The members are spread over files by topic: document_label_sync.cpp (life, labels of the pages, the two
/// cloud-service calls, broadcasts) and document_label_helpers.cpp (finding pages, message pieces); the hand-over's
/// side is in document_status.cpp, cloud_file_state.cpp, relay_close.cpp and upload.cpp.
class KDocumentLabelSync : public QObject
{
    Q_OBJECT

public:
    using KFileLabel = ::KFileLabel;
    using LumoIpcResult = qor::lumo::LumoIpcResult;

    /// A status query as read from a message.
    struct KFileStatusRequest
    {
        QString cmd;
        double ftype = 0;
        QString fid;
        QString uuid;
    };

    /// One "push_file_status" answer.
    struct KFileStatusMessage
    {
        QString cmd = QStringLiteral("push_file_status");
        double ftype = 0;
        QString fid;
        QString uuid;
        /// 1 to 6; 3: not open here.
        double status = 3;
        QString msg;
        qint64 endGcp = -1;
        qint64 row = -1;
        qint64 column = -1;
        int currentPageIndex = -1;
        /// The position fields come from the document page.
        bool isEdit = false;
    };

    /// An answer that waits for the document page's position, with whom to send it to.
    struct KPushFileStatusTask
    {
        KFileStatusMessage message;
        QString appId;
        QString userId;
        QString deviceId;
    };

    /// A document whose relay or close this PC has taken on, and the device that follows its progress.
    struct KRelayTask
    {
        /// Type, file id and uuid of the request.
        KFileLabel label;
        /// "upload_file_begin" has not been sent yet.
        bool beginPending = true;
        QString appId;
        QString userId;
        QString deviceId;
    };

    /// Where a local document goes when it is uploaded.
    struct KUploadConf
    {
        QString fileName;
        QString groupId;
        QString parentId;
    };

    /// Made on first use, gone at process exit.
    static KDocumentLabelSync* instance();
    ~KDocumentLabelSync() override;

    /// Once per process. With the file-label switch off it connects nothing.
    void init();

    // Labels of the pages (document_label_sync.cpp)

    static bool isDocumentPage(int pageType);
    static QString getFileFormat(int pageType);
    static QString webFileFormat(const QString& letter);
    static QString makeFileUuid(int pageType, KVelkaSubPage* page);
    /// The uuid of `page`, or of the sender of the current signal when that is a document sub-page.
    QString getFileUuid(KVelkaSubPage* page) const;
    /// The label's file name for a page whose file is at `path`: a name without suffix gets its page type's.
    static QString buildFileName(KVelkaSubPage* page, const QString& path);
    /// Sends the label command: "open", "close", "title" or "cloud_file_id".
    bool updateDocumentLabelStatus(const QString& cmd, const KFileLabel& label);
    /// Sends a label message to one device (all the user's devices for an empty `deviceId`). The reply goes to
    /// `slot` of `receiver`, or to this object's own reply slot.
    bool sendFileLabelOnlineMsg(const QString& appId, const QString& userId, const QString& deviceId,
                                const QString& data, QObject* receiver, const QString& slot);

    // Finding pages and writing messages (document_label_helpers.cpp)

    static KVelkaQorSubPage* findSubPageByUuid(const QString& uuid);
    static KVelkaQorSubPage* findSubPageByFileId(const QString& fileId);
    static QJsonObject parseJsonText(const QString& text, const QString& context);
    /// The pieces of a label message, each written into `out` beside what it holds already.
    static void writeCommand(const QString& cmd, QJsonObject& out);
    static void writeIdentity(const QString& appId, const QString& userId, const QString& deviceId, QJsonObject& out);
    static void writeLabelHead(double ftype, const QString& fid, const QString& uuid, QJsonObject& out);

    // Status answers and page positions (document_status.cpp)

    bool getFileStatus(const KFileLabelMessage& notice);
    /// Asks another device for a document's state; true when the question was sent.
    bool queryDocumentStatus(const QVariantMap& params, QObject* receiver, const QString& slot);

    // Relay-close and upload (relay_close.cpp, upload.cpp, cloud_file_state.cpp)

    bool relayCloseFile(const QString& respondCmd, bool relay, const KFileLabelMessage& notice);
    /// Asks another device to hand a document over or close it; true when the request was sent.
    bool requestRelayCloseFile(const QString& cmd, const QVariantMap& params, QObject* receiver, const QString& slot,
                               const QJsonObject& uploadConf);
    bool closeSubPageByUuid(const QString& uuid, bool relay, const QVariantMap& uploadConf);
    void callSaveFile(KVelkaQorSubPage* page, const QString& pathToSave);
    static void callCloseFile(KVelkaSubPage* page);
    static bool closeWebPageByFileId(const QString& fileId);
    static QString makeBackupPath(const QString& fileName);
    static QString getBackupSourcePath(KVelkaQorSubPage* page);
    /// The word that tells another device a file is too large for the cloud tier `vipTier`; empty for a tier that
    /// has none.
    static QString sizeLimitWord(int vipTier);
    void doUploadLocalFile(KVelkaQorSubPage* page);
    void emitFileLabelRelayResultNotice(const QString& cmd, const QString& appId, const QString& userId,
                                        const QString& deviceId, const QString& data);
    void uploadLocalFile(const QString& filePath, const QString& uuid);
    void refreshFileUploadStatus();
    bool updateCloudFileState(const QString& key, const QVariantMap& info);
    bool sendUploadFileMsg(const QString& cmd, const KRelayTask& task, const QString& fname, double progress,
                           const QString& error, const QString& msg, const QString& fsize);
    QString requestCloudFileStateInfo(const QString& path, const QString& taskId);
    static void showFileUploadedBubble(const QString& fileName, const QString& fileId);
    static void removeLocalRecentFileRecord(const QString& path);

signals:
    void sigSoftBussDeviceStatusNotice(const QString& text);
    /// A label message from another device.
    void sigFileLabelMessageNotice(const QString& text);
    /// A relay answer or upload message of this PC, for its own relay bubbles.
    void sigFileLabelRelayResultNotice(const QString& text);
    void sigFileLabelInfoUpdate(const KFileLabel& label);
    void sigAddSubPage(KVelkaSubPage* page);
    void sigRemoveSubPage(KVelkaSubPage* page);

public slots:
    bool onNotifyBroadcast(const QString& text);
    bool onSendFileLabelOnlineMsg(bool ok, const QString& requestId, const LumoIpcResult& result);
    bool onUpdateFileLabelStatus(bool ok, const QString& requestId, const LumoIpcResult& result);
    bool onMainWindowAdded(KVelkaMainWindow* window);
    bool onSubPageAdd(KVelkaSubPage* page);
    bool onSubPageRemoved(KVelkaSubPage* page);
    bool onSubPageWindowTitleChanged(const QString& title);
    /// Announces every open document again, for a device that asked for all labels.
    void onGetAllLabels();
    void onCloudFileStateChanged(const QMap<QString, QString>& info);
    void onDocsPreviewLoadFinished(const QMap<QString, QString>& info);

    // The hand-over's slots (document_status.cpp, cloud_file_state.cpp, relay_close.cpp, upload.cpp) follow here.
public slots:
    bool onFileLabelMessageNotice(const QString& text);
    void onQueryDocumentPagePos(const QMap<QString, QString>& result);
    void onUploadStarted(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onTimerEvent();
    void onGetUploadStatus(bool ok, const QString& requestId, const LumoIpcResult& result);
    void onNotifyCloudFileState(bool ok, const QString& requestId, const KRpcResponse& response);
    void onRecentFileCloudStateChanged(const QVector<qor::lumo::CloudItem>& items);

private:
    KDocumentLabelSync();

    /// Connects the sub-page signals of one window.
    bool connectMainWindow(KVelkaMainWindow* window);
    /// Follows the title of a page once, however often it is announced.
    void followTitle(KVelkaSubPage* page);
    /// Sends the browser tab's label, made from `label`, each time its page reports a web document.
    void followWebFile(KVelkaBrowserSubPage* page, const KFileLabel& label);
    /// Announces the web document that `page` reports in `info`; `name` is the caller's, for the log.
    void announceWebFile(KVelkaSubPage* page, KFileLabel label, const QMap<QString, QString>& info, const char* name);

    /// Label uuid (local documents) or cloud file id to the relay or close taken on for it.
    QMap<QString, KRelayTask> m_relayTasks;
    /// Request id of a cloud file state query to the file name of the failed upload.
    QMap<QString, QString> m_cloudStateRequests;
    /// Label uuid to its upload settings.
    QMap<QString, KUploadConf> m_uploadConfs;
    /// Request id of an upload call to the label uuid.
    QMap<QString, QString> m_uploadRequests;
    /// Upload task id to the label uuid: the uploads being followed.
    QMap<QString, QString> m_uploadTaskUuid;
    /// Page uuid to every answer that waits for the page's position.
    QMap<QString, QList<KPushFileStatusTask>> m_pushFileStatusTask;
    QTimer m_pollTimer;
    /// The upload-status call that waits for its reply; empty when none does.
    QString m_refreshTaskId;
    bool m_initialized = false;
    /// The pages announced and not yet removed, by address: a page destroyed without a removal notice leaves its
    /// entry, whose guard then reads null. The address is only compared, never followed.
    QMap<const KVelkaSubPage*, QPointer<KVelkaSubPage>> m_trackedPages;

private:
    // The hand-over's own helpers and fields.

    /// What a hand-over waits for after it asked a page to save.
    enum class SaveWatch {
        /// The save itself: a document that had no file, or a backup copy.
        UploadAfterSave,
        /// The page reporting itself clean, then the upload.
        UploadWhenClean,
        /// The page reporting itself clean, then only the close: a cloud document.
        CloseWhenClean,
    };
    /// Holds the one hand-over that waits for `page` (a later one replaces it); it is taken down when it fires or
    /// the save fails.
    void watchSave(KVelkaQorSubPage* page, const QString& key, SaveWatch mode);
    /// The page stays open and the device that asked hears that the hand-over failed.
    void saveFailed(KVelkaQorSubPage* page);
    void saveCloudDocumentAndClose(KVelkaQorSubPage* page, const QString& fileId);
    /// Sends a relay answer or upload message to the device that asked, and tells this PC's relay bubbles.
    void tellRequester(const QString& cmd, const QJsonObject& data, const QString& appId, const QString& userId,
                       const QString& deviceId);
    /// Sends "upload_file_fail" for the relay task under `key`, after whatever answer is being sent now, and ends it.
    void failHandOver(const QString& key, const QString& fileName);
    void failUpload(const QString& uuid);
    /// True when the answer waits for the page's position.
    bool askPagePosition(KVelkaQorSubPage* page, const QString& uuid, const KPushFileStatusTask& task);
    void answerPagePositions(const QString& uuid, bool pageGone, const QMap<QString, QString>& result);

    /// Page uuid to the connection that answers its askers should the page go before it tells its position.
    QMap<QString, QMetaObject::Connection> m_pageGoneWatch;
};
