/*
 * Runs one test of this same program in a second process and lets the two take turns. The parent
 * holds a PeerProcess; the peer calls enterPeer() first and then tellParent() and waitForParent().
 * Lines go to the parent over standard output, words go to the peer as files in the home folder
 * they share.
 */
#include "bubbles/peer_process.h"

#include "runtime/dirs.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

constexpr auto kPeerTest = "KVELKA_PEER_TEST";
constexpr auto kPeerHome = "KVELKA_PEER_HOME";
constexpr auto kPeerRuntime = "KVELKA_PEER_RUNTIME";

/// Where the parent leaves a word for its peer: in the home that both share.
QString wordPath(const QString& word)
{
    return plx::dirs::dedivoHome() + QStringLiteral("/peer-") + word;
}

} // namespace

PeerProcess::PeerProcess(const QString& test)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPeerTest, test);
    environment.insert(kPeerHome, plx::dirs::dedivoHome());
    environment.insert(kPeerRuntime, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    m_process.setProcessEnvironment(environment);
    // Standard output is kept for the messages, while the peer's errors appear directly among the
    // parent's.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
}

PeerProcess::~PeerProcess()
{
    // A test that fails early must not leave its peer running.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool PeerProcess::waitForLine(const QString& line)
{
    return waitUntil([&] {
        // Output is collected over all calls, so a line is found even if it came in pieces or
        // before it was asked for. Only a whole line matches.
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split('\n').contains(line);
    });
}

bool PeerProcess::waitForExit()
{
    return waitUntil([&] {
        m_output += m_process.readAllStandardOutput();
        return m_process.state() == QProcess::NotRunning;
    });
}

void PeerProcess::tellPeer(const QString& word)
{
    QFile file(wordPath(word));
    // The empty file is the message; its existence is what counts.
    file.open(QIODevice::WriteOnly);
}

bool PeerProcess::exitedCleanly() const
{
    // After a crash the exit code means nothing, so the exit status is checked as well.
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
           && m_process.exitCode() == 0;
}

std::string PeerProcess::describe() const
{
    return QString::fromUtf8(m_output).toStdString();
}

bool enterPeer(const QString& test)
{
    // In an ordinary run the variable is unset and nothing is changed.
    if (qEnvironmentVariable(kPeerTest) != test)
        return false;
    qputenv("XDG_RUNTIME_DIR", qgetenv(kPeerRuntime));
    plx::dirs::setDedivoHome(qEnvironmentVariable(kPeerHome));
    return true;
}

void tellParent(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered in blocks: without the flush the line would stay here while
    // both processes wait for each other.
    std::fflush(stdout);
}

bool waitForParent(const QString& word)
{
    return waitUntil([&] { return QFile::exists(wordPath(word)); });
}
