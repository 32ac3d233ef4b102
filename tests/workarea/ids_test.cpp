#include "workarea/work_area_helper.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace KVelkaWorkAreaHelper;

TEST(Ids, AreTheTimeInSecondsFollowedByAProcessCounter)
{
    const QString before = QString::number(QDateTime::currentSecsSinceEpoch());
    const QString first = newResidualId();
    const QString second = newResidualId();
    const QString after = QString::number(QDateTime::currentSecsSinceEpoch());

    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(before) || first.startsWith(after)) << first.toStdString();
    EXPECT_TRUE(isValidResidualCfgId(first));
    // Within one second the counter alone tells the two apart, and the second ends one higher.
    if (first.left(before.size()) == second.left(before.size())) {
        EXPECT_EQ(second.mid(before.size()).toUInt(), first.mid(before.size()).toUInt() + 1);
    }
}

TEST(Ids, OnlyResidualOrDigitsMayNameAResidualRecord)
{
    for (const char* id : {"", "residual", "Residual", "17000000001", "0"})
        EXPECT_TRUE(isValidResidualCfgId(id)) << id;
    for (const char* id : {"../workarea", "12a", "1 2", "-1", "+1", "residual/1", "/tmp/x", "default", "١٢٣",
                           "123456789012345678901234567890"})
        EXPECT_FALSE(isValidResidualCfgId(QString::fromUtf8(id))) << id;
    EXPECT_FALSE(isDecimalId(""));
    EXPECT_FALSE(isDecimalId("residual"));
}

TEST(Ids, BooleansAreStoredAsOneAndZero)
{
    EXPECT_EQ(boolToString(true), "1");
    EXPECT_EQ(boolToString(false), "0");
    EXPECT_TRUE(stringToBool("1"));
    for (const char* text : {"", "0", "true", " 1", "1 ", "01"})
        EXPECT_FALSE(stringToBool(text)) << text;
}
