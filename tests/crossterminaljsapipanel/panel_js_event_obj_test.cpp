/*
 * Drives the cross-terminal script object through the script core, by object and method name, and
 * checks the return code, the result and the error that come back. The fixture registers the
 * object with the application's core and writes down the deliveries of the event object as lines
 * of text, so that a test can compare a whole sequence at once. Listener and dispatch calls end in
 * that event object; the panel methods go to the panel handle, which uses the event object in turn
 * to tell a page of changes. Registration has to come before a call can succeed, and the test
 * without an application shows which calls fail until a core exists.
 */
#include "crossterminaljsapipanel/panel_js_event_obj.h"
#include "crossterminaljsapipanel/panel_js_handle.h"
#include "crossterminaljsapipanel/panel_util.h"
#include "host/uikit/with_application.h"
#include "manager/exports.h"
#include "support/wait.h"
#include "uikit/core_application.h"
#include "uikit/js_json_object.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kObjectName = "crossTerminalPanel";
// The first number is the page id that shows up in a delivery. The two contexts differ in both
// numbers, so a listener kept under the wrong page cannot go unnoticed.
constexpr KJSContext kPage{3, 30};
constexpr KJSContext kOtherPage{4, 40};

using Registration = HRESULT (*)(void*, void*);

/// The add-on's script object registered, as the host registers it, with the application's script core; calls
/// reach it the way a page's calls do.
class PanelScriptObject : public WithApplication<KCoreApplication>
{
protected:
    void SetUp() override
    {
        core = zaduvor::GetVNOJSCore();
        ASSERT_TRUE(core);
        // Registration comes before the event object is fetched: without a core to register with,
        // apiEvent() answers null.
        ASSERT_EQ(registerAgain(), S_OK);
        event = KVelkaCrossTerminalPanelJsEventObj::instance()->apiEvent();
        ASSERT_TRUE(event);
        // A delivery becomes one line: page 3 hearing "changed" through the listener "mine" with a
        // and b gives "3 changed mine [a,b]". The four texts go into a single arg call, so a place
        // marker inside one of them is not filled by the next.
        QObject::connect(event, &KJSApiEvent::delivered, event,
                         [this](const KJSContext& context, const QString& name, const KJSVariant& listener,
                                const KJSVariantList& arguments) {
                             QStringList texts;
                             for (const KJSVariant& argument : arguments)
                                 texts << argument.toText();
                             deliveries << QStringLiteral("%1 %2 %3 [%4]")
                                               .arg(QString::number(context.page), name, listener.toText(),
                                                    texts.join(','));
                         });
    }

    static HRESULT registerAgain()
    {
        // The name in the host info is the one under which the core lists the object, and the same
        // one that call() passes to reach it.
        KJSHostTypeInfo info{QString::fromLatin1(kObjectName)};
        // The export hands over the function's address as an integer.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return reinterpret_cast<Registration>(GetExtensionJsApiObj())(&info, nullptr);
    }

    HRESULT call(const char* method, const KJSContext& context, const KJSVariantList& arguments = {})
    {
        // Both outputs are emptied first, so what a test reads afterwards comes from this call and
        // not from an earlier one.
        result.clear();
        error.clear();
        return core->call(kObjectName, method, context, arguments, result, error);
    }

    static KJSVariant text(const char* value) { return KJSVariant(QString::fromLatin1(value)); }

    KJSCore* core = nullptr;
    KJSApiEvent* event = nullptr;
    KJSVariant result;
    KJSVariant error;
    QStringList deliveries;
};

} // namespace

