#include "e2e/desktop.h"
#include "e2e/qor_process.h"
#include "host/cloud/cloud_fixture.h"
#include "host/uikit/with_application.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSettings>

#include <csignal>
#include <gmock/gmock.h>

namespace {

constexpr auto kUser = "u1";

QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeDocument(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

/// The regular expression (POSIX, extended) of a window title that begins with `text`.
QString titleStartingWith(const QString& text)
{
    QString pattern = QStringLiteral("^");
    for (const QChar character : text) {
        if (QStringLiteral(".[]{}()\\*+?^$|").contains(character))
            pattern += QLatin1Char('\\');
        pattern += character;
    }
    return pattern;
}

/// A document as the user's devices see it in their labels.
struct Label
{
    QString uuid;
    QString fileId;
    int type = 0;
    QString name;
};

/// A device of the test's user that watches the others as the panel of a shell would: it follows their labels and
/// asks them how their documents stand.
class Watcher
{
public:
    explicit Watcher(const QString& cloud)
        : device(cloud, "watcher", kUser)
    {
    }

    [[nodiscard]] bool follow()
    {
        return device.waitForConnection() && device.sendLabelMessage({}, {{"cmd", "get_labels"}}) == 0;
    }

    /// The id of the device named `name`, once the cloud lists it online.
    QString deviceNamed(const QString& name)
    {
        QString id;
        EXPECT_TRUE(waitUntil([&] {
            const BusReply list = device.request({2, 2}, {{"status", 1}});
            for (const QJsonValue entry : list.body.value("data").toObject().value("devices").toArray()) {
                const QJsonObject identify = entry.toObject().value("identify_info").toObject();
                if (identify.value("device_name").toString() == name)
                    id = identify.value("device_id").toString();
            }
            return !id.isEmpty();
        })) << "no device "
            << name.toStdString();
        return id;
    }

    /// The labels of the device's last push.
    QList<Label> labelsOf(const QString& deviceId) const
    {
        QList<Label> labels;
        for (const QJsonObject& message : device.labelMessages("push_labels")) {
            if (message.value("device_id").toString() != deviceId)
                continue;
            labels.clear();
            const QJsonObject body = objectOf(QByteArray::fromBase64(message.value("data").toString().toLatin1()));
            for (const QJsonValue value : body.value("data").toArray()) {
                const QJsonObject label = value.toObject();
                labels << Label{label.value("uuid").toString(), label.value("fid").toString(),
                                int(label.value("ftype").toDouble()), label.value("fname").toString()};
            }
        }
        return labels;
    }

    /// The device's label of the document named `name`, once it shows one.
    std::optional<Label> waitForLabel(const QString& deviceId, const QString& name) const
    {
        std::optional<Label> found;
        (void)waitUntil([&] {
            for (const Label& label : labelsOf(deviceId))
                if (label.name == name)
                    found = label;
            return found.has_value();
        });
        return found;
    }

    [[nodiscard]] bool waitUntilGone(const QString& deviceId, const QString& uuid) const
    {
        return waitUntil([&] {
            const QList<Label> labels = labelsOf(deviceId);
            return std::none_of(labels.cbegin(), labels.cend(), [&](const Label& label) { return label.uuid == uuid; });
        });
    }

    /// What the device answers about its document: the "data" of its "push_file_status".
    QJsonObject statusOf(const QString& deviceId, const Label& label)
    {
        const int before = device.labelMessages("push_file_status").size();
        const QJsonObject query{
            {"cmd", "get_file_status"},
            {"data", QJsonObject{{"ftype", label.type}, {"fid", label.fileId}, {"uuid", label.uuid}}}};
        EXPECT_EQ(device.sendLabelMessage(deviceId, query), 0);
        if (!waitUntil([&] { return device.labelMessages("push_file_status").size() > before; }))
            return {};
        return objectOf(device.labelMessages("push_file_status").last().value("data").toString().toUtf8())
            .value("data")
            .toObject();
    }

    TestDevice device;
};

/// Stops a shell for the life of the guard, as a device that is busy elsewhere would be, and lets it go on after.
class HeldStill
{
public:
    explicit HeldStill(const QorProcess& shell)
        : m_shell(shell)
    {
        m_shell.sendSignal(SIGSTOP);
    }
    ~HeldStill() { m_shell.sendSignal(SIGCONT); }
    HeldStill(const HeldStill&) = delete;
    HeldStill& operator=(const HeldStill&) = delete;

private:
    const QorProcess& m_shell;
};

struct WithDesktop
{
    WithDesktop() { desktop::start(); }
};

/// Two shells of one user on one cloud, and a watcher, on an X display of the test's own.
class HandOver : private WithDesktop, public WithApplication<QGuiApplication>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(waitUntil([&] { return CloudServiceProcess::answers(cloud); })) << alpha.describe();
        ASSERT_TRUE(watcher.follow());
        alphaId = watcher.deviceNamed("Alpha");
        betaId = watcher.deviceNamed("Beta");
    }

