#include "workarea/work_area_helper.h"

#include "support/recorded_lines.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace KVelkaWorkAreaHelper;

namespace {

constexpr auto kLinePrefix = "I kvelkarion: KVelkaWorkAreaHelper::checkSettingDataGroupId, ";

QStringList checkLines()
{
    return logLinesWith(kLinePrefix);
}

QString lastCheckLine()
{
    const QStringList lines = checkLines();
    return lines.isEmpty() ? QString() : lines.last().section(kLinePrefix, 1);
}

} // namespace

TEST(GroupIdCheck, AcceptsIdsOfThePastAndTheIndependentGroups)
{
    const QString id = newResidualId();
    EXPECT_TRUE(checkSettingDataGroupId(id));
    EXPECT_EQ(lastCheckLine(), "valid group=" + id);

    const int lines = checkLines().size();
    EXPECT_TRUE(checkSettingDataGroupId("independentdefault"));
    EXPECT_TRUE(checkSettingDataGroupId("IndependentQor"));
    EXPECT_EQ(checkLines().size(), lines) << "an independent group is taken silently";
}

TEST(GroupIdCheck, RefusesWhatCannotBeAnId)
{
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());

    EXPECT_FALSE(checkSettingDataGroupId(""));
    EXPECT_EQ(lastCheckLine(), "error, group is empty");

    EXPECT_FALSE(checkSettingDataGroupId("7"));
    EXPECT_TRUE(lastCheckLine().startsWith("error, group size error, group=7, nowtimeGroupString="));

    EXPECT_FALSE(checkSettingDataGroupId("abcdefghijk"));
    EXPECT_EQ(lastCheckLine(), "error, group not number, group=" + QString("abcdefghijk").left(now.size()));

    const QString future = QString::number(QDateTime::currentSecsSinceEpoch() + 100) + "1";
    EXPECT_FALSE(checkSettingDataGroupId(future));
    EXPECT_TRUE(lastCheckLine().startsWith("error, group time over, group=" + future + ", currentMaxGroup="));
}