TEST_F(PanelScriptObject, OffersItsMethodsInTheirOrderAndTheCoreHandsItItsEventObject)
{
    // The order is part of the contract because methods are also reached by index:
    // getCurrentTabList is 2, addEventListener 8, dispatchEvent 10 and getAllEventInfo 11.
    EXPECT_EQ(core->methods(kObjectName),
              QStringList({"addChangeListener", "removeChangeListener", "getCurrentTabList", "openTab", "closeTab",
                           "updatePanelVisibleState", "openFiles", "getResidualWindowTabList", "addEventListener",
                           "removeEventListener", "dispatchEvent", "getAllEventInfo"}));
    auto* object = KVelkaCrossTerminalPanelJsEventObj::instance();
    EXPECT_EQ(core->extension(kObjectName), object);
    qint32 id = -1;
    ASSERT_EQ(object->classId(&id), S_OK);
    // The core finds event objects by class id, so the id that the object answers has to lead back
    // to the event object the fixture listens to.
    EXPECT_EQ(core->apiEvent(id), event);
    // Asking for it again must hand back the same event object, as the listeners are counted on
    // that one and would be lost with a new one.
    EXPECT_EQ(object->setApiEvent(), event);
    quint32 state = 0;
    object->getState(&state);
    EXPECT_EQ(state, KVelkaCrossTerminalPanelJsEventObj::kRegisteredState);

    const KJSMethodTable table = KVelkaCrossTerminalPanelJsEventObj::methodTable();
    const KJSMethodRecord& dispatch = table[10];
    // Asserted and not just expected, so that the indexing below stays within the list.
    ASSERT_EQ(dispatch.parameters.size(), 3u);
    EXPECT_EQ(dispatch.parameters[1].name, "isInsidePlugin");
    EXPECT_EQ(dispatch.parameters[1].flag, KJSParameter::Optional);
    // The rest parameter takes whatever follows the second argument, which is how one dispatch can
    // carry both a and b to a listener.
    EXPECT_EQ(dispatch.parameters[2].flag, KJSParameter::Rest);
    EXPECT_EQ(table[2].resultKind, KJS_VT_JSON);
    EXPECT_EQ(table[11].resultKind, KJS_VT_ARRAY);
}

