#include "crossterminaljsapipanel/panel_js_api.h"

#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "manager/plugin_settings.h"
#include "manager/work_area_manager.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_json.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "uikit/js_api_event_handler.h"
#include "uikit/json_helper.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QString compactText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

KVelkaCrossTerminalJsApi::KVelkaCrossTerminalJsApi(KVelkaCrossTerminalJsWrapper* wrapper)
    : KxWebViewJSApiHandler(wrapper, wrapper)
    , m_wrapper(wrapper)
    , m_settings(QSharedPointer<KVelkaWorkAreaSettings>::create())
    , m_panel(wrapper ? wrapper->panel() : nullptr)
{
}

KVelkaCrossTerminalJsApi::~KVelkaCrossTerminalJsApi() = default;

void KVelkaCrossTerminalJsApi::pushEvent(const QString& name, const QString& json, const char* caller) const
{
    KxJSApiEventHandler* events = m_wrapper ? m_wrapper->eventHandler() : nullptr;
    if (!events) {
        logError("%1 : eventHandler() invalid!", QString::fromLatin1(caller));
        return;
    }
    events->broadcastEvent(name, json);
}

void KVelkaCrossTerminalJsApi::notifyJsRefreshDevices(const QString& json)
{
    logInfo("%1 : %2", Q_FUNC_INFO, json);
    pushEvent(QStringLiteral("softbus.event.updateSoftbussDevices"), json, Q_FUNC_INFO);
}

void KVelkaCrossTerminalJsApi::notifyJsRefreshTags(const QString& json)
{
    logInfo("%1 : %2", Q_FUNC_INFO, json);
    pushEvent(QStringLiteral("softbus.event.updateSoftbussTags"), json, Q_FUNC_INFO);
}

void KVelkaCrossTerminalJsApi::notifyJsRefreshWebContainer()
{
    const QString json = compactText(generateWorkareaAndTagsJson());
    logInfo("%1 : %2", Q_FUNC_INFO, json);
    pushEvent(QStringLiteral("softbus.event.containerRefresh"), json, Q_FUNC_INFO);
}

void KVelkaCrossTerminalJsApi::notifyJsRefreshWorkareaData()
{
    const QString json = compactText(generateWorkareaAndTagsJson());
    logInfo("%1 : %2", Q_FUNC_INFO, json);
    pushEvent(QStringLiteral("softbus.event.updateWorkarea"), json, Q_FUNC_INFO);
}

void KVelkaCrossTerminalJsApi::onPanelHide()
{
    const QString name = QStringLiteral("softbus.event.hidePanel");
    logInfo("%1 : broadcastEvent: %2", Q_FUNC_INFO, name);
    pushEvent(name, JsonHelper::convertQJsonToString(QJsonObject{{QStringLiteral("isSuccess"), true}}), Q_FUNC_INFO);
}

KVelkaCrossTerminalPanelSubWidget* KVelkaCrossTerminalJsApi::getSubWidget() const
{
    return m_subWidget;
}

QJsonObject KVelkaCrossTerminalJsApi::generateWorkareaAndTagsJson() const
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (!manager) {
        logError("%1 : KVelkaWorkAreaManager::instance() is nullptr", Q_FUNC_INFO);
        return {};
    }
    KVelkaWorkAreaFace::ensureAllWorkAreasLoaded();
    QJsonArray open;
    QJsonArray close;
    for (KVelkaWorkArea* area : manager->sortedWorkAreas()) {
        if (area->isVisible())
            open.append(workAreaToJson(area));
        else if (!area->getData().isDefault && area->getItems().isEmpty())
            // A hidden empty area is left over from a creation that was never switched to.
            KVelkaWorkAreaFace::removeWorkArea(area->getUid());
        else
            close.append(workAreaToJson(area));
    }
    return {{QStringLiteral("open"), open}, {QStringLiteral("close"), close}};
}

QWidget* KVelkaCrossTerminalJsApi::panel() const
{
    return m_panel;
}

KVelkaPage* KVelkaCrossTerminalJsApi::panelStartPage(const QString& caller) const
{
    if (!KVelkaApplication::instance()) {
        logInfo("%1: failed! velkaApp is nullptr", caller);
        return nullptr;
    }
    KVelkaMainWindow* window = panelMainWindow();
    if (!window) {
        logInfo("%1: failed! velkaMainWindow is nullptr", caller);
        return nullptr;
    }
    KVelkaCentralArea* area = window->centralArea();
    if (!area) {
        logInfo("%1: failed! velkaCentralArea is nullptr", caller);
        return nullptr;
    }
    KVelkaPage* page = area->pageByType(0);
    if (!page)
        logInfo("%1: failed! velkaPage is nullptr", caller);
    return page;
}
