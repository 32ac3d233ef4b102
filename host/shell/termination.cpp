/*
 * Carries signals out of the handler and into the event loop through a socket pair. The handler
 * writes the signal number as one byte, the notifier wakes the loop, and onReadable() emits one
 * request per byte. The pair is shared by the whole process.
 */
#include "shell/termination.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT};

// [0] is written by the handler, [1] read by the event loop.
int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // The handler may interrupt code that is about to check errno, and write() can change it.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nothing else is safe in a handler. A full pipe already holds enough requests.
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

KQorTermination::KQorTermination(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(pipeEnds[0] == -1);
    // Non-blocking on both ends: the handler must not hang on a full buffer, and the read loop
    // must stop once the buffer is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        qWarning("SIGTERM ends the shell at once: no socket pair: %s", strerror(errno));
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KQorTermination::onReadable);
    // Last, since the handler needs the open pair.
    setHandler(onSignal);
}

KQorTermination::~KQorTermination()
{
    if (!m_notifier)
        return;
    // Before the descriptors close, so that a late signal does not write to a closed one.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void KQorTermination::onReadable()
{
    unsigned char byte = 0;
    // Several signals may wait behind one wake-up: SIGTERM then SIGINT leaves bytes 15 and 2, and
    // gives two emissions.
    while (::read(pipeEnds[1], &byte, 1) == 1)
        emit requested(byte);
}