TEST_F(PanelScriptObject, EachRegistrationTakesAReferenceAndOnlyKnownInterfacesAreAnswered)
{
    auto* object = KVelkaCrossTerminalPanelJsEventObj::instance();
    // AddRef answers the count after raising it, so one less is the count before; the Release
    // below puts it back.
    const quint32 before = object->AddRef() - 1;
    object->Release();
    ASSERT_EQ(registerAgain(), S_OK);
    // With a count of 2 before, the new registration makes it 3 and this AddRef answers 4, and 4 -
    // 1 equals 2 + 1.
    EXPECT_EQ(object->AddRef() - 1, before + 1);
    object->Release();
    // Still twelve names: registering again replaces the entry and does not list the methods
    // twice.
    EXPECT_EQ(core->methods(kObjectName).size(), 12);

    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IJSExtentionObject, &out), S_OK);
    EXPECT_EQ(out, static_cast<IJSExtentionObject*>(object));
    // By the COM rules a successful QueryInterface has taken a reference for the caller, which is
    // given back here. The refused one below takes none, so it has no Release.
    object->Release();
    // A freshly created id can match no interface the object knows. The pointer still holds the
    // object from the call above, so the null check shows that a refusal clears it.
    EXPECT_EQ(object->QueryInterface(QUuid::createUuid(), &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(PanelScriptObject, ListenersOfAPageHearWhatIsDispatchedToItOrToAll)
{
    ASSERT_EQ(call("addEventListener", kPage, {text("changed"), text("mine")}), S_OK);
    ASSERT_EQ(call("addEventListener", kOtherPage, {text("changed"), text("theirs")}), S_OK);
    // A numeric name is taken in its text form.
    ASSERT_EQ(call("addEventListener", kPage, {KJSVariant(qint32(42)), text("numbered")}), S_OK);

    // Without the second argument a dispatch stays with the calling page: page 3 hears it and page
    // 4 does not.
    EXPECT_EQ(call("dispatchEvent", kPage, {text("changed")}), S_OK);
    // The second argument decides how far the event goes and is not handed to the listeners. True
    // keeps it on page 3 and false takes it to page 4 as well.
    EXPECT_EQ(call("dispatchEvent", kPage, {text("changed"), KJSVariant(true), text("a"), text("b")}), S_OK);
    EXPECT_EQ(call("dispatchEvent", kPage, {text("changed"), KJSVariant(false), text("all")}), S_OK);
    // Page 4 has no listener for this name, so nothing is delivered, yet the call succeeds. The
    // numeric name was added by page 3.
    EXPECT_EQ(call("dispatchEvent", kOtherPage, {text("42")}), S_OK);
    EXPECT_EQ(deliveries, QStringList({"3 changed mine []", "3 changed mine [a,b]", "3 changed mine [all]",
                                       "4 changed theirs [all]"}));

    ASSERT_EQ(call("getAllEventInfo", kPage), S_OK);
    ASSERT_EQ(result.list().size(), 2u);
    // The name added last is listed first, and "changed" appears once although listeners of two
    // pages wait for it.
    EXPECT_EQ(result.list()[0].toText(), "42");
    EXPECT_EQ(result.list()[1].toText(), "changed");

    // With the name alone, every listener of the calling page goes.
    EXPECT_EQ(call("removeEventListener", kPage, {text("changed")}), S_OK);
    deliveries.clear();
    // Sent to both pages on purpose, so that the one remaining line proves that the removal on
    // page 3 left the listener of page 4 alone.
    call("dispatchEvent", kPage, {text("changed"), KJSVariant(false)});
    EXPECT_EQ(deliveries, QStringList{"4 changed theirs []"});
    EXPECT_EQ(call("removeEventListener", kOtherPage, {text("changed"), text("theirs")}), S_OK);
}

TEST_F(PanelScriptObject, CallsThatCannotBeDoneAnswerAFailureWithAReason)
{
    struct Case
    {
        const char* method;
        KJSVariantList arguments;
    };
    const Case cases[] = {
        {"addEventListener", {}},
        {"addEventListener", {text("changed")}},
        {"addEventListener", {text("changed"), KJSVariant()}},
        {"addEventListener", {text(""), text("listener")}},
        {"removeEventListener", {}},
        {"removeEventListener", {text("changed"), text("never added")}},
        {"removeEventListener", {text("nothing")}},
        {"dispatchEvent", {}},
    };
    for (const Case& c : cases) {
        // Method and argument count name the failing case, as in "addEventListener1". The two
        // cases of addEventListener with two arguments share a label.
        SCOPED_TRACE(c.method + std::to_string(c.arguments.size()));
        EXPECT_FALSE(succeeded(call(c.method, kPage, c.arguments)));
        EXPECT_FALSE(error.toText().isEmpty());
        EXPECT_TRUE(result.isEmpty());
    }
    // No refused call may leave a listener behind, not even the one that gave a proper name but an
    // empty value as its listener.
    EXPECT_EQ(event->listenerCount("changed"), 0);
}

TEST_F(PanelScriptObject, PanelMethodsReachTheHandleWithTheirArguments)
{
    struct Case
    {
        const char* method;
        KJSVariantList arguments;
        qint32 status;
        const char* error;
    };
    // A text is no object of named values; the page's arguments reach the handle as they are.
    const Case cases[] = {
        {"getCurrentTabList", {text("ignored")}, 0, ""},
        {"addChangeListener", {text("listener")}, 0, ""},
        {"removeChangeListener", {text("listener")}, 0, ""},
        {"removeChangeListener",
         {text("listener")},
         1,
         "removeEventListener: no such listener of event.workarea.changedlistener"},
        {"openTab", {text("x")}, 1, "openTag::argMap is empty"},
        {"closeTab", {}, 1, "closeTag::argMap is empty"},
        {"updatePanelVisibleState", {text("x")}, 1, "updatePanelVisibleState::argMap is empty"},
        // Without the frame's application there is nothing to reopen in, and nothing to say.
        {"openFiles", {text("x")}, 1, ""},
        {"getResidualWindowTabList", {}, 1, "getResidualWindowTabList::argMap is empty"},
    };
    // The cases share one event object and their order matters: the second adds the listener, the
    // third removes it, and the same removal in the fourth then fails because nothing is left to
    // remove.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Trouble in a panel method comes back as 1, which is S_FALSE and counts as a success code
        // in COM, so the number itself is compared.
        EXPECT_EQ(call(c.method, kPage, c.arguments), c.status);
        EXPECT_EQ(error.toText(), QString::fromLatin1(c.error));
        // A result is expected exactly when the status is 0; a call that answers 1 must leave the
        // value empty.
        EXPECT_EQ(result.isEmpty(), c.status != 0);
    }
}

TEST(PanelScriptObjectWithoutCore, RegistrationAndCallsFail)
{
    KJSHostTypeInfo info{QString::fromLatin1(kObjectName)};
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the export hands its function over as an address.
    EXPECT_EQ(reinterpret_cast<Registration>(GetExtensionJsApiObj())(&info, nullptr), E_FAIL);
    auto* object = KVelkaCrossTerminalPanelJsEventObj::instance();
    qint32 id = 0;
    EXPECT_EQ(object->classId(&id), E_FAIL);
    EXPECT_EQ(object->apiEvent(), nullptr);
    KJSVariant result;
    KJSVariant error;
    // Index 8 is addEventListener. The missing core is noticed before the missing arguments, since
    // the same call answers E_INVALIDARG once a core exists.
    EXPECT_EQ(object->invokeByIndex(8, kPage, {}, result, error), E_FAIL);
    EXPECT_EQ(object->registerMethods(&info, nullptr), E_FAIL);
    quint32 state = 0;
    object->getState(&state);
    // The state reads the same here as after a successful registration, so it does not tell
    // whether there is a core.
    EXPECT_EQ(state, KVelkaCrossTerminalPanelJsEventObj::kRegisteredState);

    // With a core but a page that passes too little, nothing is read beyond what it passed.
    KJSCore core;
    // A core made by hand is enough: the call that failed above without one now succeeds.
    ASSERT_EQ(object->registerMethods(&info, nullptr), S_OK);
    EXPECT_EQ(object->invokeByIndex(8, kPage, {}, result, error), E_INVALIDARG);
    // The last method has index 11, so 12 is the first number past the end and -1 the first before
    // the start. Both must be turned away before the table is read.
    EXPECT_EQ(object->invokeByIndex(12, kPage, {}, result, error), E_FAIL);
    EXPECT_EQ(object->invokeByIndex(-1, kPage, {}, result, error), E_FAIL);

    // Without an application there is no panel handle to take the panel methods.
    for (int index = 0; index < 8; ++index) {
        // Indices 0 to 7 are the methods that go to the panel handle. The index is added to the
        // message so that a failure names its method.
        EXPECT_EQ(object->invokeByIndex(index, kPage, {}, result, error), S_FALSE) << index;
        EXPECT_TRUE(result.isEmpty());
    }
}

namespace {

// Builds the object of named values that a page passes to updatePanelVisibleState. The adopted
// pointer takes over the reference that new begins with and gives it up on return, so the variant
// has to hold one of its own.
KJSVariant shown(const char* key, bool value)
{
    const auto object = KJSPtr<KJSJsonObject>::adopt(new KJSJsonObject);
    object->setBool(QString::fromLatin1(key), value);
    return KJSVariant(object.get(), VT_UNKNOWN);
}

} // namespace

TEST_F(PanelScriptObject, ThePageHearsOfChangesOnlyWhileItSaysItIsShown)
{
    auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
    ASSERT_EQ(call("addChangeListener", kPage, {text("listener")}), 0);
    // The listener is in place but the page has not yet said that it is shown, so the notification
    // goes nowhere.
    handle->notifyRefreshListData();
    EXPECT_TRUE(deliveries.isEmpty());

    // A visibility without the flag counts as shown; the page gets what the list call answers.
    ASSERT_EQ(call("updatePanelVisibleState", kPage, {shown("other", false)}), 0);
    EXPECT_TRUE(handle->isPanelShown());
    handle->notifyRefreshListData();
    // addChangeListener takes no event name from the page; the listener is put under this fixed
    // one, which the delivery then carries.
    EXPECT_EQ(deliveries, QStringList{"3 event.workarea.changedlistener listener [{}]"});

    ASSERT_EQ(call("updatePanelVisibleState", kPage, {shown("bCrossTerminalPanelShow", false)}), 0);
    handle->notifyRefreshListData();
    // Still the one delivery from before. The listener is registered as it was; the false flag
    // alone keeps the second notification from it.
    EXPECT_EQ(deliveries.size(), 1);

    ASSERT_EQ(call("removeChangeListener", kPage, {text("listener")}), 0);
    EXPECT_EQ(event->listenerCount("event.workarea.changedlistener"), 0);
}

TEST_F(PanelScriptObject, ListenerCallsWithoutAListenerFailWithAReasonAndLeaveTheResult)
{
    for (const char* method : {"addChangeListener", "removeChangeListener"}) {
        EXPECT_EQ(call(method, kPage, {}), 1) << method;
        // These two methods need a listener, so a call with no arguments has to give a reason
        // along with the status 1.
        EXPECT_FALSE(error.toText().isEmpty()) << method;
        EXPECT_TRUE(result.isEmpty()) << method;
    }
    // An empty listener is refused by the event object, and so is the call.
    EXPECT_EQ(call("addChangeListener", kPage, {KJSVariant()}), 1);
    EXPECT_EQ(event->listenerCount("event.workarea.changedlistener"), 0);
}

TEST_F(PanelScriptObject, TheHandleKeepsTheFirstEventObjectItIsGiven)
{
    auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
    KJSApiEvent other(99);
    // The handle has its event object by now, so neither a different one nor null may take its
    // place. The counters below show which object it still speaks through.
    handle->setPanelJsObjApiEvent(&other);
    handle->setPanelJsObjApiEvent(nullptr);
    ASSERT_EQ(call("addChangeListener", kPage, {text("listener")}), 0);
    ASSERT_EQ(call("updatePanelVisibleState", kPage, {shown("bCrossTerminalPanelShow", true)}), 0);
    int toOther = 0;
    // The extra event object is sender and context at once, so this connection, with its reference
    // to a local counter, ends when the object does.
    QObject::connect(&other, &KJSApiEvent::delivered, &other, [&] { ++toOther; });
    handle->notifyRefreshListData();
    EXPECT_EQ(deliveries.size(), 1);
    EXPECT_EQ(toOther, 0);
}

TEST_F(PanelScriptObject, ABurstOfWorkAreaChangesReachesThePageAsOneList)
{
    ASSERT_EQ(call("addChangeListener", kPage, {text("listener")}), 0);
    ASSERT_EQ(call("updatePanelVisibleState", kPage, {shown("bCrossTerminalPanelShow", true)}), 0);
    KVelkaCrossTerminalPanelUtil launcher(nullptr);
    for (int change = 0; change < 3; ++change)
        launcher.onWorkAreaDataChanged();
    // Nothing arrives while the changes are being reported. The notice is put off until events are
    // processed, which is what lets three changes become one list.
    EXPECT_TRUE(deliveries.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !deliveries.isEmpty(); }));
    // Lets whatever is still queued run, so that a second or third list would be counted below.
    drainEvents();
    EXPECT_EQ(deliveries.size(), 1);
}
