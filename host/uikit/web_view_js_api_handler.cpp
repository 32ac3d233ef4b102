/*
 * Keeps the table from name space to handler and unpacks call arguments. Handlers are held weakly,
 * so their owners may delete them at any time.
 */
#include "uikit/web_view_js_api_handler.h"

#include "uikit/web_view_asyn_js_object.h"
#include "uikit/web_view_js_context.h"

KxWebViewJSApiHandler::KxWebViewJSApiHandler(QObject* parent, KxWebViewAsynJSObject* jsObject)
    : QObject(parent)
    , m_jsObject(jsObject)
{
}

KxWebViewJSApiHandler::~KxWebViewJSApiHandler() = default;

KxWebViewAsynJSObject* KxWebViewJSApiHandler::jsObject() const
{
    return m_jsObject;
}

void KxWebViewJSApiHandler::setHandler(const QString& nameSpace, KxWebViewJSApiHandler* handler)
{
    if (nameSpace.isEmpty() || !handler)
        return;
    m_handlers[nameSpace] = handler;
}

KxWebViewJSApiHandler* KxWebViewJSApiHandler::findHandler(const QString& nameSpace) const
{
    const auto entry = m_handlers.find(nameSpace);
    // Null means either an unknown name space or a handler since deleted.
    return entry == m_handlers.end() ? nullptr : entry->second.data();
}

bool KxWebViewJSApiHandler::isHandlersValid() const
{
    // Entries of deleted handlers still count.
    return !m_handlers.empty();
}

QVariantMap KxWebViewJSApiHandler::parseContextArgs(const KxWebViewJSContext& context, bool fromParams)
{
    using Context = KxWebViewJSContext;
    // For method "open" with params {"id": 7}, this gives {id: 7}; the other branch gives {method:
    // "open", params: {id: 7}}.
    if (fromParams)
        return context.getMap(Context::kParamsKey);
    return {{Context::kMethodKey, context.getValue(Context::kMethodKey)},
            {Context::kParamsKey, context.getValue(Context::kParamsKey)}};
}
