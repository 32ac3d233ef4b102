#include "uikit/web_view_asyn_js_object.h"

#include "uikit/logger.h"
#include "uikit/web_engine.h"
#include "uikit/web_view_bridge.h"
#include "uikit/web_view_container.h"
#include "uikit/web_view_js_context.h"

#include <QMetaMethod>

namespace {

constexpr QChar kNameSpaceSeparator = u'.';

/// The index of `handler`'s method `name(KxWebViewJSContext&)` that a page may call, or -1.
int callableMethod(const QObject* handler, const QString& name)
{
    if (name.isEmpty())
        return -1;
    const QByteArray signature = QMetaObject::normalizedSignature(name.toUtf8() + "(KxWebViewJSContext&)");
    const int index = handler->metaObject()->indexOfMethod(signature.constData());
    if (index < 0 || handler->metaObject()->method(index).methodType() == QMetaMethod::Signal)
        return -1;
    return index;
}

} // namespace

KxWebViewAsynJSObject::KxWebViewAsynJSObject(KxWebViewContainer* container)
    : KxWebViewJSApiHandler(container, this)
    , m_container(container)
{
}

KxWebViewAsynJSObject::~KxWebViewAsynJSObject() = default;

KxWebViewContainer* KxWebViewAsynJSObject::webViewContainer() const
{
    return m_container;
}

void KxWebViewAsynJSObject::setWebViewContainer(KxWebViewContainer* container)
{
    m_container = container;
}

void KxWebViewAsynJSObject::initHandlers()
{
}

void KxWebViewAsynJSObject::publishResult(const KxWebViewJSContext& context)
{
    KxWebViewBridge::answer(context);
}

KxJSApiEventHandler* KxWebViewAsynJSObject::eventHandler() const
{
    return m_bridge ? m_bridge->eventHandler() : nullptr;
}

void KxWebViewAsynJSObject::handleMethod(const QString& method, KxWebViewJSContext& context)
{
    QObject* handler = this;
    QString name = method;
    if (const int dot = method.lastIndexOf(kNameSpaceSeparator); dot >= 0) {
        handler = findHandler(method.left(dot));
        name = method.mid(dot + 1);
    }
    // The method may run an event loop in which this object goes; the answer needs only the context.
    if (!handler || !doCallFunction(name, context, handler)) {
        const QString message = QStringLiteral("The page called \"%1\", which is no page method.").arg(method);
        KxLoggerLite::writeWarning(kx::webengine::kLogTag, message.toStdWString());
        KxWebViewBridge::refuse(context, message);
        return;
    }
    if (!context.result().isNull() || context.isDefaultPublishResult())
        KxWebViewBridge::answer(context);
}

bool KxWebViewAsynJSObject::doCallFunction(const QString& method, KxWebViewJSContext& context, QObject* handler)
{
    const int index = handler ? callableMethod(handler, method) : -1;
    if (index < 0)
        return false;
    void* arguments[] = {nullptr, &context};
    QMetaObject::metacall(handler, QMetaObject::InvokeMetaMethod, index, arguments);
    return true;
}

void KxWebViewAsynJSObject::setBridge(KxWebViewBridge* bridge)
{
    m_bridge = bridge;
}
