/*
 * Checks the process-wide log, which takes wide text from any thread and writes it as UTF-8 lines
 * to a file under the home directory. Writing is deferred, so a test flushes, waits or lets a
 * process exit before it reads the file back. Together the tests require whole lines, order within
 * a thread, escaped line breaks and nothing lost at exit.
 */
#include "uikit/logger.h"

#include "runtime/dirs.h"
#include "support/wait.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QByteArray logText(const QString& home = plx::dirs::dedivoHome())
{
    QFile file(home + "/logs/qor.log");
    // A file that cannot be opened reads as empty, so polling may begin before the log exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Logger, ManyThreadsLoseNoLineAndTearNone)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    const std::wstring padding(200, L'x');
    std::vector<std::thread> writers;
    writers.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value because the loop goes on changing its variable
        // while the writers run.
        writers.emplace_back([&, thread] {
            for (int line = 0; line < kLines; ++line) {
                std::wstring text = L"writer " + std::to_wstring(thread) + L" line " + std::to_wstring(line);
                text.append(L" ").append(padding);
                if (line % 3 == 0)
                    KxLoggerLite::writeWarning(L"test", text);
                else
                    KxLoggerLite::writeInfo(L"test", text);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // Comes after the joins, so every line has been handed over before the file is read.
    KxLoggerLite::flush();

    const QRegularExpression pattern(R"(^\S+ \[\d+:\d+\] [IW] test: writer (\d) line (\d+) x{200}$)");
    int next[kThreads] = {};
    // Each line ends with a break, so the split yields one empty piece more: 8 times 2000 plus 1
    // is 16001.
    const QList<QByteArray> lines = logText().split('\n');
    ASSERT_EQ(lines.size(), kThreads * kLines + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int index = 0; index + 1 < lines.size(); ++index) {
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(lines[index]));
        ASSERT_TRUE(match.hasMatch()) << lines[index].toStdString();
        const int thread = match.captured(1).toInt();
        // Lines of different threads may mix, so each thread has its own counter of the line
        // expected next.
        EXPECT_EQ(match.captured(2).toInt(), next[thread]++) << "lines of one thread keep their order";
    }
}

TEST(Logger, KeepsEveryCallOnOneLine)
{
    KxLoggerLite::writeError(L"test", L"first\nsecond\r\nthird é");
    KxLoggerLite::flush();

    // Line breaks are written as the visible characters \n and \r, so one call cannot look like
    // several entries.
    EXPECT_TRUE(logText().endsWith("E test: first\\nsecond\\r\\nthird \xc3\xa9\n"));
}

TEST(Logger, WritesEveryCharacterAsUtf8AndWhatIsNoneAsTheReplacement)
{
    std::wstring text = L"\u00e9 \u6587 \U0001F600 ";
    // Half of a surrogate pair, then a value one past the last code point 0x10FFFF. Each becomes
    // one replacement character, the bytes ef bf bd.
    text += wchar_t(0xd800);
    text += wchar_t(0x110000);
    KxLoggerLite::writeWarning(L"t\u00e9st", text);
    KxLoggerLite::flush();

    EXPECT_TRUE(logText().endsWith("W t\xc3\xa9st: \xc3\xa9 \xe6\x96\x87 \xf0\x9f\x98\x80 \xef\xbf\xbd\xef\xbf\xbd\n"))
        << logText().right(60).toStdString();
}

TEST(Logger, ReachesTheDiskSoonWithoutAFlush)
{
    KxLoggerLite::writeInfo(L"test", L"soon");

    EXPECT_TRUE(waitUntil([] { return logText().endsWith("I test: soon\n"); }));
}

TEST(Logger, WritesWhatIsPendingWhenTheProcessExits)
{
    // Outside the temporary home, which the exiting child removes.
    const QTemporaryDir home;
    // The statement runs in a child process, so the changed home does not reach this one. There is
    // no flush before the exit: the logger itself has to write the pending lines.
    EXPECT_EXIT(
        {
            plx::dirs::setDedivoHome(home.path());
            for (int line = 0; line < 100; ++line)
                KxLoggerLite::writeInfo(L"test", L"before exit " + std::to_wstring(line));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");

    const QByteArray text = logText(home.path());
    EXPECT_EQ(text.count('\n'), 100);
    EXPECT_TRUE(text.endsWith("I test: before exit 99\n"));
}
