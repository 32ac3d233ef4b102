/*
 * Checks how parseTransferDocInfo() turns JSON text from another device into a record: which
 * fields it insists on, which values it converts and which it refuses.
 */
#include "labelsync/transfer_doc_info.h"

#include <gmock/gmock.h>

namespace {

TEST(TransferDocInfo, ReadsWhatAnotherDeviceSent)
{
    KTransferDocInfo info;
    // Entries of the device list are converted to text, so 2 becomes "2", true becomes "true" and
    // null becomes an empty string. Text where a number belongs is tolerated and leaves the field
    // at 0.
    ASSERT_TRUE(parseTransferDocInfo(info, R"({"cmd": "push_dialog", "type": 2, "fid": "f-1", "fname": "a.docx",
        "fsize": 12, "nfid": 7, "selected_deviceid": ["d1", 2, true, null], "send_time": 1700000000,
        // comments are allowed
        "picwidth": "wide"})"));
    EXPECT_EQ(info.cmd, "push_dialog");
    EXPECT_EQ(info.type, 2);
    EXPECT_EQ(info.fid, "f-1");
    EXPECT_EQ(info.fname, "a.docx");
    EXPECT_EQ(info.fsize, 12);
    EXPECT_EQ(info.nfid, 7u);
    EXPECT_THAT(info.selected_deviceid, testing::ElementsAre("d1", "2", "true", ""));
    EXPECT_EQ(info.send_time, 1700000000);
    EXPECT_EQ(info.picwidth, 0) << "a value of another kind keeps its default";
}

TEST(TransferDocInfo, RefusesWhatCannotBeARecord)
{
    // A number that does not fit is refused, not wrapped: 4294967296 is two to the power of 32,
    // one more than 32 bits can hold. An object in the device list has no text form, and an array
    // can't stand for the record.
    for (const char* json : {
             R"({"type": 1})",                                   // no cmd
             R"({"cmd": "push_dialog"})",                        // no type
             R"({"cmd": "push_dialog", "type": 1, "nfid": -1})", // negative file id
             R"({"cmd": "push_dialog", "type": 1, "picheight": 4294967296})",
             R"({"cmd": "push_dialog", "type": 1, "selected_deviceid": [{"id": 1}]})",
             R"(["cmd"])",
             "not json",
         }) {
        KTransferDocInfo info;
        EXPECT_FALSE(parseTransferDocInfo(info, json)) << json;
    }
}

} // namespace
