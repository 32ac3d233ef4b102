/*
 * Reopens a whole closed window from the panel. openFiles finds the window's residual area,
 * reading it from its record if needed, and windowDocuments compares its documents with the tabs
 * open in all windows. Documents that are open already are only dropped from the area; if others
 * remain, reopenWindow makes a new main window, gives it the area and opens them in tab order. At
 * the end the window's entry in the user's shared list is reduced or removed, and the area stops
 * being residual. The checks run before the first document is touched, so most failures leave the
 * lists unchanged.
 */
#include "crossterminaljsapipanel/panel_js_handle.h"

#include "crossterminaljsapipanel/document_index.h"
#include "crossterminaljsapipanel/page_call.h"
#include "crossterminaljsapipanel/reopen.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/startup.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/work_area_manager.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QSet>

#include <algorithm>

using namespace KPanelPageCall;

namespace {

// Shared by the helpers below, so that their log lines carry the name of the page call they serve.
constexpr auto kFunction = "KVelkaCrossTerminalPanelJsHandle::openFiles";
constexpr auto kResidualIdKey = "residualId";
constexpr auto kSourceInfo = "sourceInfo";
constexpr auto kSourceWorkArea = "workarea";
constexpr int kStartPageType = 0;
// The active document becomes the window's current page; the others open behind it.
constexpr int kRecoverActive = KPanelReopen::kRecoverAsCurrentPage;
// Used for each document except the active one, so that a window with many tabs does not switch
// its current page with each of them.
constexpr int kRecoverBehind = KVelkaWorkAreaHelper::kRecoverInBackground;

// The same answer serves three cases: the id of a shared list, an area that is still missing after
// a reload, and an area without documents.
QString notThere(const QString& residualId)
{
    return formatText("openFiles, strResidualId: %1 workArea is not exist", residualId);
}

using KVelkaWorkAreaHelper::moveTabToEnd;

/// Opens one closed document of the window; one that its record cannot bring back is opened as a file.
void recoverDocument(KVelkaMainWindow* window, const KVelkaWorkAreaRecoverItem& record, bool active)
{
    if (KVelkaWorkAreaHelper::recoverFile(window, record, active ? kRecoverActive : kRecoverBehind, false))
        return;
    // Both texts take the same five arguments in the same order; only the wording tells the active
    // document apart.
    logError(active ? "%1, activeItemId recoverFile failed, itemId: %2, title: %3, pageType: %4"
                    : "%1, recoverFile failed, itemId: %2, title: %3, pageType: %4",
             kFunction, record.id, record.title, KVelkaPluginWidget::convertWidgetType(record.pageType));
    KCrossTerminalUtil::tryToOpenFile(window, record, KPanelReopen::kOpenStrategy);
}

/// What the window's closed documents are against what is open now.
struct WindowDocuments
{
    // Sorted by tab index; this order becomes the order in which the documents are reopened.
    QList<KVelkaWorkAreaItem*> items;
    QSet<QString> itemIds;
    QSet<QString> alreadyOpen;
    // The document to make current, or empty when the window's last active one will not be
    // reopened.
    QString activeId;
};

// Takes the area as already loaded and changes nothing in it. Items that have been deleted
// meanwhile are left out, so the size of `items` is the count that openFiles works with.
WindowDocuments windowDocuments(KVelkaWorkArea* area, const KDocumentIndex& open)
{
    WindowDocuments documents;
    for (const QPointer<KVelkaWorkAreaItem>& item : area->getItems()) {
        if (item)
            documents.items.append(item);
    }
    // The stable sort keeps the area's own order among documents with equal tab indexes.
    std::stable_sort(documents.items.begin(), documents.items.end(), lessByTabIndex);
    for (KVelkaWorkAreaItem* item : documents.items) {
        documents.itemIds.insert(item->getItemId());
        if (open.contains(item->getRecoverItem()))
            documents.alreadyOpen.insert(item->getItemId());
    }
    documents.activeId = area->getActiveItemId();
    // Example: with documents A, B and C, B active and B open elsewhere, activeId becomes empty; A
    // and C then open behind, and the start page may take the front. An id that is not among the
    // items is cleared too.
    if (documents.alreadyOpen.contains(documents.activeId) || !documents.itemIds.contains(documents.activeId))
        documents.activeId.clear();
    return documents;
}

/// Drops a document of the closed window that is open already.
void dropOpenDocument(KVelkaWorkArea* area, KVelkaWorkAreaItem* item, const QString& residualId, int removed, int count)
{
    // Copies: the item goes with its removal.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
    // Read before the removal, since the log line below still needs it when the item is gone.
    const QString itemId = item->getItemId();
    area->removeResidualItem(record, residualId, /*deleteItem=*/true);
    logInfo("%1, recoverFile had opened, itemId: %2, title: %3, curCnt: %4, totalCnt: %5", kFunction, itemId,
            record.title, removed, count);
}

/// Opens the closed window's documents, in tab order, in a new main window that shows its work area. False, with
/// the reason, when there is no window to open them in.
bool reopenWindow(KVelkaWorkArea* area, KVelkaMainWindow* reference, const WindowDocuments& documents,
                  const QString& residualId, KJSVariant& error)
{
    // Neither pointer is checked here, nor is startupInfo() further down: openFiles has tested all
    // three before it calls this.
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* application = KVelkaApplication::instance();
    // Made without a work area of its own, because the closed window's area is put into it below.
    KVelkaMainWindow* window =
        KVelkaWorkAreaHelper::createNewMainWindow(reference, /*withNewWorkArea=*/false, /*placed=*/nullptr);
    if (!window) {
        fail(error, QStringLiteral("openFiles::KVelkaWorkAreaManager newMainWindow is nullptr"));
        return false;
    }
    // The new window may not have its set of work areas yet; it is then created here.
    KVelkaWorkAreas* areas = manager->getWorkAreas(window);
    if (!areas)
        areas = manager->createWorkAreas(window);
    if (!areas) {
        fail(error, QStringLiteral("openFiles::KVelkaWorkAreaManager workAreas is nullptr"));
        return false;
    }
    // The area has to belong to the window's set before it can be made the current one.
    if (!areas->hasWorkArea(area))
        areas->addWorkArea(area);
    // Skipped when the area is current already, so it is neither switched to nor shown a second
    // time.
    if (areas->getCurrentWorkArea() != area) {
        areas->setCurrentWorkArea(area, /*force=*/false, /*notify=*/false);
        areas->updateWorkAreaVisible(area, true);
    }

    KVelkaTabBar* tabBar = window->tabBar();
    logInfo("%1, recoverFile begin, itemCount: %2, strResidualId: %3", kFunction, documents.items.size(), residualId);
    int removed = 0;
    for (KVelkaWorkAreaItem* item : documents.items) {
        const QPointer<KVelkaWorkAreaItem> guard(item);
        if (!guard || guard->getItemId().isEmpty())
            continue;
        // The id and the record are copied first, because removeResidualItem deletes the item.
        const QString itemId = guard->getItemId();
        KVelkaWorkAreaRecoverItem record = guard->getRecoverItem();
        // Open in some window already: the document only leaves the closed area, so it does not
        // end up in two tabs.
        if (documents.alreadyOpen.contains(itemId)) {
            area->removeResidualItem(record, residualId, /*deleteItem=*/true);
            logInfo("%1, recoverFile had opened, itemId: %2, title: %3, removeCnt: %4", kFunction, itemId, record.title,
                    ++removed);
            continue;
        }
        KPanelReopen::unquoteUrl(record);
        const bool active = itemId == documents.activeId;
        // A document that still has its sub-page is not recovered again. Its tab goes to the end
        // of the bar, and as the loop runs in tab order, repeated moves leave such tabs in that
        // order.
        if (KVelkaSubPage* subPage = guard->getSubPage()) {
            moveTabToEnd(tabBar, subPage);
            if (active)
                subPage->activate(QString(), true);
        } else {
            recoverDocument(window, record, active);
        }
    }
    // With no document to make current, the start page takes the front if it is enabled. This
    // comes after the loop, once the documents are in place.
    if (documents.activeId.isEmpty() && application->startupInfo()->isEnableStartPage()) {
        KCrossTerminalUtil::showStartPage(window);
        if (KVelkaPage* start = window->centralArea()->pageByType(kStartPageType))
            start->setProperty(kSourceInfo, QString::fromLatin1(kSourceWorkArea));
    }
    // Brought forward last, when the window already has its documents and its current page.
    application->bringFrontMainWindow(window);
    window->showToFront(/*activate=*/true, /*raise=*/true, /*center=*/false);
    return true;
}

} // namespace

