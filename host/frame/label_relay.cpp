/*
 * Runs the hand-over as a chain of stages driven by messages. start() asks the other device for
 * the document's state, onLabelMessage() filters the answers and passes them to the handler of the
 * current stage, and a finished upload or close leads to download() and then open(). The stage
 * decides which messages count, and a single-shot timer ends the wait when the device falls
 * silent. All failures meet in fail(), which acts while the relay is still running.
 */
#include "frame/label_relay.h"

#include "cloud/wire/file_names.h"
#include "frame/application.h"
#include "frame/cloud_files_mgr.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/qor_page.h"
#include "frame/qor_sub_page.h"
#include "frame/relay_progress.h"
#include "frame/work_area_manager_proxy.h"

#include <QJsonDocument>

namespace {

constexpr auto kFileIdKey = "fileid";
constexpr auto kFileTypeKey = "ftype";
constexpr auto kUuidKey = "uuid";
constexpr auto kAppIdKey = "appId";
constexpr auto kUserIdKey = "userId";
constexpr auto kDeviceIdKey = "deviceId";
constexpr auto kDeviceNameKey = "deviceName";
constexpr auto kFileNameKey = "fileName";

constexpr auto kRelayFile = "relay_file";
constexpr auto kCloseFile = "close_file";
constexpr auto kFileStatus = "push_file_status";
constexpr auto kRelayAnswer = "relay_file_respond";
constexpr auto kCloseAnswer = "close_file_respond";
constexpr auto kUploadBegin = "upload_file_begin";
constexpr auto kUploadUpdate = "upload_file_update";
constexpr auto kUploadSuccess = "upload_file_success";
constexpr auto kUploadFail = "upload_file_fail";

/// Document states of a status answer that this side tells apart.
enum FileStatus : int {
    kCloudUnchanged = 1,
    kNotOpen = 3,
};
constexpr int kTakenOn = 1;

// How far the bar stands at each stage.
constexpr int kAskingProgress = 10;
constexpr int kHandOverProgress = 20;
constexpr int kUploadProgress = 30;
// The upload fills the bar from 30 to 80, which stays below the 85 where the download starts.
constexpr int kUploadShare = 50;
constexpr int kDownloadProgress = 85;
constexpr int kDoneProgress = 100;

/// What an upload's error word means to people.
QString failureText(const QString& error)
{
    if (error == QLatin1String("exceed_space"))
        return KVelkaLabelRelay::tr("the cloud storage is full");
    if (error == QLatin1String("exceed_limit"))
        return KVelkaLabelRelay::tr("the document is larger than the plan allows");
    if (error == QLatin1String("exceed_vip_limit"))
        return KVelkaLabelRelay::tr("the document is larger than even a membership allows");
    return KVelkaLabelRelay::tr("it could not be saved or uploaded");
}

bool is(const QString& cmd, const char* name)
{
    return cmd.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Text that is not a JSON object gives an empty object, so later lookups yield empty strings and
// zeros instead of errors.
QJsonObject objectOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

KVelkaWorkAreaManagerProxy* managerProxy()
{
    return KVelkaWorkAreaManagerProxy::instance();
}

} // namespace

KVelkaLabelRelay::KVelkaLabelRelay(KVelkaQorPage* page, const QVariantMap& request)
    : QObject(page)
    , m_page(page)
    , m_request(request)
    , m_fileName(qor::cloud::ownFileName(request.value(QLatin1String(kFileNameKey)).toString(), tr("document")))
    , m_deviceName(request.value(QLatin1String(kDeviceNameKey)).toString())
{
    if (m_deviceName.isEmpty())
        m_deviceName = tr("the other device");
    m_silence.setSingleShot(true);
    m_silence.setInterval(kSilenceLimit);
    connect(&m_silence, &QTimer::timeout, this,
            [this] { fail(tr("%1 did not answer in time. The document stays there.").arg(m_deviceName)); });
}

KVelkaLabelRelay::~KVelkaLabelRelay()
{
    // The relay is a child of the page, so closing the page in mid-run takes the progress window
    // along. After a failure the window stays, so that the reason can still be read.
    if (m_window && m_stage != Stage::Failed)
        m_window->close();
}

void KVelkaLabelRelay::start()
{
    KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = m_page ? m_page->mainWindow() : nullptr;
    // The window is made before the first check that can fail, because fail() shows its reason
    // there.
    m_window = new KVelkaRelayProgress(window, m_fileName);
    m_window->show();
    advance(Stage::Asking, kAskingProgress, tr("Asking %1 about %2…").arg(m_deviceName, m_fileName));

    QObject* manager = managerProxy() ? managerProxy()->manager() : nullptr;
    if (!application || !manager)
        return fail(tr("The work-area add-on is not loaded, so nothing can be taken over."));
    m_connections << connect(application->cloudSvrProxy(), &KCloudSvrProxy::socketDisconnected, this, [this] {
        fail(tr("The connection to the cloud service was lost. The document stays on %1.").arg(m_deviceName));
    });
    // The manager is known here as a plain QObject, so the signal is connected by name. The
    // connection comes before the query so that a quick answer is not missed.
    m_connections << connect(manager, SIGNAL(sigFileLabelMessageNotice(QString)), this, SLOT(onLabelMessage(QString)));
    m_silence.start();
    // The reply is delivered to the method named in the string, so renaming onQueryAcknowledged
    // means changing it here too.
    if (!managerProxy()->queryDocumentStatus(documentParams(), this, QStringLiteral("onQueryAcknowledged")))
        fail(tr("%1 cannot be asked about the document.").arg(m_deviceName));
}

bool KVelkaLabelRelay::isRunning() const
{
    return m_stage == Stage::Asking || m_stage == Stage::HandingOver || m_stage == Stage::Downloading;
}

QString KVelkaLabelRelay::fileName() const
{
    return m_fileName;
}

void KVelkaLabelRelay::setSilenceLimit(std::chrono::milliseconds limit)
{
    // A limit set during the wait counts in full from this call, not from the last answer.
    m_silence.setInterval(limit);
    if (m_silence.isActive())
        m_silence.start();
}

void KVelkaLabelRelay::onQueryAcknowledged(bool ok, const QString&, const qor::lumo::LumoIpcResult& result)
{
    acknowledged(ok, result);
}

void KVelkaLabelRelay::onHandOverAcknowledged(bool ok, const QString&, const qor::lumo::LumoIpcResult& result)
{
    acknowledged(ok, result);
}

void KVelkaLabelRelay::acknowledged(bool ok, const qor::lumo::LumoIpcResult& result)
{
    // A good reply changes nothing, because the stage moves on with the device's own label
    // message. A bad one that comes after the end is ignored by fail().
    if (!ok || result.state != 0)
        fail(tr("The cloud service did not pass the request on to %1.").arg(m_deviceName));
}

void KVelkaLabelRelay::onLabelMessage(const QString& text)
{
    // Once the download has begun, further messages are dropped, so a repeated success notice does
    // not start a second download.
    if (!isRunning() || m_stage == Stage::Downloading)
        return;
    const QJsonObject notice = objectOf(text);
    // The signal can carry messages of other devices and users, so both ids must match the
    // request.
    if (notice.value(QLatin1String("device_id")).toString() != m_request.value(QLatin1String(kDeviceIdKey)).toString()
        || notice.value(QLatin1String("user_id")).toString() != m_request.value(QLatin1String(kUserIdKey)).toString())
        return;
    const QString cmd = notice.value(QLatin1String("cmd")).toString();
    // The payload is JSON inside a string, wrapped once more: "data" holds text such as {"data":
    // {"fid": "7"}}, and the inner object is what the handlers get.
    const QJsonObject data =
        objectOf(notice.value(QLatin1String("data")).toString()).value(QLatin1String("data")).toObject();
    if (!concernsThisDocument(data))
        return;
    // The timer restarts after the filters, so messages about other documents do not prolong the
    // wait.
    if (m_stage == Stage::Asking && is(cmd, kFileStatus)) {
        m_silence.start();
        return onFileStatus(data);
    }
    // A second status answer ends here, since the stage has already moved on; the hand-over is
    // asked for once.
    if (m_stage != Stage::HandingOver)
        return;
    if (is(cmd, kRelayAnswer) || is(cmd, kCloseAnswer)) {
        m_silence.start();
        return onHandOverAnswer(cmd, data);
    }
    if (is(cmd, kUploadBegin) || is(cmd, kUploadUpdate) || is(cmd, kUploadSuccess) || is(cmd, kUploadFail)) {
        // Each upload report grants a full new limit. A long upload may therefore take many times
        // the limit, as long as no single gap between reports exceeds it.
        m_silence.start();
        onUpload(cmd, data);
    }
}

bool KVelkaLabelRelay::concernsThisDocument(const QJsonObject& data) const
{
    // A page id, when present, decides alone: a message about another page is refused even if its
    // file id matches.
    const QString uuid = data.value(QLatin1String(kUuidKey)).toString();
    if (!uuid.isEmpty())
        return uuid == m_request.value(QLatin1String(kUuidKey)).toString();
    // A device that does not have the document open answers without a page.
    return data.value(QLatin1String("fid")).toString() == m_request.value(QLatin1String(kFileIdKey)).toString();
}

void KVelkaLabelRelay::onFileStatus(const QJsonObject& data)
{
    // A missing status reads as 0 and, like other values besides 1 and 3, leads to the
    // save-and-upload path.
    const int status = data.value(QLatin1String("status")).toInt();
    // The position is taken only from a document being edited there. If the number is missing it
    // becomes -1, and open() then leaves the cursor alone.
    if (data.value(QLatin1String("isEdit")).toBool())
        m_position = int(data.value(QLatin1String("qorPos")).toObject().value(QLatin1String("endGcp")).toDouble(-1));
    if (status == kNotOpen)
        return fail(tr("%1 no longer has the document open.").arg(m_deviceName));
    // The cloud has the text of an unchanged cloud document already: the other device only closes it.
    askToHandOver(status == kCloudUnchanged ? kCloseFile : kRelayFile);
}

void KVelkaLabelRelay::askToHandOver(const char* cmd)
{
    const bool closing = qstrcmp(cmd, kCloseFile) == 0;
    // The stage changes before the request goes out, because onLabelMessage() accepts hand-over
    // answers only in HandingOver; an answer arriving during the call would otherwise be lost.
    advance(Stage::HandingOver, kHandOverProgress,
            closing ? tr("Closing the document on %1…").arg(m_deviceName)
                    : tr("%1 saves and uploads the document…").arg(m_deviceName));
    if (!managerProxy()->relayDocumentStatus(QLatin1String(cmd), documentParams(), this,
                                             QStringLiteral("onHandOverAcknowledged"), {}))
        fail(tr("%1 cannot be asked for the document.").arg(m_deviceName));
}

void KVelkaLabelRelay::onHandOverAnswer(const QString& cmd, const QJsonObject& data)
{
    // A missing result reads as 0 and counts as a refusal. A positive relay answer only confirms
    // that the device has begun, so the relay keeps waiting for upload messages. A positive close
    // answer means there is nothing to upload, so the file of the request is downloaded at once.
    if (data.value(QLatin1String("result")).toInt() != kTakenOn)
        return fail(tr("%1 no longer has the document open.").arg(m_deviceName));
    if (is(cmd, kCloseAnswer))
        download(m_request.value(QLatin1String(kFileIdKey)).toString());
}

void KVelkaLabelRelay::onUpload(const QString& cmd, const QJsonObject& data)
{
    // The id comes from the success message rather than the request, so the download fetches what
    // the device says it uploaded.
    if (is(cmd, kUploadSuccess))
        return download(data.value(QLatin1String("fid")).toString());
    if (is(cmd, kUploadFail))
        return fail(tr("%1 could not hand the document over: %2. It stays there.")
                        .arg(m_deviceName, failureText(data.value(QLatin1String("error")).toString())));
    const int percent = is(cmd, kUploadUpdate) ? data.value(QLatin1String("progress")).toInt() : 0;
    // A begin message counts as 0 percent and gives 30; an update of 40 gives 30 + 40 * 50 / 100 =
    // 50. Multiplying before dividing matters in integers, as 40 / 100 would be 0. The clamp keeps
    // odd values from the other device inside the upload's share.
    advance(Stage::HandingOver, kUploadProgress + std::clamp(percent, 0, 100) * kUploadShare / 100,
            tr("%1 uploads the document…").arg(m_deviceName));
}

void KVelkaLabelRelay::download(const QString& fileId)
{
    // The timer watches the other device, whose part is over; left running, it would fail a
    // download that takes longer than the limit.
    m_silence.stop();
    advance(Stage::Downloading, kDownloadProgress, tr("Downloading %1…").arg(m_fileName));
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application || fileId.isEmpty())
        return fail(tr("%1 did not say where the document went.").arg(m_deviceName));
    application->cloudFilesMgr()->download(fileId, m_fileName, this,
                                           [this, fileId](const QString& path, const QString& error) {
                                               if (error.isEmpty())
                                                   open(path, fileId);
                                               else
                                                   fail(tr("The document could not be downloaded: %1").arg(error));
                                           });
}

