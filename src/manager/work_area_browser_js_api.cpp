/*
 * Answers the calls that the work-area page makes through its script bridge. A handler typically
 * reads text parameters from the call context, works on an area through the manager or
 * KVelkaWorkAreaFace, and writes compact JSON into the context's result; several leave without a
 * result when the manager or area is missing. After an area is created or removed, refreshPage
 * runs a callback in the page. The popup's geometry, its anchor and the marker for user changes
 * are reached through m_webView, while closing and showing the popup are requested by signals.
 */
#include "manager/work_area_browser_js_api.h"

#include "labelsync/label_sync_js_api_handler.h"
#include "manager/tab_menu_actions.h"
#include "manager/work_area_browser.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/thumbnail_mgr.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_area_json.h"

#include "frame/application.h"
#include "frame/browser_widget.h"
#include "frame/plugin_widget.h"
#include "runtime/config.h"
#include "uikit/js_api_event_handler.h"
#include "uikit/web_view_container.h"
#include "uikit/web_view_js_context.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

// The page gets its answer as JSON text in the "result" entry, not as a structured value.
void setJsonResult(KxWebViewJSContext& context, const QJsonDocument& document)
{
    context.result()["result"] = document.toJson(QJsonDocument::Compact).toStdString();
}

void setResult(KxWebViewJSContext& context, const QJsonObject& object)
{
    setJsonResult(context, QJsonDocument(object));
}

void setResult(KxWebViewJSContext& context, bool success)
{
    setResult(context, QJsonObject{{QStringLiteral("isSuccess"), success}});
}

// An absent parameter gives an empty string, so a handler cannot tell it from one that was sent
// empty.
QString param(const KxWebViewJSContext& context, const QString& key)
{
    return context.getMap(QString::fromLatin1(KxWebViewJSContext::kParamsKey)).value(key).toString();
}

QJsonObject workAreaObject(KVelkaWorkArea* area)
{
    const KVelkaWorkAreaData& data = area->getData();
    // The stored name stands in when the area finds no item for its active id; otherwise the
    // item's current title wins.
    QString activeName = data.activeItemName;
    if (KVelkaWorkAreaItem* active = area->getItem(area->getActiveItemId()))
        activeName = active->getRecoverItem().title;
    return {
        {QStringLiteral("workAreaId"), data.id},
        {QStringLiteral("name"), data.name},
        {QStringLiteral("type"), data.deviceType},
        {QStringLiteral("deviceName"), data.deviceName},
        {QStringLiteral("tagNum"), area->getItems().size()},
        {QStringLiteral("activeTagName"), activeName},
        {QStringLiteral("customColor"), data.color},
        {QStringLiteral("status"), workAreaStatusText(area->getStatus())},
        {QStringLiteral("isDefault"), data.isDefault},
    };
}

/// Where the page says the document lies: its address, its virtual path, else the folder of its file.
QString locationText(const KVelkaWorkAreaRecoverItem& record)
{
    QString url = record.extendMap.value(QStringLiteral("url")).toString();
    if (!url.isEmpty())
        return url;
    QString virtualPath = record.extendMap.value(QStringLiteral("virtualPath")).toString();
    if (!virtualPath.isEmpty())
        return virtualPath;
    // Matches a backslash or a slash, so both path styles work: "/docs/a.txt" gives "/docs". A
    // path without a separator is returned whole, and "/a.txt" gives an empty string, as its only
    // separator is at position 0.
    static const QRegularExpression separator(QStringLiteral("\\\\|/"));
    const int last = record.filePath.lastIndexOf(separator);
    return last < 0 ? record.filePath : record.filePath.left(last);
}

QJsonObject tagObject(KVelkaWorkAreaItem* item, const QString& activeItemId, KVelkaWorkAreaThumbnailMgr* thumbnails)
{
    const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
    QString preview;
    // Without a thumbnail manager or a picture the preview stays an empty string, and the tag is
    // still listed.
    if (thumbnails) {
        const QImage picture = thumbnails->getImage(record.id);
        if (!picture.isNull())
            preview = QString::fromLatin1(KVelkaWorkAreaHelper::imageToBase64Png(picture));
    }
    return {
        {QStringLiteral("tagId"), record.id},
        {QStringLiteral("name"), record.title},
        {QStringLiteral("path"), locationText(record)},
        {QStringLiteral("preview"), preview},
        {QStringLiteral("size"), record.fileSize},
        {QStringLiteral("isActive"), record.id == activeItemId},
        {QStringLiteral("type"), KVelkaPluginWidget::convertWidgetType(record.pageType)},
        {QStringLiteral("suffix"), record.suffix},
        {QStringLiteral("isDirty"), record.extendMap.value(QStringLiteral("isDirty")).toBool()},
    };
}