    static QStringList shellArguments(const QString& name, const QString& cloud, const QStringList& files = {})
    {
        return QStringList{"--home", temporaryPath("home-" + name), "--user", kUser, "--device", name, "--cloud", cloud}
               + files;
    }

    /// Asks the shell of `home` to take over the document of `label` from the device `from`, as a start with a
    /// "labelsync" line does.
    void takeOver(const QString& home, const QString& from, const Label& label)
    {
        const QJsonObject request{{"userId", kUser},
                                  {"deviceId", from},
                                  {"uuid", label.uuid},
                                  {"fileId", label.fileId},
                                  {"fileType", QString::number(label.type)},
                                  {"fileName", label.name}};
        const QString line =
            QStringLiteral("labelsync&relay_file&%1&%2")
                .arg(QString::fromLatin1(QJsonDocument(request).toJson(QJsonDocument::Compact).toBase64()),
                     QString::number(++token));
        QorProcess start({"--home", temporaryPath(home), line});
        ASSERT_TRUE(start.waitForExit());
        EXPECT_TRUE(start.exitedWith(0)) << start.describe();
    }

    /// Types `text` at the start of the document in the shell's window titled `title`.
    void typeInto(QorProcess& shell, const QString& title, const QString& text)
    {
        const QString window = desktop::waitForWindow(titleStartingWith(title), shell.pid());
        ASSERT_FALSE(window.isEmpty()) << shell.describe();
        ASSERT_TRUE(desktop::activate(window));
        desktop::press("ctrl+Home");
        desktop::type(text);
    }

    /// The file that the shell of `home` downloaded for the cloud document `fileId`.
    static QByteArray downloaded(const QString& home, const QString& fileId)
    {
        QDirIterator files(temporaryPath(home + "/cache"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains("/clouddocs/" + fileId + "/"))
                return contents(path);
        }
        return "<none>";
    }

    /// Beta takes `label` of Alpha over and ends up with `text`.
    void expectBetaTakesOver(const Label& label, const QByteArray& text)
    {
        takeOver("home-Beta", alphaId, label);
        const auto onBeta = watcher.waitForLabel(betaId, label.name);
        ASSERT_TRUE(onBeta) << beta.describe();
        EXPECT_EQ(downloaded("home-Beta", onBeta->fileId), text);
    }

    /// Waits for the window in which the shell says that a hand-over failed.
    [[nodiscard]] bool saysItFailed(QorProcess& shell)
    {
        return !desktop::waitForWindow("^Could not take over", shell.pid()).isEmpty();
    }

    QString cloud = temporaryPath("cloud");
    QorProcess alpha{shellArguments("Alpha", cloud, {writeDocument(temporaryPath("docs/a&b|%2 報告.txt"), "Hello")})};
    QorProcess beta{shellArguments("Beta", cloud)};
    Watcher watcher{cloud};
    QString alphaId;
    QString betaId;
    int token = 0;
};

