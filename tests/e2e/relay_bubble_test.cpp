/*
 * Checks that Alpha shows a bubble naming Beta after Beta has taken over its document. The
 * watcher, a third device of the same user, supplies what the request needs: Alpha's device id and
 * the label that Alpha pushed for the document. Another `qor`, started on Beta's home, carries the
 * request as a "labelsync" line and exits. The result is then read from outside, through Alpha's
 * log and the windows on the display.
 */
#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr auto kUser = "u1";
const QString kDocument = QStringLiteral("季度报告 Quarterly report.txt");

// Counts occurrences, so a line that holds the marker twice counts as two. A log that cannot be
// opened, such as one not yet written, counts as 0, which lets a wait poll it from the start.
int logLines(const QString& home, const QString& marker)
{
    QFile log(home + QStringLiteral("/logs/qor.log"));
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(marker.toUtf8())) : 0;
}

// Does its work in a constructor so that it can be a base class. Bases are built in the order they
// are listed, and before the members, so the fixture has its display before WithApplication is
// built and before a shell starts.
struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

/// Two shells of one user: Alpha holds a document, which Beta takes over, and Alpha tells its user so.
class RelayBubbleOfAShell : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    // The test builds the same `home-<name>` paths again, to address Beta's home and to read
    // Alpha's log, so the two must stay in step.
    static QStringList arguments(const QString& name, const QString& cloud, const QStringList& files = {})
    {
        return QStringList{"--home", temporaryPath("home-" + name), "--user", kUser, "--device", name, "--cloud", cloud}
               + files;
    }

    // Runs while `alpha` is being initialised. The file is closed when `file` goes out of scope,
    // so its text is complete before the shell opens it.
    static QString document()
    {
        QString path = temporaryPath("docs/" + kDocument);
        QDir().mkpath(temporaryPath("docs"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("Hello");
        return path;
    }

    /// The id of the device named `name`, once the cloud lists it online.
    QString deviceNamed(const QString& name)
    {
        QString id;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the caller gets an empty id.
        EXPECT_TRUE(waitUntil([&] {
            const BusReply list = watcher.request({2, 2}, {{"status", 1}});
            for (const QJsonValue entry : list.body.value("data").toObject().value("devices").toArray()) {
                const QJsonObject identify = entry.toObject().value("identify_info").toObject();
                if (identify.value("device_name").toString() == name)
                    id = identify.value("device_id").toString();
            }
            return !id.isEmpty();
        }));
        return id;
    }

    /// The label of the device's document, once the device has pushed it.
    QJsonObject labelOf(const QString& deviceId)
    {
        QJsonObject found;
        (void)waitUntil([&] {
            // This only looks through messages already received; the test has to send "get_labels"
            // first. A later match replaces an earlier one, but a later push without the document
            // does not clear it, so a result shows that the label was pushed, not that it is still
            // there.
            for (const QJsonObject& message : watcher.labelMessages("push_labels")) {
                if (message.value("device_id").toString() != deviceId)
                    continue;
                // The outer "data" is base64 text of a further JSON object, whose own "data" is
                // the array of labels.
                const QByteArray body = QByteArray::fromBase64(message.value("data").toString().toLatin1());
                for (const QJsonValue value : QJsonDocument::fromJson(body).object().value("data").toArray())
                    if (value.toObject().value("fname").toString() == kDocument)
                        found = value.toObject();
            }
            return !found.isEmpty();
        });
        return found;
    }

    // Members are initialised in the order of declaration, so `cloud` must stay above the shells
    // and the watcher that take it. They are destroyed in reverse, the watcher first.
    QString cloud = temporaryPath("cloud");
    QorProcess alpha{arguments("Alpha", cloud, {document()})};
    QorProcess beta{arguments("Beta", cloud)};
    TestDevice watcher{cloud, "watcher", kUser};
};

TEST_F(RelayBubbleOfAShell, AHandOverShowsTheBubbleOnTheGivingSideNamingTheTakingDevice)
{
    ASSERT_TRUE(waitUntil([&] { return CloudServiceProcess::answers(cloud); })) << alpha.describe();
    ASSERT_TRUE(watcher.waitForConnection());
    ASSERT_EQ(watcher.sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    const QString alphaId = deviceNamed("Alpha");
    ASSERT_FALSE(deviceNamed("Beta").isEmpty());
    const QJsonObject label = labelOf(alphaId);
    ASSERT_FALSE(label.isEmpty()) << alpha.describe();

    const QJsonObject request{{"userId", kUser},
                              {"deviceId", alphaId},
                              {"uuid", label.value("uuid").toString()},
                              {"fileId", label.value("fid").toString()},
                              {"fileType", QString::number(label.value("ftype").toDouble())},
                              {"fileName", kDocument}};
    // Base64 has no `&`, so neither the JSON nor the document's name can add a separator to the
    // line.
    QorProcess line({"--home", temporaryPath("home-Beta"),
                     QStringLiteral("labelsync&relay_file&%1&1")
                         .arg(QString::fromLatin1(QJsonDocument(request).toJson(QJsonDocument::Compact).toBase64()))});
    ASSERT_TRUE(line.waitForExit());

    const QString alphaHome = temporaryPath("home-Alpha");
    // The log shows that the bubble's show event ran; the search below then checks that a visible
    // window of Alpha's process bears its title.
    ASSERT_TRUE(waitUntil([&] { return logLines(alphaHome, "KVelkaRelayBubble::showEvent") > 0; })) << alpha.describe();
    const QString bubble = desktop::waitForWindow(QStringLiteral("^work with Qor$"), alpha.pid());
    ASSERT_FALSE(bubble.isEmpty()) << alpha.describe();
    // Beta shows the document it took over in front; the user comes back to Alpha's window.
    const QString alphaWindow = desktop::waitForWindow(QStringLiteral("— Qor$"), alpha.pid());
    ASSERT_TRUE(desktop::activate(alphaWindow));
    EXPECT_FALSE(desktop::saveScreenshot(QStringLiteral("bubbles-relay")).isEmpty());
    // Exactly one: a bubble announced twice would fail here as well.
    EXPECT_EQ(logLines(alphaHome, "deviceName: Beta"), 1);
    // The destructor would kill a shell that hangs without a word; here one that does not end on
    // SIGTERM fails the test.
    for (QorProcess* shell : {&alpha, &beta}) {
        shell->sendSignal(SIGTERM);
        EXPECT_TRUE(shell->waitForExit());
    }
}

} // namespace