void KVelkaLabelRelay::open(const QString& path, const QString& fileId)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaQorSubPage* document = application ? application->cloudFilesMgr()->openInPage(m_page, path, fileId) : nullptr;
    if (!document)
        return fail(tr("The document arrived in %1 but could not be opened.").arg(path));
    // Position 0 is the start of the document and valid, so only negative values are skipped.
    if (m_position >= 0)
        document->setCursorPosition(m_position);
    // With the stage at Done, fail() returns early, so nothing set off by closing the window or by
    // the signal can turn the success into a failure.
    advance(Stage::Done, kDoneProgress, {});
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    if (m_window)
        m_window->close();
    emit finished(true, {});
}

void KVelkaLabelRelay::advance(Stage stage, int progress, const QString& text)
{
    // The stage moves on even when the window is gone; the hand-over does not depend on it.
    m_stage = stage;
    if (m_window)
        m_window->showProgress(progress, text);
}

void KVelkaLabelRelay::fail(const QString& reason)
{
    // The first failure wins: later ones, such as a lost connection after a time-out, neither
    // replace the reason nor emit finished() again.
    if (!isRunning())
        return;
    m_stage = Stage::Failed;
    m_silence.stop();
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    frame_log::warning(frame_log::format("taking over %1 failed: %2", m_fileName, reason));
    if (m_window)
        m_window->showFailure(reason);
    emit finished(false, reason);
}

QVariantMap KVelkaLabelRelay::documentParams() const
{
    // The file type is sent as a number while the other values go as text; a type that does not
    // parse becomes 0.
    return {
        {QLatin1String(kFileIdKey), m_request.value(QLatin1String(kFileIdKey)).toString()},
        {QLatin1String(kFileTypeKey), m_request.value(QLatin1String(kFileTypeKey)).toString().toDouble()},
        {QLatin1String(kUuidKey), m_request.value(QLatin1String(kUuidKey)).toString()},
        {QLatin1String(kAppIdKey), m_request.value(QLatin1String(kAppIdKey)).toString()},
        {QLatin1String(kUserIdKey), m_request.value(QLatin1String(kUserIdKey)).toString()},
        {QLatin1String(kDeviceIdKey), m_request.value(QLatin1String(kDeviceIdKey)).toString()},
    };
}
