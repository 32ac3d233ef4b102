#include "softbus/business/communicator_proxy.h"

#include "cloud/wire/cloud_folder.h"
#include "cloud/wire/device_identity.h"
#include "cloud_service.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>

using namespace SoftBus::Business;
using namespace SoftBus::Protocol;

namespace {

constexpr auto kChannelVariable = "KV_TEST_DEVICE_CHANNEL";
constexpr auto kNameVariable = "KV_TEST_DEVICE_NAME";
constexpr auto kPeerVariable = "KV_TEST_DEVICE_PEER";
constexpr auto kCloudVariable = "KV_TEST_DEVICE_CLOUD";
constexpr auto kDirect = "direct";
constexpr auto kAgain = " again";
constexpr auto kUser = "u1";
constexpr auto kRenameInterval = std::chrono::milliseconds(200);

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// One device of the user in a process and a home of its own, reaching the bus through the add-on's proxy on the
/// channel that `kChannelVariable` names. It says "sees <peer>" once its list of online devices holds the peer,
/// then, after the service has come back, renames itself again and again and says "heard <peer> again" once a device
/// change of the peer has reached it and the peer's new name shows in the list. It runs until it is killed.
class PlayedDevice : public QObject
{
public:
    PlayedDevice()
        : m_name(qEnvironmentVariable(kNameVariable))
        , m_peer(qEnvironmentVariable(kPeerVariable))
    {
        KCloudDevice::setName(m_name);
        const QString cloud = qEnvironmentVariable(kCloudVariable);
        KCloudFolder::setCurrent(cloud);
        if (qEnvironmentVariable(kChannelVariable) == kDirect) {
            const QString bus = QCoreApplication::applicationDirPath() + "/libmirtalhub.so";
            if (!dlopen(QFile::encodeName(bus).constData(), RTLD_NOW | RTLD_GLOBAL))
                qFatal("%s", dlerror());
        }
        KCloudSvrProxy* cloudProxy = KCoreApplication::instance()->cloudSvrProxy();
        connect(cloudProxy, &KCloudSvrProxy::socketConnected, this, [this] { ++m_connections; });
        KCoreApplication::instance()->getAccountSDK()->signIn(kUser);
        cloudProxy->connectToService(cloud);

        proxy().listenDeviceInfoChange([self = QPointer(this)](int, const NoticeStatus& notice) {
            QMetaObject::invokeMethod(qApp, [self, notice] {
                if (self)
                    self->onChange(notice);
            });
            return SoftBus::Business::CobLifeState::Continue;
        });
        connect(&m_timer, &QTimer::timeout, this, &PlayedDevice::step);
        m_timer.start(kRenameInterval);
    }

private:
    static KCommunicatorProxy& proxy() { return *KCommunicatorProxy::instance(); }

    void step()
    {
        proxy().getDeviceInfoList(1, [self = QPointer(this)](int code, const DeviceResponse<DeviceInfoList>& reply) {
            QMetaObject::invokeMethod(qApp, [self, code, reply] {
                if (self && code == 0)
                    self->onList(reply.data.devices);
            });
        });
        if (m_connections >= 2 && !m_me.device_id.isEmpty())
            proxy().renameDevice(m_me, (m_name + kAgain).toStdString(), [](int, const auto&) {});
    }

    void onList(const QList<DeviceInfo>& devices)
    {
        for (const DeviceInfo& device : devices) {
            const IdentifyInfo& ids = device.identify_info;
            if (ids.device_id == KCloudDevice::id())
                m_me = {ids.app_id, ids.user_id, ids.device_id};
            if (ids.device_name == m_peer && !m_seen) {
                m_seen = true;
                m_peerId = ids.device_id;
                say("sees " + m_peer);
            }
            if (ids.device_name == m_peer + kAgain && m_heardChange && !m_heard) {
                m_heard = true;
                say("heard " + m_peer + kAgain);
            }
        }
    }

    void onChange(const NoticeStatus& notice)
    {
        for (const DeviceStatus& change : notice.devices)
            if (m_connections >= 2 && !m_peerId.isEmpty() && change.identify_info.device_id == m_peerId)
                m_heardChange = true;
    }

    const QString m_name;
    const QString m_peer;
    QTimer m_timer;
    int m_connections = 0;
    Identify m_me;
    QString m_peerId;
    bool m_seen = false;
    bool m_heardChange = false;
    bool m_heard = false;
};

/// The test program started again with the variables set plays the device before any test runs.
[[maybe_unused]] const bool devicePlayed = [] {
    if (!qEnvironmentVariableIsSet(kChannelVariable))
        return false;
    int argc = 1;
    char name[] = "device";
    char* argv[] = {name, nullptr};
    KCoreApplication application(argc, argv);
    PlayedDevice device;
    std::_Exit(application.exec());
}();

/// A played device with a home of its own under the test's home.
class DeviceProcess
{
public:
    DeviceProcess(const QString& channel, const QString& name, const QString& peer, const QString& cloud)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = temporaryPath("home-" + name);
        for (const auto& [variable, folder] :
             {std::pair("HOME", ""), std::pair("XDG_CACHE_HOME", "/cache"), std::pair("XDG_CONFIG_HOME", "/config"),
              std::pair("XDG_DATA_HOME", "/data"), std::pair("XDG_RUNTIME_DIR", "/run")}) {
            QDir().mkpath(home + folder);
            QFile::setPermissions(home + folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(variable, home + folder);
        }
        environment.insert(kChannelVariable, channel);
        environment.insert(kNameVariable, name);
        environment.insert(kPeerVariable, peer);
        environment.insert(kCloudVariable, cloud);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), QStringList());
    }

    ~DeviceProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    /// Waits until the device has said `line`.
    [[nodiscard]] bool waitForLine(const QString& line)
    {
        return waitUntil([&] {
            m_output += m_process.readAllStandardOutput();
            return m_output.split('\n').contains(line.toUtf8());
        });
    }

    std::string output() const { return m_output.toStdString(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

using DevicesOfOneUser = WithApplication<QCoreApplication>;

} // namespace

TEST_F(DevicesOfOneUser, SeeEachOtherOnBothChannelsAndHearEachOtherAgainWhenTheServiceCameBack)
{
    TestCloudService service;
    DeviceProcess throughTheService("ipc", "Alpha", "Beta", service.folder());
    DeviceProcess throughTheBus(kDirect, "Beta", "Alpha", service.folder());
    ASSERT_TRUE(throughTheBus.waitForLine("sees Alpha")) << throughTheBus.output();
    ASSERT_TRUE(throughTheService.waitForLine("sees Beta")) << throughTheService.output();

    service.kill();
    service.start();

    EXPECT_TRUE(throughTheService.waitForLine("heard Beta again")) << throughTheService.output();
    EXPECT_TRUE(throughTheBus.waitForLine("heard Alpha again")) << throughTheBus.output();
}
