#include "cloud/wire/cloud_client.h"
#include "cloud/wire/device_identity.h"
#include "frame/cloud_files_mgr.h"
#include "frame/label_relay.h"
#include "frame/plugin_widget.h"
#include "frame/qor_page.h"
#include "frame/work_area_manager_proxy.h"
#include "host/cloud/cloud_fixture.h"
#include "host/frame/frame_test.h"
#include "host/frame/stand_in_addon.h"
#include "uikit/account_sdk.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

using namespace std::chrono_literals;

QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

/// The other device of the hand-over, played by the test: it answers what the frame asks as a shell would.
class Peer
{
public:
    explicit Peer(const QString& folder)
        : device(folder, "home-peer", "u1")
    {
    }

    /// The body of the last label message of `cmd` from the frame, decoded; empty before one came.
    QJsonObject last(const QString& cmd) const
    {
        const QList<QJsonObject> messages = device.labelMessages(cmd);
        if (messages.isEmpty())
            return {};
        const QString data = messages.last().value("data").toString();
        const bool encoded = cmd == "relay_file" || cmd == "close_file";
        return objectOf(encoded ? QByteArray::fromBase64(data.toLatin1()) : data.toUtf8());
    }

    void answer(const QString& cmd, QJsonObject data)
    {
        data.insert("uuid", "writer_7_70");
        data.insert("fid", data.value("fid").toString());
        data.insert("ftype", data.value("ftype").toDouble(1));
        EXPECT_EQ(device.sendLabelMessage(KCloudDevice::id(), {{"cmd", cmd}, {"data", data}}), 0) << cmd.toStdString();
    }

    /// Puts `text` into the cloud as the peer's upload; its file id.
    QString upload(const QByteArray& text)
    {
        const QString path = temporaryPath("peer/handed.txt");
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        auto started = device.call("uploadFileToCloudNoCache", {{"filePath", path.toStdString()}});
        auto states = device.call("getNoCacheTasksStatus", {{"0", started.resultMap["taskId"]}});
        return objectOf(QByteArray::fromStdString(states.resultMap[started.resultMap["taskId"]]))
            .value("fileId")
            .toString();
    }

    TestDevice device;
};

class LabelRelayTest : public FrameTest
{
public:
    void killService() { service.kill(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        ASSERT_TRUE(application.workAreaManagerProxy()->load("/nowhere/libkvelkaworkarea.so"));
        application.getAccountSDK()->signIn("u1");
        QSignalSpy connected(application.cloudSvrProxy(), &KCloudSvrProxy::socketConnected);
        application.cloudSvrProxy()->connectToService(service.folder());
        ASSERT_TRUE(connected.wait());
        ASSERT_TRUE(peer.device.waitForConnection());
        window = newWindow();
    }

    /// Starts taking over the peer's document "writer_7_70"; the page that waits for it.
    KVelkaQorPage* takeOver(const QString& fileId = {}, const QString& type = "1")
    {
        const QVariantMap request{{"appId", "qor-dedivo"},      {"userId", "u1"},
                                  {"deviceId", "home-peer"},    {"deviceName", "Peer"},
                                  {"uuid", "writer_7_70"},      {"ftype", type},
                                  {"fileid", fileId},           {"fileName", "../../x/a&b|%2 報告.txt"},
                                  {"csource", "workarea_relay"}};
        EXPECT_TRUE(application.cloudFilesMgr()->downloadAndOpen(request, window));
        for (KVelkaPage* page : window->centralArea()->pages()) {
            if (auto* document = qobject_cast<KVelkaQorPage*>(page); document && document->labelRelay())
                return document;
        }
        return nullptr;
    }

    CloudServiceProcess service{temporaryPath("cloud")};
    Peer peer{service.folder()};
    KVelkaMainWindow* window = nullptr;
};

TEST_F(LabelRelayTest, AnEditedDocumentArrivesWithItsTextAndPosition)
{
    KVelkaQorPage* page = takeOver();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isLabelRelaying());
    QSignalSpy finished(page, &KVelkaQorPage::labelRelayFinished);

