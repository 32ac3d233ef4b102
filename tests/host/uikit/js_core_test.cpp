/*
 * Checks the script core from its event objects up to pages and plug-ins. An event object comes
 * from a core by class id, takes listeners per event name and page, and reports a dispatch through
 * its delivered signal, which the fixture records so that tests can compare who was told. Other
 * tests cover how long a core is the process core, how a page is tied to its view, how JSON
 * becomes a script value and turns back into a map, and what the plug-in manager answers to names
 * it cannot find.
 */
#include "uikit/js_core.h"

#include "uikit/core_application.h"
#include "uikit/js_api_util.h"
#include "uikit/js_json_object.h"
#include "uikit/plugin_manager.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// One delivered signal with its arguments held by value, because the references the signal passes
// need not outlive the call.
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
        // Every test gets a new core and with it a new event object, so no listener carries over
        // from one test to the next.
        event = core.apiEvent(core.assignClassId());
        // The event is also the context object, so the connection ends with it. Tests read the
        // list right after a dispatch without running an event loop, so delivery has to happen
        // inside the dispatch call.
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
    // Texts of the recorded listeners in order of delivery, so one comparison checks both who was
    // told and in what order.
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

    // Deliveries pile up across dispatches, so the list is emptied before the next one is judged.
    deliveries.clear();
    EXPECT_EQ(event->dispatch("changed", KJSContext::all(), {}), S_OK);
    EXPECT_EQ(listenersTold(), QStringList({"one", "two"}));

    deliveries.clear();
    // An event without listeners is no failure: S_FALSE is 1, which still counts as success.
    EXPECT_EQ(event->dispatch("nobody", KJSContext::all(), {}), S_FALSE);
    EXPECT_TRUE(deliveries.empty());

    KJSVariant info;
    EXPECT_EQ(event->allEventInfo(info), S_OK);
    // Three listeners were added under two names, so there are two entries: "changed" appears once
    // although two pages listen to it.
    ASSERT_EQ(info.list().size(), 2u);
    EXPECT_EQ(info.list()[0].toText(), "changed");
    EXPECT_EQ(info.list()[1].toText(), "other");
}

TEST_F(ApiEvent, RefusesEmptyListenersAndReportsRemovalsThatFindNothing)
{
    // Called directly because the add helper wraps its text in a variant and so cannot pass one
    // without a value.
    EXPECT_EQ(event->addListener("changed", kFirstPage, KJSVariant(), error), E_INVALIDARG);
    EXPECT_FALSE(error.toText().isEmpty());
    EXPECT_EQ(add("", kFirstPage, "one"), E_INVALIDARG);
    EXPECT_EQ(event->listenerCount(""), 0);

    ASSERT_EQ(add("changed", kFirstPage, "one"), S_OK);
    // The same name, page and listener again is a duplicate: it answers S_FALSE and the count
    // stays 1.
    EXPECT_EQ(add("changed", kFirstPage, "one"), S_FALSE);
    EXPECT_EQ(event->listenerCount("changed"), 1);

    // The refused calls above may have left text here, which would let the next check pass without
    // a new message.
    error.clear();
    EXPECT_EQ(event->removeListener("changed", kSecondPage, KJSVariant(QStringLiteral("one")), error), E_FAIL);
    EXPECT_FALSE(error.toText().isEmpty());
    // Page and listener must both match. The page was wrong above, the listener is wrong here, and
    // the last removal fails because the one before it already took the entry.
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
    // This holds while no other core is alive in the process. The inner block ends the core's life
    // before the last check.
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

TEST(ScriptCorePages, APageNamesWhatShowsItAndPassesItsObjectsAsNamedValues)
{
    KJSCore core;
    const KJSContext first = core.newPageContext();
    const KJSContext second = core.newPageContext();
    EXPECT_FALSE(first == second);
    auto view = std::make_unique<QObject>();
    // The view stays owned by the caller. Once it is destroyed the page answers null instead of a
    // dangling pointer.
    core.setPageView(first, view.get());
    EXPECT_EQ(core.pageView(first), view.get());
    EXPECT_EQ(core.pageView(second), nullptr);
    view.reset();
    EXPECT_EQ(core.pageView(first), nullptr);

    const QJsonObject page{{"residualId", "42"},
                           {"isResidual", true},
                           {"count", 3},
                           {"share", 0.5},
                           {"nested", QJsonObject{{"a", "b"}}},
                           {"list", QJsonArray{1, "two"}}};
    const KJSVariant value = KJSApiUtil::convertJsonToJSVariant(page);
    EXPECT_EQ(value.type(), VT_UNKNOWN);
    EXPECT_EQ(KJSApiUtil::convertJSVariantToQVariantMap(value), page.toVariantMap());
    // JSON has one number type, so the value decides: 3 is whole and becomes VT_I4, 3.5 becomes
    // VT_R8.
    EXPECT_EQ(KJSApiUtil::convertJsonToJSVariant(QJsonValue(3)).type(), VT_I4);
    EXPECT_EQ(KJSApiUtil::convertJsonToJSVariant(QJsonValue(3.5)).type(), VT_R8);
}

TEST(PluginManager, RunsOnlyAnInstalledPlugInByItsName)
{
    // Declared ahead of the application, so that these outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    KCoreApplication application(argc, argv);
    // A path that climbs to a parent directory and an empty name get the same answer as an unknown
    // name.
    KPluginManager* plugins = application.getPluginMgr();
    for (const char* missing : {"no-such-plugin", "../kintegratedpanel", ""})
        EXPECT_EQ(plugins->runPlugin(QString::fromLatin1(missing), {}), KPluginManager::kPluginMissing) << missing;
}
