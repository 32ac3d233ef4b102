#pragma once

#include "uikit/js_core.h"

#include <QPointer>

/// The script object through which the integrated panel's page reaches the add-on: its panel methods and the
/// events the page listens to. There is one, made by the first registration and kept until the process ends.
class KVelkaCrossTerminalPanelJsEventObj final : public KJSRefCounted<IJSExtentionObject>
{
public:
    /// The state the registration gives the object.
    static constexpr quint32 kRegisteredState = 3;

    /// The object, made on first use with the count 1, which is its own reference and never released.
    static KVelkaCrossTerminalPanelJsEventObj* instance();

    HRESULT QueryInterface(const QUuid& iid, void** out) override;
    HRESULT classId(qint32* out) override;
    HRESULT callByIndex(int index, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                        KJSVariant& error) override;
    HRESULT callByIndexWithoutEnd(int index, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                                  KJSVariant& error) override;
    HRESULT invokeByIndex(int index, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                          KJSVariant& error) override;
    HRESULT registerMethods(void* hostTypeInfo, void* completion) override;
    qint64 hostValue() const override;
    KJSApiEvent* setApiEvent() override;
    void setHostValue(qint64 value) override;
    void getState(quint32* out) const override;
    void setState(quint32 state) override;

    /// The event object of the class, made through the core on first use; null without a core.
    KJSApiEvent* apiEvent();

    // The page's event methods.
    static HRESULT addEventListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                    KJSVariant& result, KJSVariant& error);
    static HRESULT removeEventListener(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                       KJSVariant& result, KJSVariant& error);
    static HRESULT dispatchEvent(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                 KJSVariant& result, KJSVariant& error);
    static HRESULT getAllEventInfo(IJSExtentionObject* object, const KJSContext& context, KJSArguments arguments,
                                   KJSVariant& result, KJSVariant& error);

    /// The methods in the order they are registered.
    static KJSMethodTable methodTable();

private:
    KVelkaCrossTerminalPanelJsEventObj() = default;
    HRESULT callRecord(int index, Lookup lookup, const KJSContext& context, KJSArguments arguments, KJSVariant& result,
                       KJSVariant& error);

    std::atomic<qint64> m_hostValue{0};
    std::atomic<quint32> m_state{0};
    // The core owns the event object and may go first.
    QPointer<KJSApiEvent> m_apiEvent;
};

/// Makes the object on its first call and, on every call, marks it registered, takes a reference and hands it
/// with the host's two arguments to the script core; E_FAIL without a core.
HRESULT registerPanelJsExtension(void* first, void* second);