    ASSERT_TRUE(waitUntil([&] { return !peer.last("get_file_status").isEmpty(); }));
    EXPECT_EQ(peer.last("get_file_status").value("data").toObject().value("uuid").toString(), "writer_7_70");
    peer.answer("push_file_status", {{"status", 6}, {"isEdit", true}, {"qorPos", QJsonObject{{"endGcp", 7}}}});
    ASSERT_TRUE(waitUntil([&] { return !peer.last("relay_file").isEmpty(); }));
    EXPECT_EQ(peer.last("relay_file").value("data").toObject().value("uuid").toString(), "writer_7_70");

    const QByteArray text("first line\nsecond & | %2 漢字\n");
    const QString fileId = peer.upload(text);
    peer.answer("relay_file_respond", {{"result", 1}, {"msg", ""}});
    peer.answer("upload_file_begin", {{"fname", "a.txt"}});
    EXPECT_TRUE(page->isLabelRelaying());
    peer.answer("upload_file_success", {{"fid", fileId}, {"ftype", 2}, {"fname", "a.txt"}});

    ASSERT_TRUE(finished.wait());
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(page->isLabelRelaying());
    auto* document = qobject_cast<KVelkaQorSubPage*>(page->subPage());
    ASSERT_TRUE(document);
    EXPECT_EQ(readWholeFile(document->getDocPath()), text);
    EXPECT_EQ(document->windowTitle(), "a&b|%2 報告.txt");
    EXPECT_EQ(document->getClouldFileInfo().value("fileId").toString(), fileId);
    document->activate();
    ASSERT_TRUE(waitUntil([&] { return document->state() == KVelkaQorSubPage::State::Editing; }));
    EXPECT_EQ(document->text().toUtf8(), text);
    EXPECT_EQ(document->cursorPosition(), 7);
}

TEST_F(LabelRelayTest, AnUnchangedCloudDocumentIsOnlyClosedThereAndDownloaded)
{
    const QString fileId = peer.upload("the cloud's text");
    KVelkaQorPage* page = takeOver(fileId, "2");
    ASSERT_TRUE(page);
    QSignalSpy finished(page, &KVelkaQorPage::labelRelayFinished);
    ASSERT_TRUE(waitUntil([&] { return !peer.last("get_file_status").isEmpty(); }));
    peer.answer("push_file_status", {{"status", 1}, {"fid", fileId}, {"ftype", 2}});
    ASSERT_TRUE(waitUntil([&] { return !peer.last("close_file").isEmpty(); }));
    EXPECT_TRUE(peer.last("relay_file").isEmpty());
    peer.answer("close_file_respond", {{"result", 1}, {"fid", fileId}, {"ftype", 2}});
    ASSERT_TRUE(finished.wait());
    ASSERT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(readWholeFile(qobject_cast<KVelkaQorSubPage*>(page->subPage())->getDocPath()), "the cloud's text");
}

struct Refusal
{
    const char* name;
    std::function<void(LabelRelayTest&, Peer&, KVelkaQorPage*)> act;
    const char* says;
};

class LabelRelayRefusal : public LabelRelayTest, public testing::WithParamInterface<Refusal>
{
};

TEST_P(LabelRelayRefusal, EndsTheHandOverAndSaysWhy)
{
    KVelkaQorPage* page = takeOver();
    ASSERT_TRUE(page);
    QSignalSpy finished(page, &KVelkaQorPage::labelRelayFinished);
    ASSERT_TRUE(waitUntil([&] { return !peer.last("get_file_status").isEmpty(); }));
    GetParam().act(*this, peer, page);
    ASSERT_TRUE(finished.wait());
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_THAT(finished.at(0).at(1).toString().toStdString(), HasSubstr(GetParam().says));
    EXPECT_FALSE(page->isLabelRelaying());
    EXPECT_FALSE(page->subPage());
    // The page that received nothing does not stay.
    const QPointer<KVelkaQorPage> guard(page);
    EXPECT_TRUE(waitUntil([&] { return !guard; }));
}

