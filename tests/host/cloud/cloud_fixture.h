#pragma once

#include "cloud/qor_cloud_types.h"
#include "host/uikit/with_application.h"

#include <QCoreApplication>

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class KCloudClient;

/// The qor-cloud of this build, serving a folder in the test's temporary home.
class CloudServiceProcess
{
public:
    explicit CloudServiceProcess(const QString& folder);
    /// Kills the service when it still runs.
    ~CloudServiceProcess();
    CloudServiceProcess(const CloudServiceProcess&) = delete;
    CloudServiceProcess& operator=(const CloudServiceProcess&) = delete;

    const QString& folder() const { return m_folder; }
    /// Starts it and waits until its socket answers; false when it does not.
    [[nodiscard]] bool start();
    /// Kills it at once, as a crash would, and waits until it is gone.
    void kill();
    bool isRunning() const;
    /// Waits until it leaves by itself; false when it is still running after the wait limit.
    [[nodiscard]] bool waitForExit();
    int exitCode() const { return m_process.exitCode(); }

    /// Whether something listens on the folder's socket.
    static bool answers(const QString& folder);

private:
    QString m_folder;
    QProcess m_process;
};

/// What the bus answered to one request.
struct BusReply
{
    int code = -1;
    QJsonObject body;
    bool done = false;
};

/// One device of a test, speaking to the service as a shell (or its companion) does, with the device bus's
/// envelopes. Each call waits for what it asks for.
class TestDevice : public QObject
{
    Q_OBJECT

public:
    using Operation = std::pair<int, int>;

    TestDevice(const QString& folder, const QString& deviceId, const QString& userId,
               qor::lumo::ClientRole::type role = qor::lumo::ClientRole::Shell);
    ~TestDevice() override;

    KCloudClient& client() { return *m_client; }
    const QString& deviceId() const { return m_deviceId; }
    int connections() const { return m_connections; }
    /// Waits until the device has been connected `count` times in all.
    [[nodiscard]] bool waitForConnection(int count = 1);

    void signIn(const QString& userId);

    /// A request of the bus; the task id, or nothing when the service refused it.
    std::optional<qint64> send(const Operation& operation, const QJsonObject& body = {});
    /// The reply of a task, once it has come.
    std::optional<BusReply> reply(qint64 taskId);
    /// `send` and `reply` in one; a reply with code -1 when either failed.
    BusReply request(const Operation& operation, const QJsonObject& body = {});
    /// Subscribes to the notices of `operation`; false when the service refused.
    bool listen(const Operation& operation);

    /// The bodies of the notices of `operation` so far.
    QList<QJsonObject> notices(const Operation& operation) const;
    [[nodiscard]] bool waitForNotices(const Operation& operation, int count);
    /// A "lumoIpcCall" of `method`, once answered; state -1 when it could not be made.
    qor::lumo::LumoIpcResult call(const std::string& method, const std::map<std::string, std::string>& arguments);
    /// Sends a label message with "sendFileLabelOnlineMsg" to `targetDevice` (empty: all); the reply's state.
    int sendLabelMessage(const QString& targetDevice, const QJsonObject& body);
    /// The label messages received so far ("fileLabelMessageNotice"), in order.
    QList<QJsonObject> labelMessages() const;
    /// Those of `cmd`.
    QList<QJsonObject> labelMessages(const QString& cmd) const;
    /// The "fileLabelDeviceStatus" values received so far.
    QList<QJsonObject> deviceStatuses() const;
    /// The cloud states of uploads that the service sent this device.
    const QList<qor::lumo::CloudItem>& recentFileStates() const { return m_recentFileStates; }
    const QStringList& windowRequests() const { return m_windowRequests; }
    int loggedOut() const { return m_loggedOut; }
    /// Every broadcast text so far, in order.
    const QStringList& broadcasts() const { return m_broadcasts; }
    /// The cloud settings that the service changed, in order.
    const QList<std::pair<QString, QString>>& cloudSettings() const { return m_cloudSettings; }

private:
    void onBroadcast(const QString& text);

    QString m_deviceId;
    KCloudClient* m_client;
    int m_connections = 0;
    QStringList m_broadcasts;
    std::map<qint64, BusReply> m_replies;
    std::map<Operation, QList<QJsonObject>> m_notices;
    QList<std::pair<QString, QString>> m_cloudSettings;
    QList<qor::lumo::CloudItem> m_recentFileStates;
    QStringList m_windowRequests;
    int m_loggedOut = 0;
};

/// The value of the broadcast item `key`, as a reader that splits on "&" and takes all after the first "=" has it.
QString broadcastValue(const QString& text, const QString& key);

/// A test of the service: a qor-cloud of its own, started before each test, and devices that join it.
class CloudServiceTestBase : public WithApplication<QCoreApplication>
{
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    /// A shell of `userId` (empty: nobody signed in) on `deviceId`, once it is connected.
    std::unique_ptr<TestDevice> join(const QString& deviceId, const QString& userId,
                                     qor::lumo::ClientRole::type role = qor::lumo::ClientRole::Shell);

    CloudServiceProcess service;

    CloudServiceTestBase();
};

/// The device record in a list reply with that id, or an empty object.
QJsonObject deviceIn(const BusReply& listReply, const QString& deviceId);
