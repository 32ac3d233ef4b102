#include "uikit/js_core.h"

#include <gtest/gtest.h>

namespace {

struct Delivery
{
    KJSContext context;
    QString name;
    KJSVariant listener;
    KJSVariantList arguments;
};

/// An event object of a fresh core, with what it delivered.
class ApiEvent : public testing::Test
{
protected:
    void SetUp() override
    {
        event = core.apiEvent(core.assignClassId());
        QObject::connect(event, &KJSApiEvent::delivered, event,
                         [this](const KJSContext& context, const QString& name, const KJSVariant& listener,
                                const KJSVariantList& arguments) {
                             deliveries.push_back({context, name, listener, arguments});
                         });
    }

    HRESULT add(const QString& name, const KJSContext& context, const QString& listener)
    {
        return event->addListener(name, context, KJSVariant(listener), error);
    }
    QStringList listenersTold() const
    {
        QStringList told;
        for (const Delivery& delivery : deliveries)
            told << delivery.listener.toText();
        return told;
    }

    KJSCore core;
    KJSApiEvent* event = nullptr;
    KJSVariant error;
    std::vector<Delivery> deliveries;
};

constexpr KJSContext kFirstPage{1, 10};
constexpr KJSContext kSecondPage{2, 20};

} // namespace

TEST_F(ApiEvent, DeliversToThePageItTargetsOrToEveryPage)
{
    ASSERT_EQ(add("changed", kFirstPage, "one"), S_OK);
    ASSERT_EQ(add("changed", kSecondPage, "two"), S_OK);
    ASSERT_EQ(add("other", kFirstPage, "three"), S_OK);

    EXPECT_EQ(event->dispatch("changed", kSecondPage, {KJSVariant(QStringLiteral("payload"))}), S_OK);
    EXPECT_EQ(listenersTold(), QStringList{"two"});
    ASSERT_EQ(deliveries.front().arguments.size(), 1u);
    EXPECT_EQ(deliveries.front().arguments.front().toText(), "payload");
    EXPECT_EQ(deliveries.front().context, kSecondPage);

    deliveries.clear();
    EXPECT_EQ(event->dispatch("changed", KJSContext::all(), {}), S_OK);
    EXPECT_EQ(listenersTold(), QStringList({"one", "two"}));

    deliveries.clear();
    EXPECT_EQ(event->dispatch("nobody", KJSContext::all(), {}), S_FALSE);
    EXPECT_TRUE(deliveries.empty());

    KJSVariant info;
    EXPECT_EQ(event->allEventInfo(info), S_OK);
    ASSERT_EQ(info.list().size(), 2u);
    EXPECT_EQ(info.list()[0].toText(), "changed");
    EXPECT_EQ(info.list()[1].toText(), "other");
}

TEST_F(ApiEvent, RefusesEmptyListenersAndReportsRemovalsThatFindNothing)
{
    EXPECT_EQ(event->addListener("changed", kFirstPage, KJSVariant(), error), E_INVALIDARG);
    EXPECT_FALSE(error.toText().isEmpty());
    EXPECT_EQ(add("", kFirstPage, "one"), E_INVALIDARG);
    EXPECT_EQ(event->listenerCount(""), 0);

    ASSERT_EQ(add("changed", kFirstPage, "one"), S_OK);
    EXPECT_EQ(add("changed", kFirstPage, "one"), S_FALSE);
    EXPECT_EQ(event->listenerCount("changed"), 1);

    error.clear();
    EXPECT_EQ(event->removeListener("changed", kSecondPage, KJSVariant(QStringLiteral("one")), error), E_FAIL);
    EXPECT_FALSE(error.toText().isEmpty());
    EXPECT_EQ(event->removeListener("changed", kFirstPage, KJSVariant(QStringLiteral("other")), error), E_FAIL);
    EXPECT_EQ(event->removeListener("changed", kFirstPage, KJSVariant(QStringLiteral("one")), error), S_OK);
    EXPECT_EQ(event->removeListener("changed", kFirstPage, KJSVariant(QStringLiteral("one")), error), E_FAIL);

    // An empty listener removes all of the page's listeners of the event, and those of no other page.
    ASSERT_EQ(add("changed", kFirstPage, "a"), S_OK);
    ASSERT_EQ(add("changed", kFirstPage, "b"), S_OK);
    ASSERT_EQ(add("changed", kSecondPage, "c"), S_OK);
    EXPECT_EQ(event->removeListener("changed", kFirstPage, KJSVariant(), error), S_OK);
    event->dispatch("changed", KJSContext::all(), {});
    EXPECT_EQ(listenersTold(), QStringList{"c"});
}

TEST(JsCore, IsTheProcessCoreWhileItLivesAndKeepsOneEventObjectPerClass)
{
    EXPECT_EQ(zaduvor::GetVNOJSCore(), nullptr);
    {
        KJSCore core;
        EXPECT_EQ(zaduvor::GetVNOJSCore(), &core);
        const qint32 first = core.assignClassId();
        const qint32 second = core.assignClassId();
        EXPECT_NE(first, second);
        EXPECT_EQ(core.apiEvent(first), core.apiEvent(first));
        EXPECT_NE(core.apiEvent(first), core.apiEvent(second));

        KJSVariant result;
        KJSVariant error;
        EXPECT_EQ(core.call("missing", "anything", {}, {}, result, error), E_FAIL);
        EXPECT_FALSE(error.toText().isEmpty());
    }
    EXPECT_EQ(zaduvor::GetVNOJSCore(), nullptr);
}
