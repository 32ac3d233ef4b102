#include "runtime/detached_process.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Less the umask, as for every file that the suite writes.
constexpr mode_t kNewFileMode = 0666;
constexpr int kAppendFlags = O_WRONLY | O_CREAT | O_APPEND;

/// A list of texts as the new process receives it: encoded, and a null-terminated array of pointers into them. Both
/// are built before the process exists, since it may allocate nothing.
class KEncodedList
{
public:
    explicit KEncodedList(const QStringList& items, const QByteArray& first = {})
    {
        if (!first.isNull())
            m_items.push_back(first);
        for (const QString& item : items)
            m_items.push_back(QFile::encodeName(item));
        for (QByteArray& item : m_items)
            m_pointers.push_back(item.data());
        m_pointers.push_back(nullptr);
    }
    char* const* data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_items;
    std::vector<char*> m_pointers;
};

/// The file to run: a name without a folder is looked up in PATH, and left as it is when PATH lacks it, so that it
/// names a file of the working folder.
QByteArray executablePath(const QString& program)
{
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return QFile::encodeName(found);
    }
    return QFile::encodeName(program);
}

/// The channels and the folder, in this order: files named relative to this process's folder are opened before the
/// new process changes to its own.
int addFileActions(posix_spawn_file_actions_t* actions, const plx::process::KDetachedProgram& detached)
{
    struct Channel
    {
        int number;
        const QString& file;
        int flags;
    };
    for (const Channel& channel : {Channel{STDIN_FILENO, detached.inputFile, O_RDONLY},
                                   Channel{STDOUT_FILENO, detached.outputFile, kAppendFlags},
                                   Channel{STDERR_FILENO, detached.errorFile, kAppendFlags}}) {
        if (channel.file.isEmpty())
            continue;
        const QByteArray path = QFile::encodeName(channel.file);
        // The path is copied into the actions.
        if (const int result = posix_spawn_file_actions_addopen(actions, channel.number, path.constData(),
                                                                channel.flags, kNewFileMode))
            return result;
    }
    if (detached.workingDirectory.isEmpty())
        return 0;
    return posix_spawn_file_actions_addchdir_np(actions, QFile::encodeName(detached.workingDirectory).constData());
}

/// A session of its own, so that the program keeps running when this process or its terminal goes; no signal of the
/// starting thread stays blocked in it.
int setAttributes(posix_spawnattr_t* attributes)
{
    sigset_t none;
    sigemptyset(&none);
    if (const int result = posix_spawnattr_setsigmask(attributes, &none))
        return result;
    return posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
}

/// Waits for the program's end on a thread of its own, so that its exit is collected whenever it comes.
void collectExit(pid_t child)
{
    try {
        std::thread([child] {
            while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // The program runs all the same; its exit stays a zombie until this process ends.
    }
}

bool fail(int result, const QString& program, QString* error)
{
    if (error)
        *error = QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(result)));
    return false;
}

} // namespace

bool plx::process::startDetached(const KDetachedProgram& detached, qint64* pid, QString* error)
{
    const QByteArray path = executablePath(detached.program);
    KEncodedList arguments(detached.arguments, path);
    std::optional<KEncodedList> environment;
    if (detached.environment)
        environment.emplace(*detached.environment);

    posix_spawn_file_actions_t actions;
    if (const int result = posix_spawn_file_actions_init(&actions))
        return fail(result, detached.program, error);
    const auto destroyActions = qScopeGuard([&actions] { posix_spawn_file_actions_destroy(&actions); });
    posix_spawnattr_t attributes;
    if (const int result = posix_spawnattr_init(&attributes))
        return fail(result, detached.program, error);
    const auto destroyAttributes = qScopeGuard([&attributes] { posix_spawnattr_destroy(&attributes); });
    if (const int result = addFileActions(&actions, detached))
        return fail(result, detached.program, error);
    if (const int result = setAttributes(&attributes))
        return fail(result, detached.program, error);

    // The new process shares this one's memory until it runs the program, and runs no fork handler: nothing that
    // another thread holds locked can stop it.
    pid_t child = 0;
    if (const int result = posix_spawn(&child, path.constData(), &actions, &attributes, arguments.data(),
                                       environment ? environment->data() : environ))
        return fail(result, detached.program, error);
    collectExit(child);
    if (pid)
        *pid = child;
    return true;
}
