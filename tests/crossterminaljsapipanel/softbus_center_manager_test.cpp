#include "crossterminaljsapipanel/softbus_center_manager.h"

#include "manager/exports.h"

#include "cloud/wire/device_identity.h"
#include "softbus/business/communicator_proxy.h"
#include "softbus/cloud_service.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "uikit/plugin_manager.h"

#include "host/uikit/with_application.h"
#include "softbus/recording_cloud.h"
#include "support/printers.h"
#include "support/recorded_lines.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QThread>

#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr auto kUser = "u1";

using SoftbusCenter = WithApplication<KCoreApplication>;

/// What a device lookup answered, and where.
struct Answer
{
    int calls = 0;
    QString deviceId;
    QString deviceName;
    bool onGuiThread = false;
};

SoftbusCenterManager::DeviceCallback recorder(Answer& answer)
{
    return [&answer](const QString& deviceId, const SoftBus::Protocol::DeviceInfo& device) {
        ++answer.calls;
        answer.deviceId = deviceId;
        answer.deviceName = device.identify_info.device_name;
        answer.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
}

LastestActivateTagInfo tagOn(const QString& deviceId)
{
    LastestActivateTagInfo info;
    info.userId = kUser;
    info.deviceId = deviceId;
    info.tag.fid = "42";
    return info;
}

/// A cloud-service proxy that records its calls, with a service that runs when the test says so.
class StartableCloudProxy : public RecordingCloudProxy
{
public:
    using RecordingCloudProxy::RecordingCloudProxy;

    bool checkLumoRunning() const override { return running; }

    bool running = false;
};

class StartableCloudApplication : public KCoreApplication
{
public:
    using KCoreApplication::KCoreApplication;

    KCloudSvrProxy* cloudSvrProxy() const override { return cloud; }

    StartableCloudProxy* const cloud = new StartableCloudProxy(getAccountSDK(), this);
};

using TransferHelper = WithApplication<StartableCloudApplication>;

} // namespace

TEST_F(TransferHelper, AServiceNotRunningIsStartedAndOnlyARunningOneWithAUserIsAskedForTheDialog)
{
    StartableCloudProxy* proxy = application.cloud;
    QSignalSpy started(proxy, &KCloudSvrProxy::lumoStartRequested);
    application.getAccountSDK()->signIn(kUser);
    SoftbusCenterManager::instance()->showTransferHelperDlg();
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(proxy->calls.empty()) << "a service that is starting shows no dialog";

    proxy->running = true;
    application.getAccountSDK()->signOut();
    SoftbusCenterManager::instance()->showTransferHelperDlg();
    EXPECT_TRUE(proxy->calls.empty()) << "nobody is signed in";

    application.getAccountSDK()->signIn(kUser);
    SoftbusCenterManager::instance()->showTransferHelperDlg();
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(proxy->calls.size(), 1u);
    const RecordingCloudProxy::Call& call = proxy->calls.front();
    EXPECT_EQ(call.callName, "lumoIpcCall");
    EXPECT_EQ(call.argument.nameSpace, "");
    EXPECT_EQ(call.argument.method, "showTransferHelperDlg");
    EXPECT_EQ(call.argument.argMap, (std::map<std::string, std::string>{{"src", "softbuscenter"}}));
    EXPECT_EQ(call.receiver, nullptr);
}

TEST_F(SoftbusCenter, FlagsTellThePanelVersionAndEachCallReplacesThem)
{
    SoftbusCenterManager* center = SoftbusCenterManager::instance();
    EXPECT_EQ(center->parent(), &application);
    EXPECT_FALSE(center->isNewCrossPanel());
    const QVariantMap flags{{"newCrossPanel", true}};
    ASSERT_TRUE(QMetaObject::invokeMethod(center, "setFlags", Q_ARG(QVariantMap, flags)));
    EXPECT_TRUE(center->isNewCrossPanel());
    center->setFlags({});
    EXPECT_FALSE(center->isNewCrossPanel());
}

TEST_F(SoftbusCenter, WithoutAttacherOrControllerItOffersNothingAndKeepsTheCallersRecord)
{
    SoftbusCenterManager* center = SoftbusCenterManager::instance();
    QWidget* widget = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(center, "getAttachWidget", Q_RETURN_ARG(QWidget*, widget),
                                          Q_ARG(QObject*, &application), Q_ARG(int, 0)));
    EXPECT_EQ(widget, nullptr);
    QObject* popup = &application;
    ASSERT_TRUE(QMetaObject::invokeMethod(center, "popup", Q_RETURN_ARG(QObject*, popup), Q_ARG(int, 0),
                                          Q_ARG(QWidget*, nullptr), Q_ARG(QRect, QRect(0, 0, 10, 10)),
                                          Q_ARG(QString, "x"), Q_ARG(QVariantMap, QVariantMap())));
    EXPECT_EQ(popup, nullptr);

    LastestActivateTagInfo info = tagOn("d1");
    EXPECT_FALSE(center->getLastestActivateTagInfo(info));
    EXPECT_EQ(info.deviceId, "d1");
    EXPECT_EQ(info.tag.fid, "42");
    EXPECT_FALSE(center->openLastestActivateTag());
    EXPECT_FALSE(center->isLastestTagActive(nullptr));
}

