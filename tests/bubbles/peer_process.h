#pragma once

#include <QProcess>
#include <QString>

/// A second process of the same device: this test program again, running one peer test (a test of a suite named
/// "...Peer", which only such a start runs) in the home and runtime folder of this one. The peer tells what it did by
/// lines on its standard output.
class PeerProcess
{
public:
    /// Starts the peer test `suite.name`.
    explicit PeerProcess(const QString& test);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// Waits until the peer has written the line `line`; false when it has not within the wait limit.
    [[nodiscard]] bool waitForLine(const QString& line);
    /// Waits until the peer has ended; false when it still runs after the wait limit.
    [[nodiscard]] bool waitForExit();
    bool exitedCleanly() const;
    /// Lets the peer go on from `waitForParent`.
    void tellPeer(const QString& word);
    std::string describe() const;

private:
    QProcess m_process;
    QByteArray m_output;
};

/// In a peer test: whether this process is the peer `test`; it then takes the home and runtime folder of the
/// process that started it. Call it first, and assert that it answers true.
bool enterPeer(const QString& test);
/// In a peer test: one line for the process that started it.
void tellParent(const QString& line);
/// In a peer test: waits until the parent has said `word` with `tellPeer`.
[[nodiscard]] bool waitForParent(const QString& word);
