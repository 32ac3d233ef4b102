#include "labelsync/document_label_sync.h"

#include "host/cloud/cloud_fixture.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include "cloud/wire/cloud_client.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "uikit/account_sdk.h"
#include "uikit/dc_info.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>

namespace {

/// This PC in the running frame with the add-on, joined to a qor-cloud of the test's own, and a phone of the same
/// user that takes documents over from it.
class HandOverWithService : public testing::Test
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

    KVelkaMainWindow* window() const { return application->mainWindows().value(0); }

    KVelkaQorSubPage* openDocument(const QString& name, const QByteArray& bytes)
    {
        const QString path = temporaryPath("documents/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        window()->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
        return KVelkaQorSubPage::findByPath(QFileInfo(path).absoluteFilePath());
    }

    /// The phone asks this PC to hand the document over.
    void takeOver(KVelkaSubPage* page)
    {
        const QJsonObject data{{"ftype", 1},
                               {"fid", ""},
                               {"uuid", KDocumentLabelSync::makeFileUuid(page->widgetType(), page)},
                               {"upload_conf", QJsonObject{}}};
        ASSERT_EQ(phone->sendLabelMessage(KDcInfoCDetail::getHdid3(), {{"cmd", "relay_file"}, {"data", data}}), 0);
    }

    /// The body of the last label message of `cmd` that reached the phone.
    QJsonObject lastBody(const QString& cmd) const
    {
        const QList<QJsonObject> messages = phone->labelMessages(cmd);
        if (messages.isEmpty())
            return {};
        const QString data = messages.last().value("data").toString();
        QJsonObject body = QJsonDocument::fromJson(data.toUtf8()).object();
        return body.isEmpty() ? QJsonDocument::fromJson(QByteArray::fromBase64(data.toLatin1())).object() : body;
    }

    /// The bytes that the cloud keeps for a file id.
    QByteArray cloudBytes(const QString& fileId)
    {
        qor::lumo::GetCloudFileInfoArg argument;
        argument.fileId = fileId.toStdString();
        QString path;
        bool answered = false;
        phone->client().getCloudFileInfo(argument, [&](bool ok, const qor::lumo::GetCloudFileInfoResult& result) {
            answered = true;
            if (ok && result.state == 0)
                path = QString::fromStdString(result.path);
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int argc = 1;
    char name[16] = "handover_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<KVelkaApplication> application;
    /// Made after the application, whose folder names the service's program.
    std::unique_ptr<CloudServiceProcess> service;
    std::unique_ptr<TestDevice> phone;
};

TEST_F(HandOverWithService, EditedDocumentReachesThePhoneWithExactlyItsText)
{
    const QString text = QStringLiteral("a & b|%2 報告, not saved yet");
    QPointer<KVelkaQorSubPage> page = openDocument(QStringLiteral("a & b|%2 報告.txt"), "saved");
    ASSERT_TRUE(page);
    page->setText(text);

    takeOver(page);

    ASSERT_TRUE(waitUntil([&] { return !lastBody("upload_file_success").isEmpty(); }));
    EXPECT_EQ(lastBody("relay_file_respond").value("data").toObject().value("result").toInt(), 1);
    EXPECT_FALSE(page) << "the document is closed here";
    const QJsonObject success = lastBody("upload_file_success").value("data").toObject();
    EXPECT_EQ(success.value("ftype").toInt(), 2);
    EXPECT_EQ(cloudBytes(success.value("fid").toString()), text.toUtf8());
    EXPECT_TRUE(lastBody("upload_file_fail").isEmpty());
}

TEST_F(HandOverWithService, ServiceThatDiesMidwayLeavesTheTextHereAndALaterHandOverWorks)
{
    QPointer<KVelkaQorSubPage> first = openDocument("first.txt", "saved");
    ASSERT_TRUE(first);
    const QString path = first->getDocPath();
    first->setText("kept on this PC");
    takeOver(first);
    ASSERT_TRUE(waitUntil([&] { return !lastBody("relay_file_respond").isEmpty(); }));
    QSignalSpy reconnected(application->cloudSvrProxy(), &KCloudSvrProxy::socketConnected);

    service->kill();
    // Saved before it closed, whatever became of the upload.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept on this PC");

    ASSERT_TRUE(service->start());
    ASSERT_TRUE(waitUntil([&] { return reconnected.count() >= 1; }));
    ASSERT_TRUE(phone->waitForConnection(2));
    QPointer<KVelkaQorSubPage> second = openDocument("second.txt", "second text");
    ASSERT_TRUE(second);
    const QString uuid = KDocumentLabelSync::makeFileUuid(second->widgetType(), second);
    takeOver(second);

    EXPECT_TRUE(waitUntil(
        [&] { return lastBody("upload_file_success").value("data").toObject().value("uuid").toString() == uuid; }));
}

} // namespace
