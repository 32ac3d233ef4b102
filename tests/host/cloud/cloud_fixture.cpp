/*
 * Runs the cloud service as a child process and plays devices that talk to it, so that tests can
 * use blocking calls over an asynchronous client. A device sends a call, then waits until a
 * callback or a broadcast has filled in the result. Bus requests are answered in two steps: the
 * call returns a task id, and the reply comes later as a broadcast that onBroadcast decodes and
 * files under that id. Other bus events are filed as notices by operation, and raw broadcasts are
 * kept for the label queries.
 */
#include "host/cloud/cloud_fixture.h"

#include "cloud/wire/cloud_client.h"
#include "cloud/wire/cloud_folder.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <memory>

namespace {

constexpr auto kSoftBusEvent = "SoftBusEvent=";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Text that is empty or not a JSON object gives an empty object, so callers read defaults instead
// of handling an error.
QJsonObject objectOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject operationJson(const TestDevice::Operation& operation)
{
    return {{QStringLiteral("type"), operation.first}, {QStringLiteral("ability"), operation.second}};
}

// Each bus call goes out under the same outer method; the one really meant travels in the
// "__method__" argument, next to a single JSON argument named by `key`.
qor::lumo::LumoIpcArg busCall(const char* method, const char* key, const QString& value)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = "requestSoftBusCommunicator";
    argument.argMap["__method__"] = method;
    argument.argMap[key] = utf8(value);
    return argument;
}

} // namespace

