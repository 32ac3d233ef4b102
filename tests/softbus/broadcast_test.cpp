/*
 * Runs getBroadcastParams over a table of broadcast texts and compares the action name and the
 * parameter map it fills for each row. Every row starts from a fresh BroadcastParams, so nothing
 * carries over from the row before.
 */
#include "softbus/business/broadcast.h"

#include <gtest/gtest.h>

using SoftBus::Business::BroadcastParams;
using SoftBus::Business::getBroadcastParams;

TEST(Broadcast, SplitsItemsAtTheirOnlyEqualsUnlessForced)
{
    struct Case
    {
        const char* text;
        const char* action;
        QMap<QString, QString> params;
    };
    // An item with two equals signs, such as k=a=b, is dropped unless force=true stands somewhere
    // in the text, even behind it; then it splits at the first sign into k and a=b. One force item
    // is used up, so a second one lands in the map.
    const Case cases[] = {
        {"act=broadcast&SoftBusEvent=abc", "broadcast", {{"SoftBusEvent", "abc"}}},
        {"act=broadcast&k=a=b", "broadcast", {}},
        {"act=broadcast&force=true&k=a=b", "broadcast", {{"k", "a=b"}}},
        {"k=YQ==&act=broadcast&force=true", "broadcast", {{"k", "YQ=="}}},
        {"force=true&force=true&k=v", "", {{"force", "true"}, {"k", "v"}}},
        {"", "", {}},
        {"&&", "", {}},
        {"act=a&act=b", "b", {}},
        {"ACT=broadcast", "", {{"ACT", "broadcast"}}},
        {"=x&k=", "", {{"", "x"}, {"k", ""}}},
        {"force=true&=x&k=", "", {{"k", ""}}},
        {"act=broadcast&k=%41+b &k=second", "broadcast", {{"k", "second"}}},
        {"act=broadcast&k=%41+b ", "broadcast", {{"k", "%41+b "}}},
        {"act=broadcast&Force=true&k=a=b", "broadcast", {{"Force", "true"}}},
    };
    for (const Case& c : cases) {
        BroadcastParams parsed;
        getBroadcastParams(c.text, parsed);
        EXPECT_EQ(parsed.actionName, c.action) << c.text;
        EXPECT_EQ(parsed.params, c.params) << c.text;
    }
}
