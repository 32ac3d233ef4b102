#include "uikit/js_core.h"

#include <algorithm>

KJSApiEvent::KJSApiEvent(qint32 classId, QObject* parent)
    : QObject(parent)
    , m_classId(classId)
{
}

HRESULT KJSApiEvent::addListener(const QString& name, const KJSContext& context, const KJSVariant& listener,
                                 KJSVariant& error)
{
    if (name.isEmpty() || listener.isEmpty() || listener.type() == VT_NULL) {
        error.assignString(QStringLiteral("addEventListener: an event name and a listener are needed"));
        return E_INVALIDARG;
    }
    auto& listeners = m_listeners[name];
    const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const Listener& present) {
        return present.context == context && present.function == listener;
    });
    if (known)
        return S_FALSE;
    listeners.push_back({context, listener});
    return S_OK;
}

HRESULT KJSApiEvent::removeListener(const QString& name, const KJSContext& context, const KJSVariant& listener,
                                    KJSVariant& error)
{
    const auto found = m_listeners.find(name);
    std::size_t removed = 0;
    if (found != m_listeners.end()) {
        removed = std::erase_if(found->second, [&](const Listener& present) {
            return present.context == context && (listener.isEmpty() || present.function == listener);
        });
        if (found->second.empty())
            m_listeners.erase(found);
    }
    if (removed == 0) {
        error.assignString(QStringLiteral("removeEventListener: no such listener of %1").arg(name));
        return E_FAIL;
    }
    return S_OK;
}

HRESULT KJSApiEvent::dispatch(const QString& name, const KJSContext& target, const KJSVariantList& arguments)
{
    const auto found = m_listeners.find(name);
    if (found == m_listeners.end())
        return S_FALSE;
    // A listener may remove itself or others while it is told.
    const std::vector<Listener> listeners = found->second;
    for (const Listener& listener : listeners) {
        if (target.isAll() || listener.context == target)
            emit delivered(listener.context, name, listener.function, arguments);
    }
    return S_OK;
}

HRESULT KJSApiEvent::allEventInfo(KJSVariant& result) const
{
    KJSVariantList names;
    for (const auto& [name, listeners] : m_listeners)
        names.emplace_back(name);
    result = KJSVariant(std::move(names));
    return S_OK;
}

int KJSApiEvent::listenerCount(const QString& name) const
{
    const auto found = m_listeners.find(name);
    return found == m_listeners.end() ? 0 : int(found->second.size());
}