INSTANTIATE_TEST_SUITE_P(
    Frame, LabelRelayRefusal,
    testing::Values(
        Refusal{"NotOpenThere",
                [](auto&, Peer& peer, auto*) {
                    peer.answer("push_file_status", {{"status", 3}});
                },
                "no longer has the document open"},
        Refusal{"UploadFailed",
                [](auto&, Peer& peer, auto*) {
                    peer.answer("push_file_status", {{"status", 4}});
                    ASSERT_TRUE(waitUntil([&] { return !peer.last("relay_file").isEmpty(); }));
                    peer.answer("relay_file_respond", {{"result", 1}});
                    peer.answer("upload_file_fail", {{"error", "exceed_space"}, {"msg", "full"}, {"fsize", 9}});
                },
                "the cloud storage is full"},
        Refusal{"Silence", [](auto&, auto&, KVelkaQorPage* page) { page->labelRelay()->setSilenceLimit(50ms); },
                "did not answer in time"},
        Refusal{"ServiceGone", [](LabelRelayTest& test, auto&, auto*) { test.killService(); },
                "connection to the cloud service was lost"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

} // namespace

namespace {

TEST_F(LabelRelayTest, SavingACloudDocumentUploadsItAndReportsItsCloudState)
{
    const QString fileId = peer.upload("first version");
    QString path;
    application.cloudFilesMgr()->download(fileId, "../doc.txt", window,
                                          [&](const QString& local, const QString& error) {
                                              EXPECT_TRUE(error.isEmpty()) << error.toStdString();
                                              path = local;
                                          });
    ASSERT_TRUE(waitUntil([&] { return !path.isEmpty(); }));
    EXPECT_EQ(QFileInfo(path).fileName(), "doc.txt");
    KVelkaQorSubPage* document = application.cloudFilesMgr()->openInPage(
        window->centralArea()->addPage(KVelkaPluginWidget::pageQor), path, fileId);
    ASSERT_TRUE(document);
    document->activate();
    document->setText("second version");
    QSignalSpy states(application.cloudSvrProxy(), &KCloudSvrProxy::notifyRecentFileStateChanged);
    ASSERT_TRUE(document->docSave());
    ASSERT_TRUE(states.wait());
    const auto items = states.at(0).at(0).value<QVector<qor::lumo::CloudItem>>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).fileState, 8);
    EXPECT_EQ(items.at(0).fileId, fileId.toStdString());
    EXPECT_EQ(items.at(0).roamingPath, path.toStdString());

    std::optional<std::string> served;
    qor::lumo::GetCloudFileInfoArg argument;
    argument.fileId = fileId.toStdString();
    peer.device.client().getCloudFileInfo(
        argument, [&](bool ok, const auto& result) { served = ok && result.state == 0 ? result.path : ""; });
    ASSERT_TRUE(waitUntil([&] { return served.has_value(); }));
    EXPECT_EQ(readWholeFile(QString::fromStdString(*served)), "second version");
}

} // namespace

namespace {

TEST_F(LabelRelayTest, AnyOtherSourceOnlyDownloadsAndOpens)
{
    const QString fileId = peer.upload("shared text");
    const QVariantMap request{{"fileid", fileId}, {"fileName", "dir/shared.txt"}, {"csource", "workarea_open"}};
    const int before = window->centralArea()->pageCount();
    ASSERT_TRUE(application.cloudFilesMgr()->downloadAndOpen(request, window));
    ASSERT_TRUE(waitUntil([&] { return window->centralArea()->pageCount() > before; }));
    auto* document = qobject_cast<KVelkaQorSubPage*>(window->centralArea()->pages().last()->subPage());
    ASSERT_TRUE(document);
    EXPECT_EQ(readWholeFile(document->getDocPath()), "shared text");
    EXPECT_EQ(document->windowTitle(), "shared.txt");
    EXPECT_EQ(document->getClouldFileInfo().value("fileId").toString(), fileId);
    EXPECT_TRUE(peer.device.labelMessages("get_file_status").isEmpty()) << "nobody was asked";
}

} // namespace