/// Sets one text field of the area of "workAreaId" to the parameter `key`; success, or no result for an unknown
/// area or, with `refusedWhenIndependent`, in independent mode.
void setAreaField(KxWebViewJSContext& context, QString KVelkaWorkAreaData::*field, const QString& key,
                  bool refusedWhenIndependent)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || (refusedWhenIndependent && manager->isIndependentMode()))
        return;
    KVelkaWorkArea* area = manager->getWorkArea(param(context, QStringLiteral("workAreaId")));
    if (!area)
        return;
    // Works on a copy: one member is changed through the member pointer and the whole record goes
    // back through setData, so the other fields keep their values.
    KVelkaWorkAreaData data = area->getData();
    data.*field = param(context, key);
    area->setData(data);
    setResult(context, true);
}

} // namespace

KVelkaWorkAreaBrowserJsApi::KVelkaWorkAreaBrowserJsApi(KVelkaWorkAreaBrowser* /*browser*/,
                                                       KxWebViewContainer* container, KVelkaBrowserWidgetBase* webView)
    : KVelkaCommonJSAPI(container)
    , m_webView(webView)
{
}

KVelkaWorkAreaBrowserJsApi::~KVelkaWorkAreaBrowserJsApi() = default;

void KVelkaWorkAreaBrowserJsApi::initHandlers()
{
    // Once the handlers are in place, another call must not build a second label-sync handler and
    // a second connection.
    if (isHandlersValid())
        return;
    auto* labelSync = new KLabelSyncJSApiHandler(this, this);
    setHandler(QStringLiteral("softbus.common"), labelSync);
    // Queued, so the close request arrives from the event loop after the emitting handler has
    // returned, not in the middle of its call.
    connect(labelSync, &KLabelSyncJSApiHandler::queryClose, this, &KVelkaWorkAreaBrowserJsApi::queryClose,
            Qt::QueuedConnection);
    KVelkaCommonJSAPI::initHandlers();
}

void KVelkaWorkAreaBrowserJsApi::refreshPage()
{
    if (KxWebViewContainer* container = webViewContainer())
        container->executeJavaScript(QStringLiteral("onRefreshCallback()"));
}

void KVelkaWorkAreaBrowserJsApi::refreshDeviceTags(const QString& json)
{
    KxJSApiEventHandler* events = eventHandler();
    if (!events)
        return;
    logInfo(kAddOnLog, "%1:%2", QStringLiteral("KVelkaWorkAreaBrowserJsApi::refreshDeviceTags"), json);
    events->broadcastEvent(QStringLiteral("softbus.event.updateSoftbussDeviceAndTags"), json);
}

// Has the area loaded before its items are read and keeps the area's own order. An unknown area
// gives an empty list, and items whose pointer has gone null are skipped.
QStringList KVelkaWorkAreaBrowserJsApi::getWorkAreaTagIds(const QString& workAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager ? manager->getWorkArea(workAreaId) : nullptr;
    if (!area)
        return {};
    area->ensureLoaded(false, {});
    QStringList ids;
    for (const QPointer<KVelkaWorkAreaItem>& item : area->getItems())
        if (item)
            ids.append(item->getRecoverItem().id);
    return ids;
}

// Updates the items' document details before reading them, then sorts with lessByCreateTime, so
// the order can differ from that of getWorkAreaTagIds. An unknown area gives an empty array.
QJsonArray KVelkaWorkAreaBrowserJsApi::buildTagArray(const QString& workAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager ? manager->getWorkArea(workAreaId) : nullptr;
    if (!area)
        return {};
    area->ensureLoaded(false, {});
    area->updateItemsDocInfo();
    const QString activeItemId = area->getActiveItemId();
    const QList<KVelkaWorkAreaItem*> items = liveItemsSorted(*area, lessByCreateTime);
    QJsonArray tags;
    for (KVelkaWorkAreaItem* item : items)
        tags.append(tagObject(item, activeItemId, manager->getThumbnailMgr()));
    return tags;
}

void KVelkaWorkAreaBrowserJsApi::setSuccessResult(KxWebViewJSContext& context)
{
    setResult(context, true);
}

