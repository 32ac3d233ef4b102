// The methods with which the panel's page lists and edits the local work areas and their tabs, and its plumbing.
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_tags.h"
#include "manager/tab_menu_actions.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_json.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "uikit/web_view_js_context.h"

using namespace KCrossTerminalJsAnswer;

namespace {

const QString kWorkAreaId = QStringLiteral("workAreaId");
const QString kTagId = QStringLiteral("tagId");

/// Close mode of a tab that the panel closes.
constexpr int kPanelCloseMode = 1;

KVelkaWorkArea* findArea(const QString& workAreaId)
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    return manager ? manager->getWorkArea(workAreaId) : nullptr;
}

/// Shown in a window of its own, as the one that window shows.
bool isShownInItsWindow(const KVelkaWorkArea* area)
{
    return area && area->getMainWindow() && area->isVisible();
}

KVelkaMainWindow* currentMainWindow()
{
    KVelkaApplication* application = KVelkaApplication::instance();
    return application ? application->currentMainWindow() : nullptr;
}

} // namespace

void KVelkaCrossTerminalJsApi::getWorkareaAndTagsList(KxWebViewJSContext& context)
{
    setObjectText(context, generateWorkareaAndTagsJson());
}

void KVelkaCrossTerminalJsApi::closeWorkArea(KxWebViewJSContext& /*context*/)
{
    emit queryClose();
}

void KVelkaCrossTerminalJsApi::openTag(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    const QString tagId = params.value(kTagId).toString();
    const bool opened = KCrossTerminalTags::openTag(KVELKA_DECORATED_NAME, workAreaId, tagId);
    if (opened) {
        emit queryClose();
        logInfo("%1 : workAreaId = %2, tagId = %3", KVELKA_DECORATED_NAME, workAreaId, tagId);
    }
    setSuccess(context, opened);
}

void KVelkaCrossTerminalJsApi::closeWorkAreaTag(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    setSuccess(context, KCrossTerminalTags::closeTag(KVELKA_DECORATED_NAME, params.value(kWorkAreaId).toString(),
                                                     params.value(kTagId).toString(), kPanelCloseMode));
}

