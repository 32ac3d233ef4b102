/*
 * Keeps, per device, the labels of its open documents and passes them on to the shells of the same
 * user's other devices. A shell starts following with `get_labels`; from then on changes are
 * collected per shell in `m_pending`, and a delayed timer sends each affected device's complete
 * list. Other label messages are not stored but relayed directly to the user's online devices.
 * When a device changes its user, its labels are dropped and its shells are asked to report them
 * anew. Sessions are held as plain pointers, so a shell must be forgotten as soon as it is gone.
 */
#include "cloud/service/label_hub.h"

#include "cloud/service/client_session.h"
#include "cloud/service/lumo_calls.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace {

using namespace qor::cloud;

constexpr auto kMessageKey = "fileLabelMessageNotice";
constexpr auto kDeviceStatusKey = "fileLabelDeviceStatus";

constexpr auto kGetLabels = "get_labels";
constexpr auto kStopLabels = "stop_sync_label";
constexpr auto kPushLabels = "push_labels";
constexpr auto kAllLabels = "get_all_labels";
constexpr auto kRelayFile = "relay_file";
constexpr auto kCloseFile = "close_file";

constexpr auto kOpen = "open";
constexpr auto kClose = "close";
constexpr auto kTitle = "title";
constexpr auto kCloudFileId = "cloud_file_id";

// These are states in the answer of `batchQueryFilesTags`, separate from the commands above
// although the words are the same.
constexpr auto kOpenStatus = "open";
constexpr auto kClosedStatus = "close";

