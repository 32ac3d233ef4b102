#include "crossterminaljsapipanel/reopen.h"

#include "frame/work_area_records.h"
#include "workarea/record_keys.h"

#include <gtest/gtest.h>

TEST(ReopenedAddress, LosesTheQuotesAroundItOnly)
{
    const std::pair<QVariant, QString> cases[] = {
        {QString("\"https://example.org/a\""), "https://example.org/a"},
        {QString("\"x\""), "x"},
        {QString("\"\""), "\"\""},
        {QString("\"open"), "\"open"},
        {QString("https://example.org/\"b\""), "https://example.org/\"b\""},
        {QVariant(), ""},
    };
    for (const auto& [stored, reopened] : cases) {
        KVelkaWorkAreaRecoverItem record;
        if (stored.isValid())
            record.extendMap.insert(RecordKey::kUrl, stored);
        KPanelReopen::unquoteUrl(record);
        EXPECT_EQ(record.extendMap.value(RecordKey::kUrl).toString(), reopened) << stored.toString().toStdString();
        EXPECT_TRUE(record.extendMap.contains(RecordKey::kUrl));
    }
}
