#include "crossterminaljsapipanel/panel_js_handle.h"

#include "crossterminaljsapipanel/page_call.h"
#include "crossterminaljsapipanel/panel_js_event_obj.h"
#include "crossterminaljsapipanel/panel_util.h"
#include "uikit/js_api_util.h"
#include "uikit/task_poster.h"
#include "workarea/log.h"

#include <QCoreApplication>

using namespace KPanelPageCall;

namespace {

constexpr auto kChangeEvent = "event.workarea.changedlistener";
constexpr auto kShownKey = "bCrossTerminalPanelShow";

using ListenerOperation = HRESULT (KJSApiEvent::*)(const QString&, const KJSContext&, const KJSVariant&, KJSVariant&);

// Guarded: the handle goes with the application, and a later application gets a handle of its own.
QPointer<KVelkaCrossTerminalPanelJsHandle> g_handle;

/// The event object of the calling extension object, or null with the reason for the page.
KJSApiEvent* callerEvents(IJSExtentionObject* object, KJSVariant& error)
{
    if (!object) {
        fail(error, QStringLiteral("empty KVelkaCrossTerminalPanelJsEventObj obj"));
        return nullptr;
    }
    KJSApiEvent* event = static_cast<KVelkaCrossTerminalPanelJsEventObj*>(object)->apiEvent();
    if (!event)
        fail(error, QStringLiteral("empty KVelkaCrossTerminalPanelJsEventObj::ApiEvent obj"));
    return event;
}

/// Adds or removes a listener of the change event for the calling page, through the caller's event object. The
/// page must pass the listener; a listener that the event object refuses fails the call.
qint32 changeListener(ListenerOperation operation, const char* method, IJSExtentionObject* object,
                      const KJSContext& context, KJSArguments arguments, KJSVariant& result, KJSVariant& error)
{
    KJSApiEvent* event = callerEvents(object, error);
    if (!event)
        return kFailed;
    if (arguments.empty())
        return fail(error, QStringLiteral("%1: a listener is needed").arg(QLatin1String(method)));
    if (!succeeded((event->*operation)(QString::fromLatin1(kChangeEvent), context, arguments.front(), error)))
        return kFailed;
    return succeed(result);
}

} // namespace

KVelkaCrossTerminalPanelJsHandle::KVelkaCrossTerminalPanelJsHandle(QObject* parent)
    : QObject(parent)
{
}

KVelkaCrossTerminalPanelJsHandle* KVelkaCrossTerminalPanelJsHandle::getInstance()
{
    if (g_handle)
        return g_handle;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    g_handle = new KVelkaCrossTerminalPanelJsHandle(application);
    connect(application, &QCoreApplication::aboutToQuit, g_handle.data(),
            &KVelkaCrossTerminalPanelJsHandle::onAboutToQuit);
    return g_handle;
}

void KVelkaCrossTerminalPanelJsHandle::setPanelJsObjApiEvent(KJSApiEvent* apiEvent)
{
    if (apiEvent && !m_panelJsObjApiEvent)
        m_panelJsObjApiEvent = apiEvent;
}

void KVelkaCrossTerminalPanelJsHandle::setPanelUtil(KVelkaCrossTerminalPanelUtil* panelUtil)
{
    if (!panelUtil) {
        logError("%1 : panelUtil is nullptr", "KVelkaCrossTerminalPanelJsHandle::setPanelUtil");
        return;
    }
    m_panelUtil = panelUtil;
}

qint32 KVelkaCrossTerminalPanelJsHandle::addChangeListener(IJSExtentionObject* object, const KJSContext& context,
                                                           KJSArguments arguments, KJSVariant& result,
                                                           KJSVariant& error)
{
    return changeListener(&KJSApiEvent::addListener, "addChangeListener", object, context, arguments, result, error);
}

qint32 KVelkaCrossTerminalPanelJsHandle::removeChangeListener(IJSExtentionObject* object, const KJSContext& context,
                                                              KJSArguments arguments, KJSVariant& result,
                                                              KJSVariant& error)
{
    return changeListener(&KJSApiEvent::removeListener, "removeChangeListener", object, context, arguments, result,
                          error);
}

void KVelkaCrossTerminalPanelJsHandle::notifyRefreshListData()
{
    if (!m_CrossTerminalPanelShow)
        return;
    if (!m_panelJsObjApiEvent) {
        logError("%1 : m_panelJsObjApiEvent is nullptr", "KVelkaCrossTerminalPanelJsHandle::notifyRefreshListData");
        return;
    }
    KJSVariant text;
    text.assignString(KJSApiUtil::convertQJsonObjectToJsonString(generateWorkareaAndTagsJson()));
    m_panelJsObjApiEvent->dispatch(QString::fromLatin1(kChangeEvent), KJSContext::all(), {text});
}

qint32 KVelkaCrossTerminalPanelJsHandle::updatePanelVisibleState(IJSExtentionObject* /*object*/,
                                                                 const KJSContext& /*context*/, KJSArguments arguments,
                                                                 KJSVariant& result, KJSVariant& error)
{
    const QVariantMap map = argumentMap(arguments);
    if (map.isEmpty())
        return fail(error, QStringLiteral("updatePanelVisibleState::argMap is empty"));
    m_CrossTerminalPanelShow = map.value(QString::fromLatin1(kShownKey), true).toBool();
    if (m_panelUtil)
        m_panelUtil->updatePanelVisibleState(m_CrossTerminalPanelShow);
    logInfo("%1 : m_CrossTerminalPanelShow = %2", "KVelkaCrossTerminalPanelJsHandle::updatePanelVisibleState",
            m_CrossTerminalPanelShow);
    return succeed(result);
}

void KVelkaCrossTerminalPanelJsHandle::onAboutToQuit()
{
    m_isQuitting = true;
    delete m_taskPoster;
    m_taskPoster = nullptr;
}

void KVelkaCrossTerminalPanelJsHandle::onResidualRunComplete(const QStringList& residualUids)
{
    logInfo("%1, removed listResidualuid: %2", "KVelkaCrossTerminalPanelJsHandle::onResidualRunComplete",
            residualUids.join(','));
}