void KVelkaWorkAreaBrowserJsApi::setFailResult(KxWebViewJSContext& context)
{
    setResult(context, false);
}

KVelkaMainWindow* KVelkaWorkAreaBrowserJsApi::popupWindow() const
{
    auto* application = KVelkaApplication::instance();
    return application ? application->findRelativeVelkaMainWindow(m_webView.data()) : nullptr;
}

// The top-level widget around the web view, whose geometry the page reads and sets; null once the
// web view has gone.
QWidget* KVelkaWorkAreaBrowserJsApi::popupTopLevel() const
{
    return m_webView ? m_webView->window() : nullptr;
}

// The page can only ask to be shown: the call's parameters are not read and the signal carries
// true.
void KVelkaWorkAreaBrowserJsApi::setWebViewVisible(KxWebViewJSContext& /*context*/)
{
    logInfo(kAddOnLog, "%1", KVELKA_DECORATED_NAME);
    emit querySetVisible(true);
}

void KVelkaWorkAreaBrowserJsApi::getWorkAreaList(KxWebViewJSContext& context)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;
    // Done before the list is taken, so that it is not limited to the areas already loaded.
    KVelkaWorkAreaFace::ensureAllWorkAreasLoaded();
    QJsonArray list;
    for (KVelkaWorkArea* area : manager->sortedWorkAreas())
        list.append(workAreaObject(area));
    setJsonResult(context, QJsonDocument(list));
}

void KVelkaWorkAreaBrowserJsApi::getTagList(KxWebViewJSContext& context)
{
    const QString workAreaId = param(context, QStringLiteral("workAreaId"));
    const QStringList ids = getWorkAreaTagIds(workAreaId);
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreaThumbnailMgr* thumbnails = manager ? manager->getThumbnailMgr() : nullptr;
    // Collects just the ids without a picture: if the first and third of three tabs have one, only
    // the second is requested. Without a thumbnail manager the list stays empty, and the tags are
    // answered at once with empty previews.
    QStringList missing;
    if (thumbnails)
        for (const QString& id : ids)
            if (thumbnails->getImage(id).isNull())
                missing.append(id);
    if (missing.isEmpty()) {
        setJsonResult(context, QJsonDocument(buildTagArray(workAreaId)));
        return;
    }
    // The answer follows once the pictures are read; it is dropped when this page object has gone by then.
    QPointer<KVelkaWorkAreaBrowserJsApi> self(this);
    // The context is captured by value because the caller's reference need not outlive this call,
    // and `mutable` lets the copy be written. The tags are built inside the callback, so they
    // reflect the area as it is then, not as it was when the page asked.
    thumbnails->restoreImageListAsyn(missing, [self, context, workAreaId]() mutable {
        if (!self)
            return;
        setJsonResult(context, QJsonDocument(buildTagArray(workAreaId)));
        // Writing into the copied context does not reach the page by itself, so the late answer
        // has to be published.
        self->publishResult(context);
    });
}

void KVelkaWorkAreaBrowserJsApi::setWorkAreaCustomColor(KxWebViewJSContext& context)
{
    // Unlike the two renaming calls, changing the colour stays allowed in independent mode, hence
    // the false.
    setAreaField(context, &KVelkaWorkAreaData::color, QStringLiteral("customColor"), false);
}

void KVelkaWorkAreaBrowserJsApi::openNewWindow(KxWebViewJSContext& context)
{
    setResult(context, KVelkaWorkAreaFace::openWorkAreaInNewWindow(param(context, QStringLiteral("workAreaId"))));
}

void KVelkaWorkAreaBrowserJsApi::switchWorkAreaWindow(KxWebViewJSContext& context)
{
    // The popup is asked to close whether or not the switch then succeeds.
    emit queryClose();
    setResult(context, KVelkaWorkAreaFace::switchWorkArea(popupWindow(), param(context, QStringLiteral("workAreaId"))));
}

void KVelkaWorkAreaBrowserJsApi::copyWorkArea(KxWebViewJSContext& /*context*/)
{
}

void KVelkaWorkAreaBrowserJsApi::createWorkArea(KxWebViewJSContext& context)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    // In independent mode the call ends without a result, whereas a creation that fails is
    // answered with isSuccess false.
    if (!manager || manager->isIndependentMode())
        return;
    KVelkaWorkArea* area = KVelkaWorkAreaFace::createWorkArea();
    if (!area) {
        setFailResult(context);
        return;
    }
    // Both marks are set before the answer is built and the page refreshed, so neither sees the
    // area in its earlier state.
    area->setNewCreate(false);
    area->setDirty(true);
    setResult(context, createdWorkAreaToJson(area));
    refreshPage();
}

