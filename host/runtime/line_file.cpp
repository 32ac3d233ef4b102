#include "runtime/line_file.h"

#include "runtime/dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// A log that outgrows this is moved aside once when it is opened, so that it cannot fill the disk over the months.
constexpr qint64 kRotateSize = qint64{16} * 1024 * 1024;

std::mutex registryMutex;
// Set once exit has begun: no file starts a flusher after that.
bool exiting = false;

std::map<QString, plx::KLineFile*>& registry()
{
    // Never destroyed: the exit handler and late lines still need it.
    static auto* files = new std::map<QString, plx::KLineFile*>;
    return *files;
}

/// Counts forks, so that a child asks the system again for the numbers of its process and threads.
std::atomic<int> forkGeneration{0};

/// The process and the calling thread, as the system numbers them; asked once per thread, since every line carries
/// them.
std::pair<pid_t, pid_t> processAndThread()
{
    static const bool counted = [] {
        pthread_atfork(nullptr, nullptr, [] { forkGeneration.fetch_add(1, std::memory_order_relaxed); });
        return true;
    }();
    Q_UNUSED(counted)
    thread_local int generation = -1;
    thread_local std::pair<pid_t, pid_t> ids;
    if (const int now = forkGeneration.load(std::memory_order_relaxed); now != generation) {
        generation = now;
        ids = {getpid(), gettid()};
    }
    return ids;
}

pid_t owningProcess()
{
    static const pid_t owner = getpid();
    return owner;
}

} // namespace

namespace plx {

// Qt's local-time conversion is not safe to start from several threads at once, and any thread may log, so this goes
// through the C library's reentrant calls.
QByteArray localTimeStamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return QByteArray(text, int(length)) + '.'
           + QByteArray::number(qint64(now.tv_nsec / 1000000)).rightJustified(3, '0');
}

class KLineFile::Private
{
public:
    /// Without a flusher every line is written at once.
    Private(const QString& path, bool withFlusher)
        : file(path)
        , writesDirectly(!withFlusher)
    {
        if (withFlusher)
            flusher = std::thread([this] { run(); });
    }

    void append(QByteArray line)
    {
        if (line.contains('\n') || line.contains('\r'))
            line.replace('\n', "\\n").replace('\r', "\\r");
        line.append('\n');
        bool direct = false;
        bool first = false;
        {
            const std::lock_guard lock(bufferMutex);
            first = buffer.isEmpty();
            buffer += line;
            direct = writesDirectly;
        }
        // The flusher waits for the first line of a batch; waking it for each later one would cost a switch of
        // threads per line while it gathers them.
        if (direct)
            writeOut();
        else if (first)
            wake.notify_one();
    }

    /// Takes the buffer and writes it. The file lock is taken first, so that batches reach the disk in order.
    void writeOut()
    {
        const std::lock_guard fileLock(fileMutex);
        QByteArray batch;
        {
            const std::lock_guard lock(bufferMutex);
            batch.swap(buffer);
        }
        if (batch.isEmpty())
            return;
        const char* failure = !ensureOpen()                       ? "cannot open"
                              : file.write(batch) != batch.size() ? "cannot write"
                                                                  : nullptr;
        if (!failure) {
            reported = false;
            return;
        }
        // On a full disk or a read-only home the lines still reach somebody.
        reportOnce(failure);
        std::fwrite(batch.constData(), 1, size_t(batch.size()), stderr);
        std::fflush(stderr);
    }

    /// Ends the flusher and writes every later line at once.
    void stop()
    {
        {
            const std::lock_guard lock(bufferMutex);
            if (writesDirectly)
                return;
            writesDirectly = true;
        }
        wake.notify_one();
        if (flusher.joinable())
            flusher.join();
        writeOut();
    }

    QFile file;

private:
    void run()
    {
        std::unique_lock lock(bufferMutex);
        while (!writesDirectly) {
            wake.wait(lock, [this] { return writesDirectly || !buffer.isEmpty(); });
            // Gathers what the next moments bring into one write.
            wake.wait_for(lock, std::chrono::milliseconds(kFlushDelayMs), [this] { return writesDirectly; });
            lock.unlock();
            writeOut();
            lock.lock();
        }
    }

    bool ensureOpen()
    {
        if (file.isOpen())
            return true;
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (file.size() > kRotateSize) {
            QFile::remove(file.fileName() + ".old");
            QFile::rename(file.fileName(), file.fileName() + ".old");
        }
        return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }

    void reportOnce(const char* what)
    {
        if (reported)
            return;
        reported = true;
        std::fprintf(stderr, "%s %s: %s; its lines follow here until it can be written again\n", what,
                     qPrintable(file.fileName()), qPrintable(file.errorString()));
    }

    std::mutex fileMutex;
    std::mutex bufferMutex;
    std::condition_variable wake;
    QByteArray buffer;
    bool writesDirectly = false;
    bool reported = false;
    std::thread flusher;
};

void KLineFile::stopAll()
{
    // A child forked from this process has no flusher threads to end, and a lock may have been taken for good.
    if (getpid() != owningProcess())
        return;
    const std::lock_guard lock(registryMutex);
    exiting = true;
    for (const auto& [path, file] : registry())
        file->d->stop();
}

KLineFile& KLineFile::underHome(const QString& relativePath)
{
    static std::once_flag exitHandler;
    std::call_once(exitHandler, [] {
        owningProcess();
        std::atexit(stopAll);
    });
    const QString path = QDir(dirs::dedivoHome()).filePath(relativePath);
    const std::lock_guard lock(registryMutex);
    KLineFile*& file = registry()[path];
    if (!file)
        file = new KLineFile(path, /*withFlusher=*/!exiting); // Kept to the end, so that late lines find it.
    return *file;
}

KLineFile::KLineFile(const QString& path, bool withFlusher)
    : d(std::make_unique<Private>(path, withFlusher))
{
}

KLineFile::~KLineFile()
{
    d->stop();
}

void KLineFile::append(const QByteArray& line)
{
    d->append(line);
}

void KLineFile::appendStamped(const QString& text)
{
    appendStampedUtf8(text.toUtf8());
}

void KLineFile::appendStampedUtf8(const QByteArray& text)
{
    QByteArray line = localTimeStamp();
    const auto [process, thread] = processAndThread();
    line += " [" + QByteArray::number(process) + ':' + QByteArray::number(thread) + "] ";
    line += text;
    d->append(std::move(line));
}

void KLineFile::flush()
{
    d->writeOut();
}

QString KLineFile::path() const
{
    return d->file.fileName();
}

} // namespace plx