TEST_F(HandOver, UnsavedEditsMoveWithTheirPositionAndComeBack)
{
    const QString name = "a&b|%2 報告.txt";
    typeInto(alpha, name, "typed ");
    const auto onAlpha = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(onAlpha) << alpha.describe();
    EXPECT_EQ(onAlpha->type, 1);

    takeOver("home-Beta", alphaId, *onAlpha);
    const auto onBeta = watcher.waitForLabel(betaId, name);
    ASSERT_TRUE(onBeta) << beta.describe();
    EXPECT_EQ(onBeta->type, 2);
    EXPECT_FALSE(onBeta->fileId.isEmpty());
    EXPECT_TRUE(watcher.waitUntilGone(alphaId, onAlpha->uuid)) << alpha.describe();
    EXPECT_EQ(downloaded("home-Beta", onBeta->fileId), "typed Hello");
    EXPECT_EQ(contents(temporaryPath("docs/" + name)), "typed Hello") << "saved on Alpha before it went";
    const QJsonObject status = watcher.statusOf(betaId, *onBeta);
    EXPECT_TRUE(status.value("isEdit").toBool()) << beta.describe();
    EXPECT_EQ(status.value("qorPos").toObject().value("endGcp").toInt(), 6);
    EXPECT_EQ(status.value("status").toInt(), 1) << "open and unchanged on Beta";
    EXPECT_FALSE(desktop::saveScreenshot("hand-over-arrived").isEmpty());
    ASSERT_FALSE(desktop::waitForWindow(titleStartingWith(name), beta.pid()).isEmpty());

    takeOver("home-Alpha", betaId, *onBeta);
    const auto back = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(back) << alpha.describe();
    EXPECT_EQ(back->fileId, onBeta->fileId);
    EXPECT_TRUE(watcher.waitUntilGone(betaId, onBeta->uuid)) << beta.describe();
    EXPECT_EQ(downloaded("home-Alpha", onBeta->fileId), "typed Hello");
}

TEST_F(HandOver, ANeverSavedDocumentArrivesWhole)
{
    const QString window = desktop::waitForWindow(".", alpha.pid());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(desktop::activate(window));
    desktop::press("ctrl+n");
    typeInto(alpha, "Untitled", "fresh & new");
    const auto onAlpha = watcher.waitForLabel(alphaId, "Untitled 1.docx");
    ASSERT_TRUE(onAlpha) << alpha.describe();

    takeOver("home-Beta", alphaId, *onAlpha);
    const auto onBeta = watcher.waitForLabel(betaId, "Untitled 1.docx");
    ASSERT_TRUE(onBeta) << beta.describe();
    EXPECT_EQ(downloaded("home-Beta", onBeta->fileId), "fresh & new");
    EXPECT_TRUE(watcher.waitUntilGone(alphaId, onAlpha->uuid));
}

TEST_F(HandOver, WhenTheUploadFailsTheTextStaysAndALaterHandOverWorks)
{
    const QString name = "a&b|%2 報告.txt";
    typeInto(alpha, name, "kept ");
    const auto onAlpha = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(onAlpha);
    QSettings storage(QDir(cloud).filePath("qor-cloud.ini"), QSettings::IniFormat);
    storage.setValue("storage/totalBytes", 2);
    storage.sync();

    takeOver("home-Beta", alphaId, *onAlpha);
    EXPECT_TRUE(saysItFailed(beta)) << beta.describe();
    EXPECT_FALSE(desktop::saveScreenshot("hand-over-failed").isEmpty());
    EXPECT_TRUE(waitUntil([&] { return contents(temporaryPath("docs/" + name)) == "kept Hello"; }))
        << "the text is in Alpha's file";

    storage.setValue("storage/totalBytes", 1 << 20);
    storage.sync();
    QorProcess reopen({"--home", temporaryPath("home-Alpha"), temporaryPath("docs/" + name)});
    ASSERT_TRUE(reopen.waitForExit());
    const auto again = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(again);
    expectBetaTakesOver(*again, "kept Hello");
}

TEST_F(HandOver, WhenTheSaveFailsTheDocumentStaysOpenWithItsText)
{
    const QString folder = temporaryPath("docs/gone");
    QorProcess opener({"--home", temporaryPath("home-Alpha"), writeDocument(folder + "/note.txt", "base")});
    ASSERT_TRUE(opener.waitForExit());
    typeInto(alpha, "note.txt", "edit ");
    const auto onAlpha = watcher.waitForLabel(alphaId, "note.txt");
    ASSERT_TRUE(onAlpha);
    // Neither the document's own file nor a backup copy can be written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeDocument(temporaryPath("home-Alpha/cache/u1/cachebackup"), "in the way");

    takeOver("home-Beta", alphaId, *onAlpha);
    EXPECT_TRUE(saysItFailed(beta)) << beta.describe();
    const QJsonObject status = watcher.statusOf(alphaId, *onAlpha);
    EXPECT_EQ(status.value("status").toInt(), 6) << "still open on Alpha, with its changes";

    ASSERT_TRUE(QFile::remove(temporaryPath("home-Alpha/cache/u1/cachebackup")));
    expectBetaTakesOver(*onAlpha, "edit base");
}