void KVelkaWorkAreaBrowserJsApi::closeWorkArea(KxWebViewJSContext& /*context*/)
{
    // Asks only for the popup to close; the work area itself is left as it is.
    emit queryClose();
}

void KVelkaWorkAreaBrowserJsApi::renameWorkArea(KxWebViewJSContext& context)
{
    setAreaField(context, &KVelkaWorkAreaData::name, QStringLiteral("name"), true);
}

void KVelkaWorkAreaBrowserJsApi::renameWorkAreaDevice(KxWebViewJSContext& context)
{
    setAreaField(context, &KVelkaWorkAreaData::deviceName, QStringLiteral("deviceName"), true);
}

void KVelkaWorkAreaBrowserJsApi::removeWorkArea(KxWebViewJSContext& context)
{
    setResult(context, KVelkaWorkAreaFace::removeWorkArea(param(context, QStringLiteral("workAreaId"))));
    // Runs after a refused removal too, so the page again shows what really exists.
    refreshPage();
}

void KVelkaWorkAreaBrowserJsApi::moveTagToOtherWorkArea(KxWebViewJSContext& /*context*/)
{
}

void KVelkaWorkAreaBrowserJsApi::moveTag(KxWebViewJSContext& context)
{
    // The ids arrive joined by '|': "a|b" gives two. An empty parameter gives a list holding one
    // empty string, not an empty list.
    const QStringList ids = param(context, QStringLiteral("tagIdList")).split(QLatin1Char('|'));
    setResult(context, KVelkaWorkAreaFace::moveTags(param(context, QStringLiteral("workAreaId")), ids));
}

void KVelkaWorkAreaBrowserJsApi::openTag(KxWebViewJSContext& context)
{
    const QString workAreaId = param(context, QStringLiteral("workAreaId"));
    const QString tagId = param(context, QStringLiteral("tagId"));
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager ? manager->getWorkArea(workAreaId) : nullptr;
    // Tested up front because the outcome of the activation is not looked at: an unknown area or
    // tab is the one case answered with a failure.
    if (!area || !area->getItem(tagId)) {
        setFailResult(context);
        return;
    }
    // A tab that is still being reopened activates when it arrives, so the call succeeds all the same.
    KVelkaWorkAreaFace::activeWorkareaItem(workAreaId, tagId, popupWindow(), false);
    emit queryClose();
    setSuccessResult(context);
}

void KVelkaWorkAreaBrowserJsApi::workAreaMoveTop(KxWebViewJSContext& context)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || manager->isIndependentMode())
        return;
    KVelkaWorkAreaFace::ensureAllWorkAreasLoaded();
    const QString workAreaId = param(context, QStringLiteral("workAreaId"));
    // The chosen area goes first and is skipped in the loop, so it appears once and the others
    // keep their order: moving C up in A, B, C, D gives C, A, B, D.
    QStringList ids{workAreaId};
    for (KVelkaWorkArea* area : manager->sortedWorkAreas())
        if (area->getUid() != workAreaId)
            ids.append(area->getUid());
    setResult(context, KVelkaWorkAreaFace::modifyWorkAreaOrder(ids));
}

void KVelkaWorkAreaBrowserJsApi::moveWorkArea(KxWebViewJSContext& context)
{
    // Same '|' format as the tag ids in moveTag; the order is passed on just as the page sent it.
    const QStringList ids = param(context, QStringLiteral("workAreaIdList")).split(QLatin1Char('|'));
    setResult(context, KVelkaWorkAreaFace::modifyWorkAreaOrder(ids));
}

void KVelkaWorkAreaBrowserJsApi::popupMenu(KxWebViewJSContext& context)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreaMenuActionManager* menus = manager ? manager->getWorkAreaMenuActionManager() : nullptr;
    // Returns only when the menu has closed, so the page's call lasts as long as the menu is open.
    // No result is written.
    if (menus)
        menus->popupMenu(param(context, QStringLiteral("workAreaId")), param(context, QStringLiteral("tagId")), {}, {});
}

