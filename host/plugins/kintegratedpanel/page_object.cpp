#include "page_object.h"

#include "uikit/js_api_event_handler.h"
#include "uikit/js_json_object.h"
#include "uikit/logger.h"
#include "uikit/web_view_js_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace {

constexpr auto kExtensionName = "crossTerminalPanel";
constexpr auto kVisibilityEvent = "panel.visibility";

} // namespace

KIntegratedPanelPageObject::KIntegratedPanelPageObject(KxWebViewContainer* container, QWidget* view)
    : KxWebViewAsynJSObject(container)
    , m_view(view)
{
    if (KJSCore* core = zaduvor::GetVNOJSCore()) {
        m_context = core->newPageContext();
        core->setPageView(m_context, view);
    }
}

KIntegratedPanelPageObject::~KIntegratedPanelPageObject()
{
    if (KJSCore* core = zaduvor::GetVNOJSCore())
        core->setPageView(m_context, nullptr);
}

KJSApiEvent* KIntegratedPanelPageObject::extensionEvents()
{
    if (m_events)
        return m_events;
    KJSCore* core = zaduvor::GetVNOJSCore();
    IJSExtentionObject* extension = core ? core->extension(QString::fromLatin1(kExtensionName)) : nullptr;
    qint32 classId = -1;
    if (!extension || !succeeded(extension->classId(&classId)))
        return nullptr;
    m_events = core->apiEvent(classId);
    // A listener of this page is the name of the event, which the page hears through its bridge.
    connect(m_events, &KJSApiEvent::delivered, this,
            [this](const KJSContext& context, const QString& name, const KJSVariant& /*listener*/,
                   const KJSVariantList& arguments) {
                if (!(context == m_context) || !eventHandler())
                    return;
                eventHandler()->broadcastEvent(name, arguments.empty() ? QString() : arguments.front().toText());
            });
    return m_events;
}

void KIntegratedPanelPageObject::crossTerminalPanel(KxWebViewJSContext& context)
{
    const QVariantMap params = parseContextArgs(context);
    const QString method = params.value("method").toString();
    KJSCore* core = zaduvor::GetVNOJSCore();
    Json::Value& answer = context.result();
    if (!core || method.isEmpty()) {
        answer["status"] = 1;
        answer["error"] = "the suite has no script object for this page";
        return;
    }
    extensionEvents();
    KJSVariantList arguments;
    for (const QJsonValue argument : QJsonValue::fromVariant(params.value("args")).toArray())
        arguments.push_back(KJSApiUtil::convertJsonToJSVariant(argument));
    KJSVariant result;
    KJSVariant error;
    const HRESULT status = core->call(QString::fromLatin1(kExtensionName), method, m_context, arguments, result, error);
    answer["status"] = status;
    answer["error"] = error.toText().toStdString();
    if (const auto json = queryInterface<IJSONValue>(result.unknown(), IID_IJSONValue))
        answer["result"] = json->getString("result", {}).toStdString();
    if (status != 0)
        KxLoggerLite::writeWarning(L"kintegratedpanel",
                                   QStringLiteral("%1 failed: %2").arg(method, error.toText()).toStdWString());
}

void KIntegratedPanelPageObject::closePanel(KxWebViewJSContext& context)
{
    context.setDefaultPublishResult(true);
    if (m_view)
        m_view->hide();
}

void KIntegratedPanelPageObject::notifyVisibility(bool shown)
{
    if (eventHandler())
        eventHandler()->broadcastEvent(
            kVisibilityEvent,
            QString::fromUtf8(QJsonDocument(QJsonObject{{"shown", shown}}).toJson(QJsonDocument::Compact)));
}