TEST_F(HandOver, WhenTheServiceDiesMidwayTheTextStaysAndBetaSaysSo)
{
    const QString name = "a&b|%2 報告.txt";
    typeInto(alpha, name, "safe ");
    const auto onAlpha = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(onAlpha);
    qint64 servicePid = 0;
    ASSERT_TRUE(QLockFile(QDir(cloud).filePath("qor-cloud.lock")).getLockInfo(&servicePid, nullptr, nullptr));

    {
        // Midway whatever the machine's load: Beta has begun (its window shows), and Alpha, held still, has not yet
        // answered. The start line only hands the request over; Beta may still be asking the service then.
        const HeldStill held(alpha);
        takeOver("home-Beta", alphaId, *onAlpha);
        ASSERT_FALSE(desktop::waitForWindow("^Taking over", beta.pid()).isEmpty()) << beta.describe();
        ::kill(pid_t(servicePid), SIGKILL);
        EXPECT_TRUE(saysItFailed(beta)) << beta.describe();
    }

    // The shells start the service again; the text is still open on Alpha, or in its file.
    ASSERT_TRUE(watcher.device.waitForConnection(2));
    ASSERT_TRUE(watcher.follow());
    ASSERT_EQ(watcher.deviceNamed("Alpha"), alphaId);
    const QJsonObject status = watcher.statusOf(alphaId, *onAlpha);
    ASSERT_EQ(status.value("status").toInt(), 6) << "still open on Alpha, with its changes; " << alpha.describe();
    // Each shell comes back in its own time; Beta asks the service for its devices before it takes anything over.
    ASSERT_EQ(watcher.deviceNamed("Beta"), betaId);
    expectBetaTakesOver(*onAlpha, "safe Hello");
}

TEST_F(HandOver, AnotherUsersCloseFileDoesNothing)
{
    const QString name = "a&b|%2 報告.txt";
    typeInto(alpha, name, "mine ");
    const auto onAlpha = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(onAlpha);
    TestDevice stranger(cloud, "stranger", "u2");
    ASSERT_TRUE(stranger.waitForConnection());
    const QJsonObject close{{"cmd", "close_file"},
                            {"data", QJsonObject{{"ftype", 1}, {"fid", ""}, {"uuid", onAlpha->uuid}}}};
    stranger.sendLabelMessage(alphaId, close);
    const QJsonObject status = watcher.statusOf(alphaId, *onAlpha);
    EXPECT_EQ(status.value("status").toInt(), 6) << "still open on Alpha, with its changes";
}

} // namespace

namespace {

TEST_F(HandOver, ASignedOutShellAsksForASignInAndThenTakesOver)
{
    QorProcess gamma({"--home", temporaryPath("home-Gamma"), "--signed-out", "--device", "Gamma", "--cloud", cloud});
    ASSERT_FALSE(desktop::waitForWindow(".", gamma.pid()).isEmpty()) << gamma.describe();
    const QString name = "a&b|%2 報告.txt";
    typeInto(alpha, name, "later ");
    const auto onAlpha = watcher.waitForLabel(alphaId, name);
    ASSERT_TRUE(onAlpha);

    takeOver("home-Gamma", alphaId, *onAlpha);
    const QString prompt = desktop::waitForWindow("^Sign In$", gamma.pid());
    ASSERT_FALSE(prompt.isEmpty()) << gamma.describe();
    ASSERT_TRUE(desktop::activate(prompt));
    desktop::type(kUser);
    desktop::press("Return");

    const QString gammaId = watcher.deviceNamed("Gamma");
    const auto onGamma = watcher.waitForLabel(gammaId, name);
    ASSERT_TRUE(onGamma) << gamma.describe();
    EXPECT_EQ(downloaded("home-Gamma", onGamma->fileId), "later Hello");
}

} // namespace
