#include "workarea/log.h"

#include "platform/decorated_name.h"
#include "support/recorded_lines.h"

#include <gtest/gtest.h>

TEST(TextFormat, AValueHoldingAPlaceholderSwallowsNothing)
{
    EXPECT_EQ(formatText("%1, title: %2, count: %3", "open", QString("100%3 %1"), 7),
              "open, title: 100%3 %1, count: 7");
    EXPECT_EQ(formatText("%1 %2 %3", true, LogLevel::Warning, std::string("é")), "1 2 é");
}

TEST(Log, EachLevelReachesItsWriterUnderThePanelTagAndOthersWriteNothing)
{
    workAreaLog(LogLevel::Info, "level-test info");
    workAreaLog(LogLevel::Error, "level-test error");
    workAreaLog(LogLevel::Warning, "level-test warning");
    workAreaLog(static_cast<LogLevel>(3), "level-test three");
    workAreaLog(static_cast<LogLevel>(-1), "level-test minus one");

    const QStringList lines = logLinesWith("level-test");
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith("I crossterminalpanel: level-test info"));
    EXPECT_TRUE(lines[1].endsWith("E crossterminalpanel: level-test error"));
    EXPECT_TRUE(lines[2].endsWith("W crossterminalpanel: level-test warning"));
}

TEST(Log, AnEmptyTextIsStillALine)
{
    workAreaLog(LogLevel::Warning, {}, kFrameLog);
    EXPECT_EQ(logLinesWith("W kvelkarion:").size(), 1);
}

namespace {

void logFromHere(const QString& title)
{
    logInfo("%1 : title = %2, items = %3", KVELKA_DECORATED_NAME, title, 2);
}

} // namespace

TEST(Log, NamesTheFunctionThatLogsAndFillsTheFormatOnce)
{
    logFromHere("budget %3 %1");
    const QStringList lines = logLinesWith("title = budget");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("logFromHere(const QString&) : title = budget %3 %1, items = 2"))
        << lines[0].toStdString();
}