// Fails early for an id that is empty, reopened already or that of a shared list. After that the
// order matters: load the area, compare it with the open tabs, find the window's entry, and only
// then remove or open documents.
qint32 KVelkaCrossTerminalPanelJsHandle::openFiles(IJSExtentionObject* /*object*/, const KJSContext& context,
                                                   KJSArguments arguments, KJSVariant& result, KJSVariant& error)
{
    logInfo("%1, ready recoverFile...", kFunction);
    auto* application = KVelkaApplication::instance();
    if (!application)
        return kFailed;
    const QVariantMap map = argumentMap(arguments);
    if (map.isEmpty())
        return fail(error, QStringLiteral("openFiles::argMap is empty"));
    const QString residualId = map.value(kResidualIdKey).toString();
    if (residualId.isEmpty())
        return fail(error, QStringLiteral("openFiles::residualId is empty"));
    // An unknown id reads as false and passes. Once set, the mark refuses a second reopening until
    // generateResidualTagsJson clears it for a window that is closed again.
    if (m_openedResidual.value(residualId))
        return fail(error, formatText("openFiles, strResidualId: %1 workArea is had opened", residualId));
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return fail(error, QStringLiteral("openFiles::KVelkaWorkAreaManager instance is nullptr"));
    // The shared list of closed documents is no window to reopen.
    if (isSharedResidualArea(residualId))
        return fail(error, notThere(residualId));

    KVelkaWorkArea* area = manager->getResidualWorkArea(residualId);
    if (!area) {
        // Checked before the reload, so that a missing configuration file is reported with its
        // path.
        if (!isResidualCfgValid(residualId))
            return fail(error, formatText("%1, getResidualCfgFilePath file not exists strResidualId: %2, "
                                          "residualCfgFile: %3",
                                          kFunction, residualId, residualCfgFilePath(residualId)));
        manager->reloadResidualWorkAreas(/*useSettingsUser=*/false, residualId);
        area = manager->getResidualWorkArea(residualId);
        logInfo("%1, getResidualWorkArea-strResidualId: %2 unserialize", kFunction, residualId);
        if (!area)
            return fail(error, notThere(residualId));
    }
    // Read in any case: an area not read yet would pass for one whose documents are all open.
    area->ensureLoaded(/*useSettingsUser=*/false, residualId);

    // Collects the tabs of all windows, locked or not, so a document counts as open wherever it is
    // shown.
    KDocumentIndex open(KDocumentIndex::Match::SamePageType);
    for (const KVelkaWorkAreaRecoverItem& record : getOpenedTabRecoverItems(nullptr, /*lockedOnly=*/false))
        open.append(record);
    // Serves as the reference for the new window: the area's own window if it has one, else the
    // window of the calling page.
    KVelkaMainWindow* window = area->getMainWindow();
    if (!window)
        window = getJsContextMainWindow(context);
    if (!window)
        return fail(error, QStringLiteral("openFiles::KVelkaWorkAreaManager curMainWindow is nullptr"));
    const WindowDocuments documents = windowDocuments(area, open);
    const int count = documents.items.size();
    // Nothing read is nothing to reopen: the window's record stays for another try.
    if (count == 0)
        return fail(error, notThere(residualId));
    if (!application->startupInfo())
        return fail(error, QStringLiteral("velkaApp->startupInfo is nullptr"));

    // The closed window is itself an entry in the user's shared list, with residualId as its item
    // id. It is looked up before anything opens, so a window without an entry fails with its
    // documents untouched.
    KVelkaWorkArea* userArea =
        manager->getResidualWorkArea(manager->getResidualWorkAreaId(manager->getResidualUserId()));
    if (!userArea)
        return kFailed;
    KVelkaWorkAreaItem* entry = userArea->getItem(residualId);
    if (!entry) {
        logInfo("%1, relativeWorkAreaId: %2, defaultResidualId: %3 not included in default Residual", kFunction,
                residualId, userArea->getUid());
        return kFailed;
    }

    // Everything is open somewhere, so no window is made and the documents are only dropped. With
    // 3 documents and 3 open this branch runs; with 2 open, reopenWindow drops those 2 and opens
    // the third.
    if (documents.alreadyOpen.size() == count) {
        int removed = 0;
        for (KVelkaWorkAreaItem* item : documents.items) {
            const QPointer<KVelkaWorkAreaItem> guard(item);
            if (guard && !guard->getItemId().isEmpty() && documents.alreadyOpen.contains(guard->getItemId()))
                dropOpenDocument(area, guard, residualId, ++removed, count);
        }
    } else if (!reopenWindow(area, window, documents, residualId, error)) {
        return kFailed;
    }

    KVelkaWorkAreaRecoverItem entryRecord = entry->getRecoverItem();
    // Only the documents that were open already are subtracted: an itemCount of 5 with 2 of them
    // open leaves 3 and the entry stays, while 3 with 3 open leaves 0 and the entry is removed.
    entryRecord.itemCount -= documents.alreadyOpen.size();
    if (entryRecord.itemCount > 0) {
        // An empty activeId means that the last active document is not among those reopened, so
        // the entry's title is cleared.
        if (documents.activeId.isEmpty())
            entryRecord.title.clear();
        entry->setRecoverItem(entryRecord);
        logInfo("%1, relativeWorkAreaId: %2, curWorkAreaResidualId: %3, openedItemCnt: %4", kFunction, residualId,
                userArea->getUid(), documents.alreadyOpen.size());
    } else {
        userArea->removeResidualItem(entryRecord, QString(), /*deleteItem=*/true);
        logInfo("%1, residualItemData.itemCount == 0, relativeWorkAreaId: %2, curWorkAreaResidualId: %3, nCnt: %4",
                kFunction, residualId, userArea->getUid(), entryRecord.itemCount);
    }
    area->removeResidualUidSetting(residualId);
    // From here the area is an ordinary one. generateResidualTagsJson relies on this, together
    // with the area's main window, to tell a reopened window from a closed one.
    area->setResidual(false);
    // Set only on success, so a failed attempt can be repeated.
    m_openedResidual.insert(residualId, true);
    m_residualCfgValid.insert(residualId, true);
    logInfo("%1, recoverFile finished, itemCount: %2, strActiveItemId: %3, strResidualId: %4", kFunction, count,
            documents.activeId, residualId);
    return succeed(result);
}
