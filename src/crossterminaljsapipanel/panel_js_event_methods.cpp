#include "crossterminaljsapipanel/panel_js_event_obj.h"

#include "crossterminaljsapipanel/panel_js_handle.h"

namespace {

using Obj = KVelkaCrossTerminalPanelJsEventObj;

// The core's flag values, passed through as the core defines them.
constexpr quint32 kNoFlags = 0;
constexpr quint32 kAnswersAtOnce = 1;
constexpr quint32 kTakesObject = 64;

constexpr auto kNoEventObject = "empty KVelkaCrossTerminalPanelJsEventObj::ApiEvent obj";

/// The event object of the called object, once the page passed at least `count` arguments; otherwise null, with
/// the reason in `error` and the answer in `failure`.
KJSApiEvent* eventObject(IJSExtentionObject* object, KJSArguments arguments, std::size_t count, const char* method,
                         KJSVariant& error, HRESULT& failure)
{
    if (arguments.size() < count) {
        error.assignString(
            QStringLiteral("%1: %2 argument(s) needed, %3 given")
                .arg(QString::fromLatin1(method), QString::number(count), QString::number(arguments.size())));
        failure = E_INVALIDARG;
        return nullptr;
    }
    auto* panel = static_cast<Obj*>(object);
    KJSApiEvent* event = panel ? panel->apiEvent() : nullptr;
    if (!event) {
        error.assignString(QString::fromLatin1(kNoEventObject));
        failure = E_FAIL;
    }
    return event;
}

/// A panel method: the handle's operation of the same name, with the same arguments. Without a handle the method
/// answers S_FALSE and leaves the result untouched.
template<KVelkaCrossTerminalPanelJsHandle::PageCall operation>
HRESULT toPanelHandle(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                      KJSVariant& error)
{
    KVelkaCrossTerminalPanelJsHandle* handle = KVelkaCrossTerminalPanelJsHandle::getInstance();
    if (!handle)
        return S_FALSE;
    return (handle->*operation)(object, context, arguments, result, error);
}

using Handle = KVelkaCrossTerminalPanelJsHandle;

} // namespace

HRESULT Obj::addEventListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                              KJSVariant& /*result*/, KJSVariant& error)
{
    HRESULT failure = S_OK;
    KJSApiEvent* event = eventObject(object, arguments, 2, "addEventListener", error, failure);
    if (!event)
        return failure;
    return event->addListener(arguments[0].toText(), context, arguments[1], error);
}

HRESULT Obj::removeEventListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                 KJSVariant& /*result*/, KJSVariant& error)
{
    HRESULT failure = S_OK;
    KJSApiEvent* event = eventObject(object, arguments, 1, "removeEventListener", error, failure);
    if (!event)
        return failure;
    const KJSVariant listener = arguments.size() > 1 ? arguments[1] : KJSVariant();
    return event->removeListener(arguments[0].toText(), context, listener, error);
}

HRESULT Obj::dispatchEvent(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                           KJSVariant& /*result*/, KJSVariant& error)
{
    HRESULT failure = S_OK;
    KJSApiEvent* event = eventObject(object, arguments, 1, "dispatchEvent", error, failure);
    if (!event)
        return failure;
    const bool insidePlugin = arguments.size() < 2 || arguments[1].toBool();
    const KJSContext target = insidePlugin ? context : KJSContext::all();
    const KJSVariantList rest(arguments.begin() + std::min<std::size_t>(arguments.size(), 2), arguments.end());
    event->dispatch(arguments[0].toText(), target, rest);
    return S_OK;
}

HRESULT Obj::getAllEventInfo(IJSExtentionObject* object, const KJSContext& /*context*/, KJSArguments arguments,
                             KJSVariant& result, KJSVariant& error)
{
    HRESULT failure = S_OK;
    KJSApiEvent* event = eventObject(object, arguments, 0, "getAllEventInfo", error, failure);
    if (!event)
        return failure;
    return event->allEventInfo(result);
}

KJSMethodTable Obj::methodTable()
{
    using P = KJSParameter;
    const std::vector<P> listener{{VT_VARIANT, {}, P::Required}};
    const std::vector<P> object{{KJS_VT_JSON, {}, P::Required}};
    return {
        {"addChangeListener", kNoFlags, kNoFlags, VT_UNKNOWN, listener, &toPanelHandle<&Handle::addChangeListener>},
        {"removeChangeListener", kNoFlags, kNoFlags, VT_UNKNOWN, listener,
         &toPanelHandle<&Handle::removeChangeListener>},
        {"getCurrentTabList", kNoFlags, kAnswersAtOnce, KJS_VT_JSON, {}, &toPanelHandle<&Handle::getCurrentTabList>},
        {"openTab", kNoFlags, kTakesObject, KJS_VT_JSON, object, &toPanelHandle<&Handle::openTab>},
        {"closeTab", kNoFlags, kTakesObject, KJS_VT_JSON, object, &toPanelHandle<&Handle::closeTab>},
        {"updatePanelVisibleState", kNoFlags, kTakesObject, KJS_VT_JSON, object,
         &toPanelHandle<&Handle::updatePanelVisibleState>},
        {"openFiles", kNoFlags, kTakesObject, KJS_VT_JSON, object, &toPanelHandle<&Handle::openFiles>},
        {"getResidualWindowTabList", kNoFlags, kTakesObject, KJS_VT_JSON, object,
         &toPanelHandle<&Handle::getResidualWindowTabList>},
        {"addEventListener",
         kNoFlags,
         kNoFlags,
         VT_EMPTY,
         {{VT_BSTR, "eventName", P::Required}, {VT_VARIANT, "callback", P::Required}},
         &Obj::addEventListener},
        {"removeEventListener",
         kNoFlags,
         kNoFlags,
         VT_EMPTY,
         {{VT_BSTR, "eventName", P::Required}, {VT_VARIANT, "callback", P::Optional}},
         &Obj::removeEventListener},
        {"dispatchEvent",
         kNoFlags,
         kNoFlags,
         VT_EMPTY,
         {{VT_BSTR, "eventName", P::Required}, {VT_BOOL, "isInsidePlugin", P::Optional}, {VT_VARIANT, {}, P::Rest}},
         &Obj::dispatchEvent},
        {"getAllEventInfo", kNoFlags, kNoFlags, KJS_VT_ARRAY, {}, &Obj::getAllEventInfo},
    };
}
