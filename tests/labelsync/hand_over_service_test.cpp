#include "labelsync/document_label_sync.h"

#include "frame_with_service.h"

#include "support/wait.h"

#include "cloud/wire/cloud_client.h"
#include "frame/application.h"
#include "frame/cloud_files_mgr.h"
#include "frame/qor_sub_page.h"
#include "frame/work_area_manager_proxy.h"
#include "uikit/dc_info.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

/// This PC and a phone of the same user that takes documents over from it.
class HandOverWithService : public FrameWithService
{
protected:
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

namespace {

// The frame asks through the manager by name, as its relay page does.
TEST_F(HandOverWithService, FrameAsksThePhoneAboutADocumentAndForIt)
{
    KVelkaWorkAreaManagerProxy* manager = application->workAreaManagerProxy();
    ASSERT_TRUE(manager);
    const QVariantMap params{{"fileid", "F1"},        {"ftype", 2.0},   {"uuid", "writer_7_1"},
                             {"appId", "qor-dedivo"}, {"userId", "u1"}, {"deviceId", "phone"}};

    EXPECT_TRUE(manager->queryDocumentStatus(params, nullptr, {}));
    EXPECT_TRUE(manager->relayDocumentStatus("relay_file", params, nullptr, {}, {}));

    ASSERT_TRUE(waitUntil([&] { return !lastBody("relay_file").isEmpty(); }));
    EXPECT_EQ(lastBody("get_file_status").value("data").toObject().value("fid").toString(), "F1");
    const QJsonObject relay = lastBody("relay_file").value("data").toObject();
    EXPECT_EQ(relay.value("uuid").toString(), "writer_7_1");
    EXPECT_EQ(relay.value("upload_conf").toObject(), QJsonObject{});
}

} // namespace

namespace {

// A cloud document goes up as its own cloud file when it is saved; the phone hears of it through the cloud states.
TEST_F(HandOverWithService, EditedCloudDocumentReachesThePhoneThroughItsCloudFile)
{
    QPointer<KVelkaQorSubPage> local = openDocument("plan.txt", "first text");
    ASSERT_TRUE(local);
    takeOver(local);
    ASSERT_TRUE(waitUntil([&] { return !lastBody("upload_file_success").isEmpty(); }));
    const QString fileId = lastBody("upload_file_success").value("data").toObject().value("fid").toString();
    ASSERT_FALSE(fileId.isEmpty());

    ASSERT_TRUE(application->cloudFilesMgr()->downloadAndOpen(
        {{"fileid", fileId}, {"fileName", "plan.txt"}, {"csource", "workarea_open"}}, window()));
    KVelkaQorSubPage* cloudPage = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cloudPage = KDocumentLabelSync::findSubPageByFileId(fileId)); }));
    cloudPage->activate();
    ASSERT_EQ(cloudPage->state(), KVelkaQorSubPage::State::Editing) << cloudPage->errorText().toStdString();
    QPointer<KVelkaQorSubPage> page = cloudPage;
    page->setText("second text");
    const int successes = phone->labelMessages("upload_file_success").size();

    ASSERT_EQ(phone->sendLabelMessage(
                  KDcInfoCDetail::getHdid3(),
                  {{"cmd", "relay_file"}, {"data", QJsonObject{{"ftype", 2}, {"fid", fileId}, {"uuid", ""}}}}),
              0);

    ASSERT_TRUE(waitUntil([&] { return phone->labelMessages("upload_file_success").size() > successes; }));
    EXPECT_FALSE(page) << "closed once saved";
    EXPECT_EQ(lastBody("upload_file_success").value("data").toObject().value("fid").toString(), fileId);
    EXPECT_EQ(cloudBytes(fileId), "second text");
}

} // namespace