void KVelkaCrossTerminalJsApi::pageReady(KxWebViewJSContext& context)
{
    logInfo("%1 : called", KVELKA_DECORATED_NAME);
    emit sigBrowserLoadFinished();
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::reloadUrl(KxWebViewJSContext& context)
{
    logInfo("%1 : called", KVELKA_DECORATED_NAME);
    emit sigReloadUrl();
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::createWorkArea(KxWebViewJSContext& context)
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode()) {
        logInfo("%1 : Fail! is halfMode", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KVelkaWorkArea* area = KVelkaWorkAreaFace::createWorkArea();
    if (!area) {
        setSuccess(context, false);
        return;
    }
    area->setNewCreate(false);
    area->setDirty(true);
    setObjectText(context, createdWorkAreaToJson(area));
}

void KVelkaCrossTerminalJsApi::removeWorkArea(KxWebViewJSContext& context)
{
    const QString workAreaId = args(context).value(kWorkAreaId).toString();
    if (workAreaId.isEmpty()) {
        logInfo("%1 : Fail! workAreaId is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    const bool inCurrentWindow = isCurrentVelkaMainWindow(workAreaId);
    if (!KVelkaWorkAreaFace::removeWorkArea(workAreaId)) {
        logInfo("%1 : Fail! workAreaId: %2", KVELKA_DECORATED_NAME, workAreaId);
        setSuccess(context, false);
        return;
    }
    if (inCurrentWindow) {
        logInfo("%1 : removed workArea is in current velkaMainWiondw", KVELKA_DECORATED_NAME);
        emit queryClose();
    }
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::renameWorkArea(KxWebViewJSContext& context)
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode()) {
        logWarning("%1 : conditions are not met!", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    const QVariantMap params = args(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    const QString name = params.value(QStringLiteral("name")).toString();
    if (workAreaId.isEmpty() || name.isEmpty()) {
        logError("%1 : workAreaId/workAreaName is emptry!", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KVelkaWorkArea* area = manager->getWorkArea(workAreaId);
    if (!area) {
        logError("%1 : workArea is nullptr!", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KVelkaWorkAreaData data = area->getData();
    data.name = name;
    area->setData(data);
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::switchWorkArea(KxWebViewJSContext& context)
{
    const QString workAreaId = args(context).value(kWorkAreaId).toString();
    if (workAreaId.isEmpty()) {
        logInfo("%1 : workAreaId is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    emit queryClose();
    const bool switched = isShownInItsWindow(findArea(workAreaId))
                              ? KVelkaWorkAreaFace::switchWorkArea(panelMainWindow(), workAreaId)
                              : KVelkaWorkAreaFace::openWorkAreaInNewWindow(workAreaId);
    setSuccess(context, switched);
}

void KVelkaCrossTerminalJsApi::forceSaveWorkArea(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    if (workAreaId.isEmpty()) {
        logError("%1 : workAreaId is emptry!", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KVelkaWorkArea* area = findArea(workAreaId);
    if (!area) {
        logError("%1 : workArea is nullptr!", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    area->setForceSave(params.value(QStringLiteral("isSave"), true).toBool());
    area->setDirty(true);
    logInfo("%1 : workAreaId = %2, force save workArea sucess.", KVELKA_DECORATED_NAME, workAreaId);
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::popupMenu(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    const QString tagId = params.value(kTagId).toString();
    if (workAreaId.isEmpty() || tagId.isEmpty()) {
        logInfo("%1 : workAreaId or tagId is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreaMenuActionManager* menus = manager ? manager->getWorkAreaMenuActionManager() : nullptr;
    if (!menus) {
        setSuccess(context, false);
        return;
    }
    menus->popupMenu(workAreaId, tagId, QStringLiteral("crossterminalPanel"), QString());
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::previewTagStart(KxWebViewJSContext& context)
{
    const QVariantMap params = args(context);
    const QString workAreaId = params.value(kWorkAreaId).toString();
    const QString tagId = params.value(kTagId).toString();
    const bool recordFlag = params.value(QStringLiteral("recordFlag"), true).toBool();
    if (recordFlag)
        m_lastSubPage = getCurrentSubPage();
    const bool shown = showTag(workAreaId, tagId);
    setSuccess(context, shown);
    logInfo("%1 : workAreaId = %2, tagId = %3, recordFlag = %4, ret = %5", KVELKA_DECORATED_NAME, workAreaId, tagId,
            recordFlag, shown);
}

void KVelkaCrossTerminalJsApi::previewTagEnd(KxWebViewJSContext& context)
{
    const bool shown = showTag({}, {});
    setSuccess(context, shown);
    logInfo("%1 : ret = %2", KVELKA_DECORATED_NAME, shown);
}

void KVelkaCrossTerminalJsApi::dragWorkarea(KxWebViewJSContext& context)
{
    const QStringList ids = args(context).value(QStringLiteral("workAreaIdList")).toString().split(QLatin1Char('|'));
    setSuccess(context, KVelkaWorkAreaFace::modifyWorkAreaOrder(ids));
}

void KVelkaCrossTerminalJsApi::isDarkSkin(KxWebViewJSContext& context)
{
    // The frame of this suite has no skin object of its own: the pages follow the system's light or dark choice.
    if (!KVelkaApplication::instance()) {
        context.result()["result"] = "velkaApp is nullptr";
        context.result()["callstatus"] = "error";
        return;
    }
    context.result()["result"] = "velkaApp->velkaSkin is nullptr";
    context.result()["callstatus"] = "error";
}

void KVelkaCrossTerminalJsApi::retrieveContainerSize(KxWebViewJSContext& /*context*/)
{
}
void KVelkaCrossTerminalJsApi::addEditMenu(KxWebViewJSContext& /*context*/)
{
}
void KVelkaCrossTerminalJsApi::removeEditMenu(KxWebViewJSContext& /*context*/)
{
}
void KVelkaCrossTerminalJsApi::openCloudManageSpace(KxWebViewJSContext& /*context*/)
{
}
void KVelkaCrossTerminalJsApi::onShowDeviceCenter()
{
}

bool KVelkaCrossTerminalJsApi::isCurrentVelkaMainWindow(const QString& workAreaId) const
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application) {
        logError("%1 : failed! velkaApp is nullptr", KVELKA_DECORATED_NAME);
        return false;
    }
    const KVelkaWorkArea* area = findArea(workAreaId);
    if (isShownInItsWindow(area) && area->getMainWindow() == application->currentMainWindow()) {
        logInfo("%1 : workArea is current velkaMainWindow", KVELKA_DECORATED_NAME);
        return true;
    }
    logInfo("%1 : workArea not is current velkaMainWindow", KVELKA_DECORATED_NAME);
    return false;
}

KVelkaSubPage* KVelkaCrossTerminalJsApi::getCurrentSubPage() const
{
    KVelkaApplication* application = KVelkaApplication::instance();
    if (!application) {
        logError("%1 : failed! velkaApp is nullptr", KVELKA_DECORATED_NAME);
        return nullptr;
    }
    KVelkaMainWindow* window = application->currentMainWindow();
    if (!window) {
        logError("%1 : failed! KVelkaMainWindow is nullptr", KVELKA_DECORATED_NAME);
        return nullptr;
    }
    KVelkaCentralArea* area = window->centralArea();
    if (!area) {
        logError("%1 : failed! KVelkaCentralArea is nullptr", KVELKA_DECORATED_NAME);
        return nullptr;
    }
    KVelkaPage* page = area->currentPage();
    if (!page) {
        logError("%1 : failed! KVelkaPage is nullptr", KVELKA_DECORATED_NAME);
        return nullptr;
    }
    KVelkaSubPages* subPages = page->subPages();
    if (!subPages) {
        logError("%1 : failed! KVelkaSubPages is nullptr", KVELKA_DECORATED_NAME);
        return nullptr;
    }
    return subPages->currentSubPage();
}

bool KVelkaCrossTerminalJsApi::showTag(const QString& workAreaId, const QString& tagId)
{
    logInfo("%1 : workAreaId = %2, tagId = %3", KVELKA_DECORATED_NAME, workAreaId, tagId);
    if (!KVelkaApplication::instance()) {
        logError("%1 : failed! velkaApp is nullptr", KVELKA_DECORATED_NAME);
        return false;
    }
    if (workAreaId.isEmpty() || tagId.isEmpty()) {
        // The end of a preview gives the page shown before it its place back.
        if (!m_lastSubPage) {
            logError("%1 : failed! lastSubPage is nullptr", KVELKA_DECORATED_NAME);
            return false;
        }
        m_lastSubPage->activate(QString(), /*focus=*/true);
        return true;
    }
    if (!isCurrentVelkaMainWindow(workAreaId)) {
        logError("%1 : failed! workArea not is in current velkaMainWiondw", KVELKA_DECORATED_NAME);
        return false;
    }
    return KVelkaWorkAreaFace::activeWorkareaItem(workAreaId, tagId, currentMainWindow(), /*isNewMainWindow=*/false);
}