void KVelkaWorkAreaBrowserJsApi::getGeomtry(KxWebViewJSContext& context)
{
    QWidget* window = popupTopLevel();
    if (!window)
        return;
    // For a top-level window these are screen coordinates without the window frame.
    const QRect rect = window->geometry();
    setResult(context, QJsonObject{{QStringLiteral("left"), rect.left()},
                                   {QStringLiteral("top"), rect.top()},
                                   {QStringLiteral("width"), rect.width()},
                                   {QStringLiteral("height"), rect.height()}});
}

// Resizes the popup to the page's wishes, hangs it from the anchor with the right edges aligned,
// and then corrects the left and bottom edges against the screen. The page may send only one
// dimension; the other keeps its current value.
void KVelkaWorkAreaBrowserJsApi::setGeomtry(KxWebViewJSContext& context)
{
    QWidget* window = popupTopLevel();
    if (!window)
        return;
    const QVariantMap params = context.getMap(QString::fromLatin1(KxWebViewJSContext::kParamsKey));
    QRect rect = window->geometry();
    // The value is read as text, and text that is not a whole number gives 0.
    if (params.value(QStringLiteral("width")).isValid())
        rect.setWidth(params.value(QStringLiteral("width")).toString().toInt());
    if (params.value(QStringLiteral("height")).isValid())
        rect.setHeight(params.value(QStringLiteral("height")).toString().toInt());
    // m_webView is alive here, because popupTopLevel gives null without it.
    const QRect anchor = m_webView->property(WorkAreaPageProperty::kAnchor).toRect();
    rect.moveTop(anchor.bottom());
    rect.moveRight(anchor.right());
    // The anchor's top-left corner picks the screen, so the popup stays on the button's monitor; a
    // corner that lies on no screen falls back to the primary one.
    QScreen* screen = QGuiApplication::screenAt(anchor.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    // Example: the screen spans x 0 to 1919, the anchor x 100 to 139 and y 10 to 39, the popup is
    // 400 wide. Right-aligned it starts at -260, so it moves to 0. QRect counts its last row as
    // inside, so the popup's top at 39 still shares a row with the anchor, and its left edge ends
    // at 139.
    if (rect.left() < avail.left() && rect.right() < avail.center().x()) {
        rect.moveLeft(avail.left());
        if (rect.intersects(anchor))
            rect.moveLeft(anchor.right());
    }
    // Example: the available area ends at y 1039, the anchor spans y 1000 to 1029, the popup is
    // 600 high. Hanging at 1029 it would end at 1628, so it moves up to end at 1039. If it now
    // covers the anchor, it ends at 1000 instead and stands above the button, with its top at 401.
    if (rect.bottom() > avail.bottom() && rect.top() > avail.center().y()) {
        rect.moveBottom(avail.bottom());
        if (rect.intersects(anchor))
            rect.moveBottom(anchor.top());
    }
    window->setGeometry(rect);
}

void KVelkaWorkAreaBrowserJsApi::getAnchorPos(KxWebViewJSContext& context)
{
    // With no web view or no anchor set, the rectangle is a default QRect, whose right and bottom
    // are -1, so the page gets -1 for both.
    const QRect anchor = m_webView ? m_webView->property(WorkAreaPageProperty::kAnchor).toRect() : QRect();
    setResult(context, QJsonObject{{QStringLiteral("x"), anchor.right()}, {QStringLiteral("y"), anchor.bottom()}});
}

void KVelkaWorkAreaBrowserJsApi::setHasOperation(KxWebViewJSContext& /*context*/)
{
    // The marker stays set until KVelkaWorkAreaBrowser::resetOperation clears it, so repeated
    // calls change nothing.
    if (m_webView)
        m_webView->setProperty(WorkAreaPageProperty::kOperationDuring, true);
}

void KVelkaWorkAreaBrowserJsApi::getWorkSpaceMode(KxWebViewJSContext& context)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    // A missing manager counts as not independent, so the page gets "0".
    const bool independent = manager && manager->isIndependentMode();
    setResult(context, QJsonObject{{QStringLiteral("mode"), independent ? QStringLiteral("1") : QStringLiteral("0")}});
}

void KVelkaWorkAreaBrowserJsApi::getOemDisableGlobalInfoCollect(KxWebViewJSContext& context)
{
    // The answer is inverted: a supported feature means that collecting is not disabled, so true
    // becomes "0".
    const bool collect = plx::tovc::support(QStringLiteral("GlobalInfoCollect"));
    setResult(context, QJsonObject{{QStringLiteral("disableGlobalInfoCollect"),
                                    collect ? QStringLiteral("0") : QStringLiteral("1")}});
}
