#include "workarea/log.h"

#include <gtest/gtest.h>

TEST(TextFormat, AValueHoldingAPlaceholderSwallowsNothing)
{
    EXPECT_EQ(formatText("%1, title: %2, count: %3", "open", QString("100%3 %1"), 7),
              "open, title: 100%3 %1, count: 7");
    EXPECT_EQ(formatText("%1 %2 %3", true, LogLevel::Warning, std::string("é")), "1 2 é");
}
