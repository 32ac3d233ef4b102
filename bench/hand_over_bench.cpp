// Taking a 10 MB document over from another device: from the request to the document open in its tab here. The
// other device is a shell of its own on the same cloud service; it uploads the document as it stands, and this
// frame downloads it. The upload is followed by a poll every 500 ms, which sets the floor. As for any file, the
// editor lays the text out when the tab first shows, right after; that is not counted here.

#include "running_frame.h"

#include "cloud/wire/cloud_client.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_files_mgr.h"
#include "frame/main_window.h"
#include "frame/qor_page.h"
#include "frame/qor_sub_page.h"
#include "host/cloud/cloud_fixture.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "uikit/account_sdk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The frame here, the giving shell and the watcher all run as this one user.
constexpr auto kUser = "u1";
// 10,485,760 bytes. The finished download is compared with this figure, so the written file must
// match it to the byte.
constexpr qint64 kDocumentSize = qint64{10} * 1024 * 1024;

// Looked up beside the benchmark's own executable, so neither PATH nor the working directory
// decides which build is started.
QString program(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

/// A text file of `kDocumentSize` bytes, in lines.
QString bigDocument()
{
    QString path = temporaryPath("hand-over/big.txt");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    // A line is 80 bytes with its newline, and 10,485,760 / 80 is exactly 131,072 lines. A length
    // that does not divide the size would overshoot it, and the size check in handOver would then
    // fail.
    const QByteArray line = QByteArray(79, 'x') + '\n';
    for (qint64 written = 0; written < kDocumentSize; written += line.size())
        file.write(line);
    return path;
}

/// The cloud service, the giving shell with the document, and a watcher that learns the document's label.
struct HandOverStage
{
    // The order matters: the service must be up before the frame, the giver and the watcher
    // connect to it, and the watcher must be connected before it can ask for labels or devices. A
    // step that fails ends the whole run through qFatal, since nothing can be measured without it.
    HandOverStage()
        : cloud(temporaryPath("hand-over/cloud"))
        , document(bigDocument())
    {
        KVelkaApplication& frame = runningFrame();
        service = std::make_unique<CloudServiceProcess>(cloud);
        if (!service->start())
            qFatal("The cloud service did not start");
        frame.getAccountSDK()->signIn(kUser);
        frame.cloudSvrProxy()->connectToService(cloud);
        giver.setProgram(program("qor"));
        // setProcessEnvironment replaces the whole environment of the child, so the copy starts
        // from the current one and only the platform is changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        giver.setProcessEnvironment(environment);
        giver.setArguments({"--home", giverHome, "--user", kUser, "--device", "Giver", "--cloud", cloud});
        giver.start();
        watcher = std::make_unique<TestDevice>(cloud, "bench-watcher", kUser);
        if (!giver.waitForStarted() || !watcher->waitForConnection()
            || watcher->sendLabelMessage({}, {{"cmd", "get_labels"}}) != 0)
            qFatal("The giving shell did not start");
        // A started process has not necessarily reached the service yet, so this polls until the
        // device list names the giver.
        if (!waitUntil([&] { return !giverId().isEmpty(); }))
            qFatal("The giving shell did not join");
    }

    // Runs before the members are destroyed, so the giver ends while its cloud service still
    // exists.
    ~HandOverStage()
    {
        giver.terminate();
        giver.waitForFinished();
    }

    // Finds the giver in the service's device list by the name it was started with. An empty
    // answer means that it is not listed, which the constructor's wait relies on.
    QString giverId()
    {
        const BusReply list = watcher->request({2, 2}, {{"status", 1}});
        for (const QJsonValue entry : list.body.value("data").toObject().value("devices").toArray()) {
            const QJsonObject identify = entry.toObject().value("identify_info").toObject();
            if (identify.value("device_name").toString() == "Giver")
                return identify.value("device_id").toString();
        }
        return {};
    }

    /// Opens the document on the giver again and answers the uuid of its new label.
    QString openOnGiver()
    {
        // The same document is opened in every round, so its name cannot tell the new label from
        // older ones. The uuids known beforehand can: with {a} before and {a, b} after, b is the
        // answer. giverDevice must be set by then, as giverLabels filters by it.
        const QStringList known = giverLabels();
        QProcess hand;
        // A second, short-lived process with the giver's home passes the document on. Its exit
        // does not show that the giver has opened it, hence the wait for a new label below.
        hand.start(program("qor"), {"--home", giverHome, document});
        if (!hand.waitForFinished(30000))
            qFatal("The document could not be handed to the giving shell");
        QString uuid;
        if (!waitUntil([&] {
                for (const QString& label : giverLabels())
                    if (!known.contains(label))
                        uuid = label;
                return !uuid.isEmpty();
            }))
            qFatal("The giving shell did not open the document");
        return uuid;
    }

    // Walks through the label pushes that the watcher has received and keeps the last list from
    // the giver. The labels sit in an inner JSON object that travels as base64 in the outer
    // message's "data".
    QStringList giverLabels() const
    {
        QStringList uuids;
        for (const QJsonObject& message : watcher->labelMessages("push_labels")) {
            if (message.value("device_id").toString() != giverDevice)
                continue;
            // Each push replaces the list before it: after pushes of {a} and then {a, b} the
            // result is {a, b}, without a twice.
            uuids.clear();
            const QJsonObject body =
                QJsonDocument::fromJson(QByteArray::fromBase64(message.value("data").toString().toLatin1())).object();
            for (const QJsonValue label : body.value("data").toArray())
                uuids << label.toObject().value("uuid").toString();
        }
        return uuids;
    }

    // Members are built in this order and destroyed in reverse, so the watcher goes before the
    // service it talks to.
    QString cloud;
    QString document;
    QString giverHome = temporaryPath("hand-over/giver");
    std::unique_ptr<CloudServiceProcess> service;
    QProcess giver;
    std::unique_ptr<TestDevice> watcher;
    // Empty until handOver fills it in; giverLabels skips messages from other devices by comparing
    // with it.
    QString giverDevice;
};

void handOver(benchmark::State& state)
{
    // Static, so that the processes are started once even if the library calls this function
    // again.
    static HandOverStage stage;
    stage.giverDevice = stage.giverId();
    KVelkaApplication& frame = runningFrame();
    for (auto _ : state) {
        // Opening the document on the giver happens before the clock starts and is not part of the
        // result.
        const QString uuid = stage.openOnGiver();
        const QVariantMap request{{"appId", "qor-dedivo"}, {"userId", kUser},       {"deviceId", stage.giverDevice},
                                  {"deviceName", "Giver"}, {"uuid", uuid},          {"ftype", "1"},
                                  {"fileid", ""},          {"fileName", "big.txt"}, {"csource", "workarea_relay"}};
        QElapsedTimer clock;
        clock.start();
        if (!frame.cloudFilesMgr()->downloadAndOpen(request, frame.currentMainWindow()))
            return state.SkipWithError("the hand-over did not start");
        // The request has made a page that waits for the document; it is recognised by its
        // relaying state. No events are processed between the request and the spy, so a finish
        // delivered through the event loop is still caught.
        KVelkaQorPage* page = nullptr;
        for (KVelkaPage* candidate : frame.currentMainWindow()->centralArea()->pages())
            if (auto* waiting = qobject_cast<KVelkaQorPage*>(candidate); waiting && waiting->isLabelRelaying())
                page = waiting;
        QSignalSpy finished(page, &KVelkaQorPage::labelRelayFinished);
        // The first argument of the signal tells whether the relay succeeded. It is read only
        // after wait has seen a signal, as the spy would otherwise be empty.
        if (!finished.wait(30000) || !finished.at(0).at(0).toBool())
            return state.SkipWithError("the hand-over failed");
        // The library expects seconds: 750,000,000 ns become 0.75. Taken here, the figure leaves
        // out the check and the close below.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);

        auto* document = qobject_cast<KVelkaQorSubPage*>(page->subPage());
        if (!document || QFileInfo(document->getDocPath()).size() != kDocumentSize)
            return state.SkipWithError("the document arrived incomplete");
        // The tab is closed and the events are drained before the next round opens the same
        // document again.
        document->setForceClose(true);
        document->tryClose();
        drainEvents();
    }
}

} // namespace

// The reported time is the one set by hand in each round, so the work on the giver before the
// clock does not show in it.
BENCHMARK(handOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