TEST_F(SoftbusCenter, IsRegisteredWithThePluginManagerOnce)
{
    RegisterSoftbusCenterManagerImpl();
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__SoftBusCenterManager__"), SoftbusCenterManager::instance());
    QObject other;
    KPluginManager::registerPluginInstanceObject("__SoftBusCenterManager__", &other);
    RegisterSoftbusCenterManagerImpl();
    EXPECT_EQ(KPluginManager::getPluginInstanceObject("__SoftBusCenterManager__"), &other);
}

TEST_F(SoftbusCenter, ADeviceIsLookedUpOnTheBusOnceAndThenKnown)
{
    TestCloudService service;
    KCloudDevice::setName("desk");
    application.getAccountSDK()->signIn(kUser);
    QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    application.cloudSvrProxy()->connectToService(service.folder());
    // The bus drops what was asked before the connection.
    ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
    auto current = std::make_shared<std::optional<SoftBus::Protocol::DeviceInfo>>();
    SoftBus::Business::KCommunicatorProxy::instance()->getCurrentDeviceInfo(
        [current](int, const auto& reply) { *current = reply.data; });
    ASSERT_TRUE(waitUntil([&] { return current->has_value(); }));
    LastestActivateTagInfo tag = tagOn((*current)->identify_info.device_id);
    tag.appId = (*current)->identify_info.app_id;
    SoftbusCenterManager* center = SoftbusCenterManager::instance();

    Answer first;
    center->findTagDevice(tag, recorder(first));
    EXPECT_EQ(first.calls, 0) << "the bus answers later";
    ASSERT_TRUE(waitUntil([&] { return first.calls > 0; }));
    EXPECT_EQ(first.deviceId, KCloudDevice::id());
    EXPECT_EQ(first.deviceName, "desk");
    EXPECT_TRUE(first.onGuiThread);

    service.kill();
    Answer known;
    center->findTagDevice(tag, recorder(known));
    EXPECT_EQ(known.calls, 1) << "an online device is answered at once";
    EXPECT_EQ(known.deviceName, "desk");
    drainEvents();
    EXPECT_EQ(first.calls, 1);
}

TEST_F(SoftbusCenter, ATagIsTakenOverFromItsDeviceWithItsFileKindAndNotFromADeviceNobodyKnows)
{
    TestCloudService service;
    application.getAccountSDK()->signIn(kUser);
    QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
    application.cloudSvrProxy()->connectToService(service.folder());
    ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
    SoftbusCenterManager* center = SoftbusCenterManager::instance();

    LastestActivateTagInfo unknown = tagOn("nowhere");
    center->openActivateTag(unknown);
    ASSERT_TRUE(waitUntil([] { return !logLinesWith("no device nowhere for the tag").isEmpty(); }));
    EXPECT_TRUE(telemetryEvents("soven_label_startrelay").isEmpty());

    LastestActivateTagInfo cloudFile = tagOn(KCloudDevice::id());
    cloudFile.tag.ftype = 2;
    cloudFile.tag.fformat = "writer";
    cloudFile.tag.fname = "plan.docx";
    center->openActivateTag(cloudFile);
    ASSERT_TRUE(waitUntil([] { return !telemetryEvents("soven_label_startrelay").isEmpty(); }));
    EXPECT_EQ(telemetryEvents("soven_label_startrelay")[0].value("values").toObject().value("type").toString(), "2")
        << "the file kind, not its format";
}

TEST_F(SoftbusCenter, ADeviceTheBusCannotNameGetsAnEmptyRecordOnce)
{
    // No service: the bus answers with a failure.
    Answer unknown;
    SoftbusCenterManager::instance()->findTagDevice(tagOn("nowhere"), recorder(unknown));
    ASSERT_TRUE(waitUntil([&] { return unknown.calls > 0; }));
    drainEvents();
    EXPECT_EQ(unknown.calls, 1);
    EXPECT_EQ(unknown.deviceId, "nowhere");
    EXPECT_TRUE(unknown.deviceName.isEmpty());
    EXPECT_TRUE(unknown.onGuiThread);
}
