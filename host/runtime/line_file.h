#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace plx {

/// The local time with milliseconds, as "2026-12-29T04:52:57.123"; any thread may ask.
QByteArray localTimeStamp();

/// An append-only file of lines that any thread may add to without waiting for the disk. Lines are buffered and
/// written whole, in the order they were added, within `kFlushDelay`, on `flush` and at process exit; after exit has
/// begun each line is written at once. Several processes may share one file.
class KLineFile
{
public:
    static constexpr int kFlushDelayMs = 50;

    /// The file at `relativePath` under the home, made on first use and kept until the process ends.
    static KLineFile& underHome(const QString& relativePath);

    /// Adds one line; a line break inside `line` is written as "\n".
    void append(const QByteArray& line);
    /// Adds one line that begins with the local time, the process and the thread.
    void appendStamped(const QString& text);
    /// The same for text that is UTF-8 already.
    void appendStampedUtf8(const QByteArray& text);
    /// Writes every line added so far before returning.
    void flush();
    QString path() const;

    ~KLineFile();
    KLineFile(const KLineFile&) = delete;
    KLineFile& operator=(const KLineFile&) = delete;

private:
    KLineFile(const QString& path, bool withFlusher);
    static void stopAll();
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace plx
