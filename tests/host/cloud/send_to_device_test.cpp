#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

constexpr auto kKey = "broadcastFromSendMyDeviceMsg";

class SendToDeviceTest : public WithApplication<QCoreApplication>
{
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    std::unique_ptr<TestDevice> join(const QString& deviceId, const QString& userId)
    {
        auto device = std::make_unique<TestDevice>(service.folder(), deviceId, userId);
        EXPECT_TRUE(device->waitForConnection()) << qPrintable(deviceId);
        return device;
    }

    static QString writeFile(const QString& name, const QByteArray& content)
    {
        QString path = temporaryPath("outbox/" + name);
        QDir().mkpath(temporaryPath("outbox"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    /// The messages that reached the device, each with its record decoded.
    static QList<QJsonObject> received(TestDevice& device)
    {
        QList<QJsonObject> messages;
        for (const QString& text : device.broadcasts()) {
            const QString value = broadcastValue(text, kKey);
            if (value.isEmpty())
                continue;
            QJsonObject message = QJsonDocument::fromJson(value.toUtf8()).object();
            message.insert(
                "record",
                QJsonDocument::fromJson(QByteArray::fromBase64(message.value("data").toString().toLatin1())).object());
            messages << message;
        }
        return messages;
    }

    CloudServiceProcess service{temporaryPath("cloud")};
};

TEST_F(SendToDeviceTest, TheReceiverGetsItsOwnCopyAndItsPathWithTheTimeOfSending)
{
    const auto sender = join("home-a", "u1");
    const auto receiver = join("home-b", "u1");
    const auto stranger = join("home-c", "u2");
    const QString file = writeFile("q4.docx", "the quarter's numbers");

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // A name that climbs out of its folder keeps only its last part.
    const auto reply = sender->call("sendFileToMyDevice",
                                    {{"filePath", file.toStdString()}, {"fileName", "../../季度 & 报告|Q4.docx"}});
    ASSERT_EQ(reply.state, 0);
    ASSERT_TRUE(waitUntil([&] { return !received(*receiver).isEmpty(); }));

    const QJsonObject message = received(*receiver).first();
    EXPECT_EQ(message["msgId"].toString().toStdString(), reply.resultMap.at("msgId"));
    EXPECT_EQ(message["fromDeviceId"], "home-a");
    EXPECT_EQ(message["fromUserId"], "u1");
    const QJsonObject record = message["record"].toObject();
    EXPECT_EQ(record["cmd"], "push_dialog");
    EXPECT_EQ(record["fname"], "季度 & 报告|Q4.docx");
    EXPECT_EQ(record["type"], 1);
    EXPECT_GE(qint64(record["send_time"].toDouble()), before);
    EXPECT_LE(qint64(record["send_time"].toDouble()), QDateTime::currentSecsSinceEpoch());
    const QString copy = record["body"].toString();
    EXPECT_NE(copy, file);
    EXPECT_TRUE(copy.startsWith(QDir(service.folder()).filePath("sent/home-b/")));
    QFile stored(copy);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "the quarter's numbers");

    drainEvents();
    EXPECT_TRUE(received(*sender).isEmpty());
    EXPECT_TRUE(received(*stranger).isEmpty());
}

TEST_F(SendToDeviceTest, OnlyASignedInSenderSendsAReadableFileToTheDevicesOfItsUser)
{
    const auto sender = join("home-a", "u1");
    const auto stranger = join("home-c", "u2");
    const auto signedOut = join("home-d", "");
    const std::string file = writeFile("a.txt", "a").toStdString();

    EXPECT_EQ(sender->call("sendFileToMyDevice", {{"filePath", file}, {"targetDeviceId", "home-c"}}).state, 5);
    EXPECT_EQ(sender->call("sendFileToMyDevice", {{"filePath", file}}).state, 5);
    EXPECT_EQ(signedOut->call("sendFileToMyDevice", {{"filePath", file}}).state, 4);
    const auto receiver = join("home-b", "u1");
    EXPECT_EQ(sender->call("sendFileToMyDevice", {{"filePath", temporaryPath("outbox").toStdString()}}).state, 2);
    EXPECT_EQ(sender->call("sendFileToMyDevice", {{"filePath", file}, {"targetDeviceId", "home-b"}}).state, 0);
    EXPECT_TRUE(waitUntil([&] { return received(*receiver).size() == 1; }));
    EXPECT_TRUE(received(*stranger).isEmpty());
}

} // namespace
