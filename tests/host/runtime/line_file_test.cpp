#include "runtime/line_file.h"

#include "support/wait.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QList<QByteArray> linesOf(const plx::KLineFile& file)
{
    QFile read(file.path());
    if (!read.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = read.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

/// The process and thread numbers of a stamped line.
std::pair<pid_t, pid_t> stampOf(const QByteArray& line)
{
    const QRegularExpressionMatch match = QRegularExpression(R"(^\S+ \[(\d+):(\d+)\] )").match(QString::fromUtf8(line));
    return match.hasMatch() ? std::pair{pid_t(match.captured(1).toInt()), pid_t(match.captured(2).toInt())}
                            : std::pair{pid_t(-1), pid_t(-1)};
}

} // namespace

TEST(LineFile, ABurstFromTwoThreadsReachesTheFileInOrderWithoutAFlushEachLineStampedByItsThread)
{
    plx::KLineFile& file = plx::KLineFile::underHome("logs/burst.log");
    constexpr int kLines = 500;
    pid_t otherThread = 0;
    std::thread other([&] {
        otherThread = gettid();
        for (int index = 0; index < kLines; ++index)
            file.appendStamped(QString("other %1").arg(index));
    });
    for (int index = 0; index < kLines; ++index)
        file.appendStamped(QString("main %1").arg(index));
    other.join();

    ASSERT_TRUE(waitUntil([&] { return linesOf(file).size() == 2 * kLines; })) << linesOf(file).size();
    QMap<QByteArray, int> next;
    for (const QByteArray& line : linesOf(file)) {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray who = words.value(words.size() - 2);
        EXPECT_EQ(words.last().toInt(), next[who]++) << line.toStdString();
        EXPECT_EQ(stampOf(line), std::pair(getpid(), who == "main" ? gettid() : otherThread)) << line.toStdString();
    }
    EXPECT_EQ(next.value("main"), kLines);
    EXPECT_EQ(next.value("other"), kLines);
}

TEST(LineFile, AForkedChildStampsItsOwnProcess)
{
    plx::KLineFile& file = plx::KLineFile::underHome("logs/fork.log");
    file.appendStamped("parent");
    file.flush();

    const pid_t child = fork();
    if (child == 0) {
        file.appendStamped("child");
        file.flush();
        _exit(EXIT_SUCCESS);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const QList<QByteArray> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(stampOf(lines[0]), std::pair(getpid(), gettid()));
    EXPECT_TRUE(lines[1].endsWith("child"));
    EXPECT_EQ(stampOf(lines[1]), std::pair(child, child));
}
