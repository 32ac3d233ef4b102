/*
 * Lists the documents of one recently closed window for the page. getResidualWindowTabList checks
 * the arguments and turns the object from generateResidualTagsJson into compact JSON text. That
 * method finds the area through findWindowResidualArea, which reads it from its record when the
 * manager does not have it. Building the list also changes state: the area is marked as residual
 * again, and a window reopened earlier loses its mark in m_openedResidual, so that openFiles
 * accepts it once more.
 */
#include "crossterminaljsapipanel/panel_js_handle.h"

#include "crossterminaljsapipanel/page_call.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_area_json.h"

#include <QJsonDocument>

using namespace KPanelPageCall;

namespace {

constexpr auto kResidualIdKey = "residualId";
constexpr auto kWebSuffix = "webSuffix";

} // namespace

// Fails only for missing arguments. When the window cannot be listed, the page still gets success,
// with "{}" as the text.
qint32 KVelkaCrossTerminalPanelJsHandle::getResidualWindowTabList(IJSExtentionObject* /*object*/,
                                                                  const KJSContext& /*context*/, KJSArguments arguments,
                                                                  KJSVariant& result, KJSVariant& error)
{
    const QVariantMap map = argumentMap(arguments);
    if (map.isEmpty())
        return fail(error, QStringLiteral("getResidualWindowTabList::argMap is empty"));
    const QString residualId = map.value(kResidualIdKey).toString();
    if (residualId.isEmpty())
        return fail(error, QStringLiteral("getResidualWindowTabList::strResidualId is empty"));
    const QJsonObject list = generateResidualTagsJson(residualId);
    return succeedWithJson(result, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

// Answers false without a manager, so both callers test the manager first and do not take that
// false for "not shared".
bool KVelkaCrossTerminalPanelJsHandle::isSharedResidualArea(const QString& residualId) const
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return false;
    return residualId == manager->getResidualWorkAreaId(manager->getResidualUserId())
           || residualId == manager->getResidualWorkAreaId(KVelkaWorkAreaManager::getDefaultResidualId());
}

// The caller must have checked the manager, which is used here without a test. The reload does not
// guarantee an area, so the result can be null after it too.
KVelkaWorkArea* KVelkaCrossTerminalPanelJsHandle::findWindowResidualArea(const QString& residualId,
                                                                         const char* function)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (KVelkaWorkArea* area = manager->getResidualWorkArea(residualId))
        return area;
    // Tested before the reload, so that a window whose file is gone is logged and given up without
    // a read.
    if (!isResidualCfgValid(residualId)) {
        logInfo("%1, getResidualCfgFilePath file not exists strResidualId: %2, residualCfgFile: %3", function,
                residualId, residualCfgFilePath(residualId));
        return nullptr;
    }
    manager->reloadResidualWorkAreas(/*useSettingsUser=*/false, residualId);
    return manager->getResidualWorkArea(residualId);
}

// The refusals come first because the area is changed afterwards: an empty id, a shared list or a
// window that is open returns an empty object and leaves the area's residual state alone.
QJsonObject KVelkaCrossTerminalPanelJsHandle::generateResidualTagsJson(const QString& residualId)
{
    constexpr auto function = "KVelkaCrossTerminalPanelJsHandle::generateResidualTagsJson";
    if (residualId.isEmpty()) {
        logError("%1, strResidualId is empty", function);
        return {};
    }
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager) {
        logError("%1, KVelkaWorkAreaManager::instance() is nullptr, strResidualId: %2", function, residualId);
        return {};
    }
    // The shared list of closed documents is no window: taken for one, it would stop keeping what closes next.
    if (isSharedResidualArea(residualId)) {
        logError("%1, strResidualId: %2 is the shared residual area", function, residualId);
        return {};
    }
    KVelkaWorkArea* area = findWindowResidualArea(residualId, function);
    if (!area)
        return {};
    // Reopened and still open: taken for a closed window, its area would keep its documents among the closed
    // records instead of the window's, and the window would not come back after a crash.
    if (!area->isResidual() && area->getMainWindow()) {
        logInfo("%1, strResidualId: %2 is open in a window", function, residualId);
        return {};
    }

    // Undoes the setResidual(false) with which openFiles ends, now that the window is closed
    // again.
    area->setResidual(true);
    // Without clearing the loaded mark, ensureLoaded below would keep the documents from before
    // the reopening.
    if (m_openedResidual.value(residualId)) {
        // Reopened since: read the window's record again, and let it be reopened once more.
        if (area->isLoaded())
            area->setLoaded(false);
        m_openedResidual.remove(residualId);
    }
    area->setResidualType(KVelkaWorkArea::WindowResidual);
    // Has to follow the reset above, and comes before the items are collected, as an area not read
    // yet has none to show.
    area->ensureLoaded(/*useSettingsUser=*/false, residualId);
    const QList<KVelkaWorkAreaItem*> items = liveItemsSorted(*area, lessByTabIndex);

    const int limit = KCrossTerminalPanelConfig::maxWindowResidualVisibilityNum();
    const bool newFormat = KCrossTerminalPanelConfig::isNewJsonParamFormat();
    QJsonArray tags;
    for (KVelkaWorkAreaItem* item : items) {
        // The limit counts finished tags, not items looked at: with a limit of 2 and items A, B, C
        // and D, where A has no work area, the list holds B and C.
        if (tags.size() >= limit)
            break;
        KVelkaWorkArea* owner = item->getWorkArea();
        if (!owner)
            continue;
        // Often null for a closed document; the tag then says not open and has an empty suffix.
        KVelkaSubPage* subPage = item->getSubPage();
        KTagJsonContext context;
        context.areaVisible = owner->isVisible();
        context.isOpen = subPage && subPage->isOpened();
        context.webSuffix = subPage ? subPage->property(kWebSuffix).toString() : QString();
        context.lastAccessTime = item->getLastClosedDateTime();
        context.workAreaId = owner->getUid();
        context.status = owner->getStatus();
        // The path is left out of the tag only in the new parameter format.
        context.skipPath = newFormat;
        tags.append(tagToJson(item->getRecoverItem(), context));
    }
    QJsonObject list;
    // An empty list gets no "close" key at all, so the page sees an empty object and not an empty
    // array.
    if (!tags.isEmpty())
        list.insert("close", tags);
    logInfo("%1, strResidualId: %2, itemCnt: %3 ", function, residualId, tags.size());
    return list;
}
