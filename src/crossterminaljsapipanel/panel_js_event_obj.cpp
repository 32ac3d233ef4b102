#include "crossterminaljsapipanel/panel_js_event_obj.h"

#include "crossterminaljsapipanel/panel_js_handle.h"

#include <mutex>

namespace {

// Of the class, not of the object: the core gives ids and keeps tables per class.
qint32 g_classId = -1;
KJSMethodTable g_methods;
std::once_flag g_methodsFilled;

} // namespace

KVelkaCrossTerminalPanelJsEventObj* KVelkaCrossTerminalPanelJsEventObj::instance()
{
    static KVelkaCrossTerminalPanelJsEventObj object;
    return &object;
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::QueryInterface(const QUuid& iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (iid != IID_IUnknown && iid != IID_IJSExtentionObject) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IJSExtentionObject*>(this);
    AddRef();
    return S_OK;
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::classId(qint32* out)
{
    if (g_classId == -1) {
        KJSCore* core = zaduvor::GetVNOJSCore();
        if (!core)
            return E_FAIL;
        g_classId = core->assignClassId();
    }
    if (out)
        *out = g_classId;
    return S_OK;
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::callRecord(int index, Lookup lookup, const KJSContext& context,
                                                       KJSArguments arguments, KJSVariant& result, KJSVariant& error)
{
    KJSCore* core = zaduvor::GetVNOJSCore();
    if (!core)
        return E_FAIL;
    const KJSMethodRecord* record = core->findMethod(g_methods, index, lookup);
    if (!record)
        return E_FAIL;
    const HRESULT answer = record->function(this, context, arguments, result, error);
    if (lookup != Lookup::CallWithoutEnd)
        core->callEnded(this);
    return answer;
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::callByIndex(int index, const KJSContext& context, KJSArguments arguments,
                                                        KJSVariant& result, KJSVariant& error)
{
    return callRecord(index, Lookup::Call, context, arguments, result, error);
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::callByIndexWithoutEnd(int index, const KJSContext& context,
                                                                  KJSArguments arguments, KJSVariant& result,
                                                                  KJSVariant& error)
{
    return callRecord(index, Lookup::CallWithoutEnd, context, arguments, result, error);
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::invokeByIndex(int index, const KJSContext& context, KJSArguments arguments,
                                                          KJSVariant& result, KJSVariant& error)
{
    return callRecord(index, Lookup::Invoke, context, arguments, result, error);
}

HRESULT KVelkaCrossTerminalPanelJsEventObj::registerMethods(void* hostTypeInfo, void* /*completion*/)
{
    KJSCore* core = zaduvor::GetVNOJSCore();
    if (!core)
        return E_FAIL;
    std::call_once(g_methodsFilled, [core] {
        KJSMethodTable methods;
        for (KJSMethodRecord& method : methodTable())
            core->addMethod(methods, std::move(method));
        g_methods = std::move(methods);
    });
    return core->completeRegistration(this, g_methods, hostTypeInfo);
}

qint64 KVelkaCrossTerminalPanelJsEventObj::hostValue() const
{
    return m_hostValue;
}

KJSApiEvent* KVelkaCrossTerminalPanelJsEventObj::setApiEvent()
{
    KJSApiEvent* event = apiEvent();
    if (auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance())
        handle->setPanelJsObjApiEvent(event);
    return event;
}

void KVelkaCrossTerminalPanelJsEventObj::setHostValue(qint64 value)
{
    m_hostValue = value;
}

void KVelkaCrossTerminalPanelJsEventObj::getState(quint32* out) const
{
    if (out)
        *out = m_state;
}

void KVelkaCrossTerminalPanelJsEventObj::setState(quint32 state)
{
    m_state = state;
}

KJSApiEvent* KVelkaCrossTerminalPanelJsEventObj::apiEvent()
{
    if (m_apiEvent)
        return m_apiEvent;
    KJSCore* core = zaduvor::GetVNOJSCore();
    qint32 id = -1;
    if (!core || !succeeded(classId(&id)))
        return nullptr;
    m_apiEvent = core->apiEvent(id);
    return m_apiEvent;
}

HRESULT registerPanelJsExtension(void* first, void* second)
{
    auto* object = KVelkaCrossTerminalPanelJsEventObj::instance();
    object->setState(KVelkaCrossTerminalPanelJsEventObj::kRegisteredState);
    object->AddRef();
    KJSCore* core = zaduvor::GetVNOJSCore();
    if (!core)
        return E_FAIL;
    core->registerExtension(object, first, second, 0);
    return S_OK;
}