bool is(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

/// The bodies that travel in Base64, as the receivers read them.
bool travelsEncoded(const QString& cmd)
{
    return is(cmd, kPushLabels) || is(cmd, kRelayFile) || is(cmd, kCloseFile);
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

KLabelHub::KLabelHub(KCloudService& service)
    : m_service(service)
{
    m_pushTimer.setSingleShot(true);
    m_pushTimer.setInterval(kPushDelay);
    // The timer is also the context object of the connection, so the connection ends together with
    // it.
    QObject::connect(&m_pushTimer, &QTimer::timeout, &m_pushTimer, [this] { pushPending(); });
    service.addMethod("updateFileLabelStatus", [this](KClientSession& caller, const KLumoArguments& arguments) {
        return updateLabel(caller, arguments);
    });
    service.addMethod("sendFileLabelOnlineMsg", [this](KClientSession& caller, const KLumoArguments& arguments) {
        return sendMessage(caller, arguments);
    });
    service.addMethod("batchQueryFilesTags", [this](KClientSession& caller, const KLumoArguments& arguments) {
        return queryTags(caller, arguments);
    });
}

void KLabelHub::deviceUserChanged(const QString& deviceId, const QString& oldUser, const QString& newUser)
{
    if (!oldUser.isEmpty()) {
        m_labels.remove(deviceId);
        // Marks the device for every follower elsewhere; which of them may see it is decided in
        // `pushPending`, by the users of that moment.
        labelsChangedSoon(deviceId);
    }
    if (newUser.isEmpty())
        return;
    // What it told before does not count for its new user, and a new service knows nothing yet.
    m_labels.remove(deviceId);
    const QString request = compact({{QStringLiteral("cmd"), QLatin1String(kAllLabels)}});
    lumo::broadcastAfterReply(
        m_service, m_service.shellsOf(deviceId),
        lumo::broadcast(kMessageKey, notice(newUser, deviceId, QLatin1String(kAllLabels), request)));
}

void KLabelHub::deviceChanged(const QString& userId, const QString& alsoDevice, const QJsonObject& entry)
{
    QList<KClientSession*> shells;
    QStringList devices = m_service.devicesSignedInAs(userId);
    // `alsoDevice` may no longer be signed in as the user and is then missing from the list. The
    // `contains` check keeps its shells from getting the status twice.
    if (!alsoDevice.isEmpty() && !devices.contains(alsoDevice))
        devices << alsoDevice;
    for (const QString& device : std::as_const(devices))
        shells << m_service.shellsOf(device);
    const QString text = lumo::broadcast(kDeviceStatusKey, {{QStringLiteral("devices"), QJsonArray{entry}}});
    lumo::broadcastAfterReply(m_service, shells, text);
}

void KLabelHub::deviceListSent(const QString& deviceId)
{
    for (KClientSession* shell : m_service.shellsOf(deviceId)) {
        // A shell that never sent `get_labels`, or stopped since, is left out.
        if (m_followers.contains(shell))
            pushAllSoon(shell);
    }
}

qor::lumo::LumoIpcResult KLabelHub::updateLabel(KClientSession& caller, const KLumoArguments& arguments)
{
    const QString cmd = lumo::argument(arguments, "cmd");
    const QString uuid = lumo::argument(arguments, "uuid");
    if (uuid.isEmpty())
        return lumo::result(kLumoBadArguments);
    // Creates the device's map when it has none. `known` is looked up before the branches and used
    // only in those that do not insert.
    QMap<QString, Label>& labels = m_labels[caller.deviceId()];
    const auto known = labels.find(uuid);
    // Commands are compared exactly here, while `sendMessage` ignores their case. Opening a known
    // `uuid` replaces its whole label.
    if (cmd == QLatin1String(kOpen)) {
        labels.insert(uuid, {lumo::argument(arguments, "fileType").toDouble(), lumo::argument(arguments, "fileId"),
                             lumo::argument(arguments, "name"), lumo::argument(arguments, "format")});
    } else if (cmd == QLatin1String(kTitle)) {
        // A title or file id for a `uuid` that was never opened changes nothing, yet the call
        // succeeds and a push is still scheduled.
        if (known != labels.end())
            known->name = lumo::argument(arguments, "name");
    } else if (cmd == QLatin1String(kCloudFileId)) {
        if (known != labels.end()) {
            known->fileId = lumo::argument(arguments, "fileId");
            known->type = lumo::argument(arguments, "fileType").toDouble();
        }
    } else if (cmd == QLatin1String(kClose)) {
        labels.remove(uuid);
    } else {
        return lumo::result(kLumoBadArguments);
    }
    labelsChangedSoon(caller.deviceId());
    return lumo::result(kLumoSuccess);
}

qor::lumo::LumoIpcResult KLabelHub::sendMessage(KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = m_service.userOf(caller.deviceId());
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    const QString data = lumo::argument(arguments, "data");
    // Unreadable data becomes an empty object, so it fails the check for a text `cmd` below.
    const QJsonObject body = QJsonDocument::fromJson(data.toUtf8()).object();
    const QJsonValue cmdValue = body.value(QStringLiteral("cmd"));
    if (!cmdValue.isString())
        return lumo::result(kLumoBadArguments);
    const QString cmd = cmdValue.toString();
    // Following and stopping concern only the caller's own subscription and are not relayed.
    // Repeating `get_labels` is allowed and sends all lists again.
    if (is(cmd, kGetLabels)) {
        follow(&caller);
        pushAllSoon(&caller);
        return lumo::result(kLumoSuccess);
    }
    if (is(cmd, kStopLabels)) {
        forget(&caller);
        return lumo::result(kLumoSuccess);
    }

    const QString target = lumo::argument(arguments, "device_id");
    QStringList devices = m_service.devicesSignedInAs(user);
    devices.removeAll(caller.deviceId());
    // With A, B and C online and A calling, no target means B and C, and target B means B alone.
    // Target A, an offline device or one of another user means nobody.
    if (!target.isEmpty())
        devices = devices.contains(target) ? QStringList{target} : QStringList();
    // Without this flag a message that reaches nobody still succeeds.
    if (devices.isEmpty() && lumo::argument(arguments, "check_online_device_count") == QLatin1String("true"))
        return lumo::result(kLumoNoTarget);

    // Only the copy in `data` is encoded; `cmd` stays readable in the notice, in the case the
    // sender wrote it.
    const QString carried = travelsEncoded(cmd) ? QString::fromLatin1(data.toUtf8().toBase64()) : data;
    const QString text = lumo::broadcast(kMessageKey, notice(user, caller.deviceId(), cmd, carried));
    for (const QString& device : std::as_const(devices))
        lumo::broadcastAfterReply(m_service, m_service.shellsOf(device), text);
    return lumo::result(kLumoSuccess);
}

qor::lumo::LumoIpcResult KLabelHub::queryTags(KClientSession& caller, const KLumoArguments& arguments)
{
    const QString user = m_service.userOf(caller.deviceId());
    if (user.isEmpty())
        return lumo::result(kLumoRefused);
    QJsonArray tagFiles;
    for (const QString& fileId : lumo::argument(arguments, "fileIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int holders = 0;
        for (const QString& device : m_service.devicesSignedInAs(user)) {
            if (device == caller.deviceId())
                continue;
            const auto labels = m_labels.value(device);
            // Adds 1 per device at most, however many of its labels carry the file: devices are
            // counted here, not windows.
            holders += std::any_of(labels.cbegin(), labels.cend(), [&](const Label& label) {
                return label.fileId.compare(fileId, Qt::CaseInsensitive) == 0;
            });
        }
        // The device that hands the document over holds a copy of its own: only further ones mean collaboration.
        const bool open = holders > 1;
        tagFiles.append(QJsonObject{{QStringLiteral("fileid"), fileId},
                                    {QStringLiteral("status"), QLatin1String(open ? kOpenStatus : kClosedStatus)}});
    }
    const QJsonObject response{{QStringLiteral("msg"), QStringLiteral("success")},
                               {QStringLiteral("tagfiles"), tagFiles}};
    return lumo::result(kLumoSuccess, {{"response", compact(response).toStdString()}});
}

void KLabelHub::follow(KClientSession* shell)
{
    // A second connection for the same shell would be made without this check.
    if (m_followers.contains(shell))
        return;
    m_followers.insert(shell);
    QObject::connect(shell, &KClientSession::gone, &m_pushTimer, [this](KClientSession* gone) { forget(gone); });
}

void KLabelHub::forget(KClientSession* shell)
{
    if (m_followers.remove(shell))
        QObject::disconnect(shell, &KClientSession::gone, &m_pushTimer, nullptr);
    // Done even for a shell that does not follow, so no pointer to a vanished session stays behind
    // as a key.
    m_pending.remove(shell);
}

void KLabelHub::pushAllSoon(KClientSession* shell)
{
    // For a signed-out shell the user is empty and so is the list of devices; the entry made below
    // is then skipped in `pushPending`.
    QStringList devices = m_service.devicesSignedInAs(m_service.userOf(shell->deviceId()));
    devices.removeAll(shell->deviceId());
    QSet<QString>& pending = m_pending[shell];
    for (const QString& device : std::as_const(devices))
        pending.insert(device);
    // Starting a running timer begins its delay again, so quick successive changes end in one
    // push.
    m_pushTimer.start();
}

void KLabelHub::labelsChangedSoon(const QString& deviceId)
{
    for (KClientSession* shell : std::as_const(m_followers)) {
        // A device is not told about its own labels. The timer starts only when some other
        // follower is affected.
        if (shell->deviceId() == deviceId)
            continue;
        m_pending[shell].insert(deviceId);
        m_pushTimer.start();
    }
}

void KLabelHub::pushPending()
{
    // A shell that a push overwhelms is dropped while this runs, and leaves the followers then.
    const auto pending = std::exchange(m_pending, {});
    for (auto entry = pending.cbegin(); entry != pending.cend(); ++entry) {
        KClientSession* shell = entry.key();
        // The key may point to a session that no longer exists, so membership in `m_followers` has
        // to be tested before the pointer is used.
        const QString user = m_followers.contains(shell) ? m_service.userOf(shell->deviceId()) : QString();
        if (user.isEmpty())
            continue;
        for (const QString& device : entry.value()) {
            // A device of another user, or one that has gone: the shell learns of it by the device's status.
            if (m_service.userOf(device) != user || !m_followers.contains(shell))
                continue;
            shell->sendBroadcast(
                lumo::broadcast(kMessageKey, notice(user, device, QLatin1String(kPushLabels), pushText(device))));
        }
    }
}

QString KLabelHub::pushText(const QString& deviceId) const
{
    QJsonArray labels;
    // The complete list is sent, not the difference. After a device closes its last document
    // `data` is an empty array, which is how followers learn that nothing is open.
    const auto known = m_labels.value(deviceId);
    for (auto label = known.cbegin(); label != known.cend(); ++label) {
        labels.append(QJsonObject{
            {QStringLiteral("ftype"), label->type},
            {QStringLiteral("fid"), label->fileId},
            {QStringLiteral("uuid"), label.key()},
            {QStringLiteral("fname"), label->name},
            {QStringLiteral("fformat"), label->format},
        });
    }
    const QJsonObject body{{QStringLiteral("cmd"), QLatin1String(kPushLabels)}, {QStringLiteral("data"), labels}};
    // Encoded here because this text goes straight into a notice, without passing through
    // `sendMessage`, which encodes relayed `push_labels` bodies.
    return QString::fromLatin1(QJsonDocument(body).toJson(QJsonDocument::Compact).toBase64());
}

QJsonObject KLabelHub::notice(const QString& userId, const QString& deviceId, const QString& cmd,
                              const QString& data) const
{
    // The record is null for a device that never joined; the notice then carries an empty
    // `app_id`.
    const KCloudDeviceRecord* device = m_service.registry().device(deviceId);
    return QJsonObject({
        {QStringLiteral("app_id"), device ? device->appId : QString()},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("cmd"), cmd},
        {QStringLiteral("data"), data},
    });
}