CloudServiceProcess::CloudServiceProcess(const QString& folder)
    : m_folder(folder)
{
    // The service is taken from the folder of the test executable, so the two must be built into
    // the same place.
    m_process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qor-cloud")));
    m_process.setArguments({QStringLiteral("--dir"), m_folder});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

CloudServiceProcess::~CloudServiceProcess()
{
    if (isRunning())
        kill();
}

bool CloudServiceProcess::start()
{
    m_process.start(QIODevice::NotOpen);
    // The wait also ends when the process exits, so a service that dies at startup fails at once
    // instead of using up the wait limit. The last check tells that case from a service that
    // answers.
    return m_process.waitForStarted() && waitUntil([this] { return answers(m_folder) || !isRunning(); }) && isRunning();
}

void CloudServiceProcess::kill()
{
    m_process.kill();
    // Without this wait a start() right after kill() could find the old process still running, and
    // QProcess does not start a second one.
    m_process.waitForFinished();
}

bool CloudServiceProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool CloudServiceProcess::waitForExit()
{
    return waitUntil([this] { return !isRunning(); });
}

bool CloudServiceProcess::answers(const QString& folder)
{
    QLocalSocket probe;
    probe.connectToServer(KCloudFolder::socketPath(folder));
    // Read right after connecting, without waiting: a connection still under way counts as no
    // answer, and start() simply asks again.
    const bool connected = probe.state() == QLocalSocket::ConnectedState;
    probe.abort();
    return connected;
}

TestDevice::TestDevice(const QString& folder, const QString& deviceId, const QString& userId,
                       qor::lumo::ClientRole::type role)
    : m_deviceId(deviceId)
    , m_client(new KCloudClient(this))
{
    // The signals are connected before connectTo() below, so nothing the client reports from then
    // on is missed. The counter only grows: a device that lost its service and came back stands at
    // 2.
    connect(m_client, &KCloudClient::connected, this, [this] { ++m_connections; });
    connect(m_client, &KCloudClient::broadcastReceived, this, &TestDevice::onBroadcast);
    connect(m_client, &KCloudClient::cloudSettingChanged, this, [this](const QString& key, const QString& value) {
        m_cloudSettings.append({key, value});
    });
    connect(m_client, &KCloudClient::recentFileStateChanged, this,
            [this](const std::vector<qor::lumo::CloudItem>& items) {
                m_recentFileStates.append(QList<qor::lumo::CloudItem>(items.begin(), items.end()));
            });
    connect(m_client, &KCloudClient::windowRequested, this, [this](const QString& name) { m_windowRequests << name; });
    connect(m_client, &KCloudClient::loggedOut, this, [this] { ++m_loggedOut; });
    qor::lumo::DeviceHello hello;
    hello.role = role;
    hello.deviceId = utf8(deviceId);
    hello.deviceName = utf8(QStringLiteral("Device %1").arg(deviceId));
    hello.userId = utf8(userId);
    hello.appId = "qor-dedivo";
    hello.osType = "linux";
    hello.osLevel = "6";
    hello.clientVersion = "1.0.0";
    m_client->connectTo(folder, hello);
}

TestDevice::~TestDevice() = default;

bool TestDevice::waitForConnection(int count)
{
    return waitUntil([&] { return m_connections >= count; });
}

void TestDevice::signIn(const QString& userId)
{
    m_client->setUserId(userId);
}

std::optional<qint64> TestDevice::send(const Operation& operation, const QJsonObject& body)
{
    // The body goes in as a string of JSON, and an empty object becomes an empty string, not "{}".
    const QJsonObject envelope{{QStringLiteral("body"), body.isEmpty() ? QString() : compact(body)},
                               {QStringLiteral("channelType"), 0},
                               {QStringLiteral("done"), false},
                               {QStringLiteral("operation"), operationJson(operation)},
                               {QStringLiteral("taskId"), -1}};
    // Shared: a reply that comes after a failed wait must find it still there.
    const auto answer = std::make_shared<std::optional<qor::lumo::LumoIpcResult>>();
    m_client->lumoIpcCall(busCall("send", "content", compact(envelope)),
                          [answer](bool ok, const qor::lumo::LumoIpcResult& result) {
                              *answer = ok ? result : qor::lumo::LumoIpcResult();
                              if (!ok)
                                  (*answer)->state = -1;
                          });
    // No answer within the wait, a failed call (-1) and a refusal by the service all end as
    // nullopt.
    if (!waitUntil([&] { return answer->has_value(); }) || (*answer)->state != 0)
        return std::nullopt;
    // The task id arrives as text; text that is not a number would become 0.
    return QString::fromStdString((*answer)->resultMap["__return__"]).toLongLong();
}

std::optional<BusReply> TestDevice::reply(qint64 taskId)
{
    // Looks in the map that onBroadcast fills, so a reply that came before send() returned is
    // found too. The entry stays there, and asking again gives the same reply.
    if (!waitUntil([&] { return m_replies.count(taskId) > 0; }))
        return std::nullopt;
    return m_replies.at(taskId);
}

BusReply TestDevice::request(const Operation& operation, const QJsonObject& body)
{
    const auto taskId = send(operation, body);
    // Without a task id there is nothing to wait for, so a refused send returns at once with the
    // default code -1.
    const auto answer = taskId ? reply(*taskId) : std::nullopt;
    return answer.value_or(BusReply());
}

bool TestDevice::listen(const Operation& operation)
{
    const auto accepted = std::make_shared<std::optional<bool>>();
    m_client->lumoIpcCall(
        busCall("listenMessage", "operation", compact(operationJson(operation))),
        [accepted](bool ok, const qor::lumo::LumoIpcResult& result) { *accepted = ok && result.state == 0; });
    // The value is read only after the wait has succeeded; otherwise the optional could still be
    // empty.
    return waitUntil([&] { return accepted->has_value(); }) && **accepted;
}

qor::lumo::LumoIpcResult TestDevice::call(const std::string& method,
                                          const std::map<std::string, std::string>& arguments)
{
    qor::lumo::LumoIpcArg argument;
    argument.method = method;
    argument.argMap = arguments;
    const auto answer = std::make_shared<std::optional<qor::lumo::LumoIpcResult>>();
    m_client->lumoIpcCall(argument, [answer](bool ok, const qor::lumo::LumoIpcResult& result) {
        *answer = result;
        if (!ok)
            (*answer)->state = -1;
    });
    if (!waitUntil([&] { return answer->has_value(); })) {
        qor::lumo::LumoIpcResult none;
        none.state = -1;
        return none;
    }
    return **answer;
}

int TestDevice::sendLabelMessage(const QString& targetDevice, const QJsonObject& body)
{
    return call("sendFileLabelOnlineMsg", {{"app_id", "qor-dedivo"},
                                           {"user_id", "whoever"},
                                           {"device_id", utf8(targetDevice)},
                                           {"data", utf8(compact(body))}})
        .state;
}

QList<QJsonObject> TestDevice::labelMessages() const
{
    QList<QJsonObject> messages;
    // Works through the stored texts anew on each call, so the result covers whatever has arrived
    // by then, in order of arrival.
    for (const QString& text : m_broadcasts) {
        const QString value = broadcastValue(text, QStringLiteral("fileLabelMessageNotice"));
        if (!value.isEmpty())
            messages << objectOf(value);
    }
    return messages;
}

QList<QJsonObject> TestDevice::labelMessages(const QString& cmd) const
{
    QList<QJsonObject> messages;
    for (const QJsonObject& message : labelMessages()) {
        if (message.value(QStringLiteral("cmd")).toString() == cmd)
            messages << message;
    }
    return messages;
}

QList<QJsonObject> TestDevice::deviceStatuses() const
{
    QList<QJsonObject> statuses;
    for (const QString& text : m_broadcasts) {
        const QString value = broadcastValue(text, QStringLiteral("fileLabelDeviceStatus"));
        if (!value.isEmpty())
            statuses << objectOf(value);
    }
    return statuses;
}

QList<QJsonObject> TestDevice::notices(const Operation& operation) const
{
    // Looked up with find because operator[] would insert an entry, which a const method cannot
    // do.
    const auto found = m_notices.find(operation);
    return found == m_notices.end() ? QList<QJsonObject>() : found->second;
}

bool TestDevice::waitForNotices(const Operation& operation, int count)
{
    return waitUntil([&] { return notices(operation).size() >= count; });
}

void TestDevice::onBroadcast(const QString& text)
{
    // Stored before the filter below, since the label and status queries need the broadcasts that
    // carry no bus event.
    m_broadcasts << text;
    const int start = text.indexOf(QLatin1String(kSoftBusEvent));
    if (!text.startsWith(QLatin1String("act=broadcast&")) || start < 0)
        return;
    // Takes the value up to the next "&", which Base64 never contains:
    // "act=broadcast&SoftBusEvent=QUJD&k=v" gives "QUJD". Splitting at "=" instead would lose the
    // padding at the end.
    const QByteArray encoded = text.mid(start + int(qstrlen(kSoftBusEvent))).section(QLatin1Char('&'), 0, 0).toLatin1();
    const QJsonObject event = QJsonDocument::fromJson(QByteArray::fromBase64(encoded)).object();
    // Three layers of JSON: the event holds the envelope as a string, and the envelope holds the
    // body as a string.
    const QJsonObject envelope = objectOf(event.value(QStringLiteral("__return__")).toString());
    const QJsonObject body = objectOf(envelope.value(QStringLiteral("body")).toString());
    const QJsonObject operation = envelope.value(QStringLiteral("operation")).toObject();
    const Operation pair{operation.value(QStringLiteral("type")).toInt(),
                         operation.value(QStringLiteral("ability")).toInt()};
    if (event.value(QStringLiteral("__method__")).toString() == QLatin1String("send")) {
        // Replies are keyed by task id, so a second reply to the same task replaces the first.
        // JSON numbers are doubles, which hold whole ids exactly up to 2^53.
        m_replies[qint64(envelope.value(QStringLiteral("taskId")).toDouble())] = BusReply{
            event.value(QStringLiteral("__code__")).toInt(), body, envelope.value(QStringLiteral("done")).toBool()};
    } else {
        // Notices pile up per operation in order of arrival, which is what waitForNotices counts.
        m_notices[pair].append(body);
    }
}

CloudServiceTestBase::CloudServiceTestBase()
    : service(
        temporaryPath(QStringLiteral("cloud-%1").arg(testing::UnitTest::GetInstance()->current_test_info()->name())))
{
}

std::unique_ptr<TestDevice> CloudServiceTestBase::join(const QString& deviceId, const QString& userId,
                                                       qor::lumo::ClientRole::type role)
{
    auto device = std::make_unique<TestDevice>(service.folder(), deviceId, userId, role);
    // Only an expectation, since a fatal assertion cannot be used in a function that returns a
    // value. The device is returned even when it did not connect.
    EXPECT_TRUE(device->waitForConnection()) << qPrintable(deviceId);
    return device;
}

QString broadcastValue(const QString& text, const QString& key)
{
    if (!text.startsWith(QLatin1String("act=broadcast&")))
        return {};
    for (const QString& item : text.split(QLatin1Char('&'))) {
        const int equals = item.indexOf(QLatin1Char('='));
        // Splits at the first "=" only, so "k=a=b" gives "a=b" for the key "k". An item that
        // starts with "=" has no key and is skipped, and the first match wins.
        if (equals > 0 && item.left(equals) == key)
            return item.mid(equals + 1);
    }
    return {};
}

QJsonObject deviceIn(const BusReply& listReply, const QString& deviceId)
{
    const QJsonArray devices =
        listReply.body.value(QStringLiteral("data")).toObject().value(QStringLiteral("devices")).toArray();
    for (const QJsonValue& device : devices) {
        // Missing levels in a record read as empty objects and strings, so an incomplete record
        // just fails to match.
        QJsonObject record = device.toObject();
        if (record.value(QStringLiteral("identify_info")).toObject().value(QStringLiteral("device_id")).toString()
            == deviceId)
            return record;
    }
    return {};
}
