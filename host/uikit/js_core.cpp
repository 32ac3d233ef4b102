#include "uikit/js_core.h"

#include <algorithm>

namespace {

KJSCore* g_core = nullptr;

} // namespace

KJSCore::KJSCore(QObject* parent)
    : QObject(parent)
{
    g_core = this;
}

KJSCore::~KJSCore()
{
    if (g_core == this)
        g_core = nullptr;
}

qint32 KJSCore::assignClassId()
{
    return ++m_lastClassId;
}

KJSApiEvent* KJSCore::apiEvent(qint32 classId)
{
    auto& event = m_apiEvents[classId];
    if (!event)
        event = new KJSApiEvent(classId, this);
    return event;
}

HRESULT KJSCore::registerExtension(IJSExtentionObject* object, void* hostTypeInfo, void* completion, int /*flags*/)
{
    if (!object || !hostTypeInfo)
        return E_INVALIDARG;
    const HRESULT registered = object->registerMethods(hostTypeInfo, completion);
    if (!succeeded(registered))
        return registered;
    // Without its event object, nothing the object pushes would reach a page.
    object->setApiEvent();
    return S_OK;
}

HRESULT KJSCore::addMethod(KJSMethodTable& table, KJSMethodRecord method)
{
    if (method.name.isEmpty() || !method.function)
        return E_INVALIDARG;
    table.push_back(std::move(method));
    return S_OK;
}

HRESULT KJSCore::completeRegistration(IJSExtentionObject* object, const KJSMethodTable& table, void* hostTypeInfo)
{
    const QString name = static_cast<const KJSHostTypeInfo*>(hostTypeInfo)->name;
    if (!object || name.isEmpty())
        return E_INVALIDARG;
    m_extensions[name] = Extension{KJSPtr<IJSExtentionObject>::retain(object), table};
    return S_OK;
}

const KJSMethodRecord* KJSCore::findMethod(const KJSMethodTable& table, int index,
                                           IJSExtentionObject::Lookup /*lookup*/) const
{
    // Every record of this core answers all three lookups.
    if (index < 0 || index >= int(table.size()))
        return nullptr;
    return &table[std::size_t(index)];
}

void KJSCore::callEnded(IJSExtentionObject* /*object*/)
{
}

HRESULT KJSCore::call(const QString& object, const QString& method, const KJSContext& context,
                      const KJSVariantList& arguments, KJSVariant& result, KJSVariant& error)
{
    const auto found = m_extensions.find(object);
    if (found == m_extensions.end()) {
        error.assignString(QStringLiteral("no script object %1").arg(object));
        return E_FAIL;
    }
    const KJSMethodTable& table = found->second.methods;
    const auto record = std::find_if(table.begin(), table.end(),
                                     [&](const KJSMethodRecord& present) { return present.name == method; });
    if (record == table.end()) {
        error.assignString(QStringLiteral("%1 has no method %2").arg(object, method));
        return E_FAIL;
    }
    const KJSPtr<IJSExtentionObject> extension = found->second.object;
    return extension->invokeByIndex(int(record - table.begin()), context, arguments, result, error);
}

QStringList KJSCore::methods(const QString& object) const
{
    QStringList names;
    const auto found = m_extensions.find(object);
    if (found != m_extensions.end()) {
        for (const KJSMethodRecord& method : found->second.methods)
            names << method.name;
    }
    return names;
}

IJSExtentionObject* KJSCore::extension(const QString& object) const
{
    const auto found = m_extensions.find(object);
    return found == m_extensions.end() ? nullptr : found->second.object.get();
}

void KJSCore::setPageView(const KJSContext& context, QObject* view)
{
    m_pageViews[{context.page, context.frame}] = view;
}

QObject* KJSCore::pageView(const KJSContext& context) const
{
    const auto found = m_pageViews.find({context.page, context.frame});
    return found == m_pageViews.end() ? nullptr : found->second.data();
}

KJSContext KJSCore::newPageContext()
{
    return {++m_lastPage, 0};
}

KJSCore* zaduvor::GetVNOJSCore()
{
    return g_core;
}
