#include "labelsync/document_label_sync.h"
#include "labelsync/work_area_label_sync.h"

#include "host/cloud/cloud_fixture.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_svr_proxy.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "uikit/account_sdk.h"
#include "uikit/dc_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>

namespace {

/// This process as the user's PC in the running frame with the add-on, joined to a qor-cloud of the test's own, and
/// a phone of the same user beside it.
class LabelSyncWithService : public testing::Test
{
protected:
    void SetUp() override
    {
        application = std::make_unique<KVelkaApplication>(argc, argv);
        service = std::make_unique<CloudServiceProcess>(temporaryPath("cloud"));
        ASSERT_TRUE(service->start());
        application->getAccountSDK()->signIn("u1");
        application->start({});
        ASSERT_TRUE(waitUntil([&] { return !application->mainWindows().isEmpty(); }));
        QSignalSpy connected(application->cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
        application->cloudSvrProxy()->connectToService(service->folder());
        ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));
        phone = std::make_unique<TestDevice>(service->folder(), "phone", "u1");
        ASSERT_TRUE(phone->waitForConnection());
    }

    void TearDown() override
    {
        phone.reset();
        service.reset();
        application.reset();
    }

    KVelkaSubPage* openDocument(const QString& name)
    {
        const QString path = temporaryPath("documents/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        KVelkaMainWindow* window = application->mainWindows().value(0);
        window->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
        EXPECT_TRUE(
            waitUntil([&] { return window->centralArea()->subPages()->currentSubPage()->windowTitle() == name; }));
        return window->centralArea()->subPages()->currentSubPage();
    }

    /// The names of the labels that the phone was last pushed from this PC.
    QStringList pushedToPhone() const
    {
        QStringList names;
        for (const QJsonObject& message : phone->labelMessages("push_labels")) {
            if (message.value("device_id").toString() != KDcInfoCDetail::getHdid3())
                continue;
            names.clear();
            const QByteArray body = QByteArray::fromBase64(message.value("data").toString().toLatin1());
            for (const QJsonValue& label : QJsonDocument::fromJson(body).object().value("data").toArray())
                names << label.toObject().value("fname").toString();
        }
        return names;
    }

    QStringList tagNamesOf(const QString& deviceId) const
    {
        KLabelSyncDevice device;
        QStringList names;
        if (engine.getDevice(deviceId, &device))
            for (const KLabelSyncTag& tag : device.tags)
                names << tag.name;
        return names;
    }

    int argc = 1;
    char name[16] = "labelsync_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<KVelkaApplication> application;
    /// Made after the application, whose folder names the service's program.
    std::unique_ptr<CloudServiceProcess> service;
    std::unique_ptr<TestDevice> phone;
    KWorkAreaLabelSync& engine = *KWorkAreaLabelSync::instance();
};

TEST_F(LabelSyncWithService, DocumentsOpenHereReachAPhoneThatFollows)
{
    const QString name = QStringLiteral("a & b|%2 報告");
    ASSERT_TRUE(openDocument(name));
    ASSERT_EQ(phone->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    EXPECT_TRUE(waitUntil([&] { return pushedToPhone() == QStringList{name + ".docx"}; }))
        << pushedToPhone().join(',').toStdString();

    QPointer<KVelkaSubPage> page = application->mainWindows().value(0)->centralArea()->subPages()->currentSubPage();
    page->tryClose();
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return pushedToPhone().isEmpty(); })) << "the close reaches the phone";
}

TEST_F(LabelSyncWithService, LabelsOfThePhoneBecomeItsTagsHere)
{
    ASSERT_EQ(phone
                  ->call("updateFileLabelStatus", {{"cmd", "open"},
                                                   {"fileType", "2"},
                                                   {"fileId", "F1"},
                                                   {"uuid", "writer_7_1"},
                                                   {"name", "plan.docx"},
                                                   {"format", "writer"},
                                                   {"pid", "7"}})
                  .state,
              0);
    engine.getSoftBussDeviceList();
    ASSERT_TRUE(waitUntil([&] { return engine.getDevices().contains("phone"); }));
    engine.sendPanelOpenStatus();
    EXPECT_TRUE(waitUntil([&] { return tagNamesOf("phone") == QStringList{"plan.docx"}; }));
    EXPECT_EQ(engine.getFileTagCount("f1"), 1);
    KLabelSyncDevice self;
    ASSERT_TRUE(engine.getDevice(KDcInfoCDetail::getHdid3(), &self));
    EXPECT_TRUE(self.isLocal);
}

TEST_F(LabelSyncWithService, PhoneIsRenamedAndTheStorageRead)
{
    engine.getSoftBussDeviceList();
    ASSERT_TRUE(waitUntil([&] { return engine.getDevices().contains("phone"); }));
    QSignalSpy renamed(&engine, &KWorkAreaLabelSync::sigNotifyRenameResult);
    ASSERT_TRUE(engine.renameSoftbussDevice("phone", "Pocket"));
    ASSERT_TRUE(waitUntil([&] { return renamed.count() == 1; }));
    EXPECT_EQ(renamed[0], (QVariantList{"phone", true}));

    engine.getSoftBussDeviceList();
    EXPECT_TRUE(waitUntil([&] {
        KLabelSyncDevice device;
        return engine.getDevice("phone", &device) && device.deviceName == "Pocket";
    })) << "the service keeps the new name";

    QSignalSpy storage(&engine, &KWorkAreaLabelSync::sigNotifyCloudStorageData);
    EXPECT_EQ(engine.getCloudStorage().value("callStatus"), "ok");
    ASSERT_TRUE(waitUntil([&] { return storage.count() == 1; }));
    EXPECT_EQ(QJsonDocument::fromJson(storage[0][0].toString().toUtf8()).object().value("callStatus"), "ok");
}

} // namespace
