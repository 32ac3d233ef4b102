#include "softbus/business/communicator.h"

#include <gmock/gmock.h>

using namespace SoftBus;
using namespace SoftBus::Business;

namespace {

struct Heard
{
    int code;
    qint64 taskId;
    QString body;
};

ContentCallback recorder(std::vector<Heard>& heard, CobLifeState answer = CobLifeState::Continue)
{
    return [&heard, answer](int code, const CommunicationContent& content) {
        heard.push_back({code, content.taskId, content.body});
        return answer;
    };
}

} // namespace

TEST(ParseAndDispatch, GivesTheEnvelopeOnlyForCodeZeroAndAReadableText)
{
    constexpr auto kEnvelope = R"({"taskId":7,"operation":{"type":2,"ability":8},"body":"{}","done":true})";
    std::vector<Heard> heard;
    EXPECT_EQ(parseAndDispatch(recorder(heard), 0, kEnvelope), CobLifeState::Continue);
    EXPECT_EQ(parseAndDispatch(recorder(heard, CobLifeState::Finished), 9, kEnvelope), CobLifeState::Finished);
    parseAndDispatch(recorder(heard), 0, "{}");
    parseAndDispatch(recorder(heard), 0, "");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].code, 0);
    EXPECT_EQ(heard[0].taskId, 7);
    EXPECT_EQ(heard[0].body, "{}");
    EXPECT_EQ(heard[1].code, 9);
    EXPECT_EQ(heard[1].taskId, -1) << "a failure comes with a default envelope, however good the text";
    EXPECT_EQ(heard[2].code, Error::kUnreadable);
    EXPECT_EQ(heard[3].code, Error::kUnreadable);
}

TEST(DirectChannel, WithoutTheBusInTheProcessEachRequestFailsAtOnce)
{
    EXPECT_FALSE(softBusCoreLoaded());
    std::vector<Heard> heard;
    KCommunicator channel;
    EXPECT_EQ(channel.send({}, recorder(heard)), 0);
    ASSERT_EQ(heard.size(), 1u) << "before send returns";
    EXPECT_EQ(channel.listenMessage({1, 3}, recorder(heard)), 0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, Error::kCoreExportMissing);
    EXPECT_EQ(heard[1].code, Error::kCoreExportMissing);
    EXPECT_EQ(heard[1].taskId, -1);
}
