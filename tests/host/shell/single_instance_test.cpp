/*
 * Exercises the rule that one holder at a time owns a home and that a later start passes its files
 * to it. An instance first claims the home; the winner then listens on a local socket, and the
 * loser hands over. Several instances in one process, a second thread and a forked child play the
 * parts of separate starts.
 */
#include "host/uikit/with_application.h"
#include "shell/single_instance.h"
#include "support/temporary_home.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString makeHome(const QString& name = QStringLiteral("qor-home"))
{
    QString home = temporaryPath(name);
    QDir().mkpath(home);
    return home;
}

class SingleInstanceTest : public WithApplication<QCoreApplication>
{
protected:
    QString home = makeHome();
};

TEST_F(SingleInstanceTest, OneProcessHoldsAHomeUntilItLetsGo)
{
    auto first = std::make_unique<KQorSingleInstance>(home);
    KQorSingleInstance second(home);
    ASSERT_TRUE(first->claim());
    // The holder may claim again, yet another object in the same process is turned away. The claim
    // thus belongs to the instance, not to the process.
    EXPECT_TRUE(first->claim());
    EXPECT_FALSE(second.claim());

    KQorSingleInstance elsewhere(makeHome(QStringLiteral("other-home")));
    EXPECT_TRUE(elsewhere.claim());

    first.reset();
    EXPECT_TRUE(second.claim());
}

TEST_F(SingleInstanceTest, LaterStartHandsItsFilesToTheFirst)
{
    KQorSingleInstance first(home);
    ASSERT_TRUE(first.claim());
    QString error;
    ASSERT_TRUE(first.listen(&error)) << error.toStdString();
    const QFile::Permissions othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(KQorSingleInstance::socketPath(home)) & othersMay) << "only its user may knock";
    QSignalSpy received(&first, &KQorSingleInstance::commandLineReceived);

    // The second name has an umlaut, quotes, blanks, an ampersand and "%1", to catch a transfer
    // that loses the encoding, splits the text or uses it as a format.
    const QStringList files = {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/ärger & \"co\"%1.docx")};
    bool handedOver = false;
    QString handOverError;
    // The later start needs a thread of its own, as the first instance receives through the event
    // loop of this one. Both results are read after the thread has finished, so they need no lock.
    std::unique_ptr<QThread> later(QThread::create([&] {
        KQorSingleInstance instance(home);
        if (!instance.claim())
            handedOver = instance.handOver(files, &handOverError, {}, "labelsync&relay_file&e30=&t1");
    }));
    later->start();

    ASSERT_TRUE(received.wait());
    EXPECT_EQ(received.front().front().toStringList(), files);
    EXPECT_EQ(received.front().at(2).toString(), "labelsync&relay_file&e30=&t1");
    ASSERT_TRUE(waitUntil([&] { return later->isFinished(); }));
    EXPECT_TRUE(handedOver) << handOverError.toStdString();
}

TEST_F(SingleInstanceTest, HomeOfAProcessThatDiedIsTakenOver)
{
    // The child leaves through _exit() while its instance still exists. No destructor runs, and
    // the lock file stays behind as after a crash.
    const pid_t child = fork();
    if (child == 0) {
        KQorSingleInstance instance(home);
        _exit(instance.claim() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), EXIT_SUCCESS);
    ASSERT_TRUE(QFile::exists(QDir(home).filePath("qor.lock")));
    // A plain file takes the place of the socket that a dead process leaves; listen() must get
    // past it instead of failing because the path is taken.
    QFile staleSocket(KQorSingleInstance::socketPath(home));
    ASSERT_TRUE(staleSocket.open(QIODevice::WriteOnly));
    staleSocket.close();

    KQorSingleInstance instance(home);
    ASSERT_TRUE(instance.claim());
    QString error;
    EXPECT_TRUE(instance.listen(&error)) << error.toStdString();
}

TEST_F(SingleInstanceTest, SocketOfADeepHomeLiesInTheRuntimeFolder)
{
    const QString shallow = home;
    // The two names differ by a single letter at the end, so a socket path made from a shortened
    // name would be the same for both. The inequality below rules that out.
    const QString deep = makeHome(QString(120, QLatin1Char('d')));
    const QString deeper = makeHome(QString(121, QLatin1Char('d')));

    EXPECT_EQ(KQorSingleInstance::socketPath(shallow), QDir(shallow).filePath("qor.socket"));
    for (const QString& folder : {deep, deeper}) {
        const QString path = KQorSingleInstance::socketPath(folder);
        EXPECT_FALSE(path.startsWith(folder));
        // Linux has room for 108 bytes in the address of a local socket. The limit counts bytes
        // and not characters, hence the encoded name.
        EXPECT_LT(QFile::encodeName(path).size(), 100);
    }
    EXPECT_NE(KQorSingleInstance::socketPath(deep), KQorSingleInstance::socketPath(deeper));

    KQorSingleInstance instance(deep);
    ASSERT_TRUE(instance.claim());
    QString error;
    EXPECT_TRUE(instance.listen(&error)) << error.toStdString();
}

} // namespace
