/*
 * Opens and closes single tabs on the page's request, and finds the main window behind a page's
 * call. openTab and closeTab both read their arguments through tabArguments, which yields a work
 * area id and a tag id or an error text. The area id then picks the path: "fixedArea" selects the
 * locked tabs, which are handled by tag id alone, and any other id names a work area. openTab
 * reopens a closed document from a local copy of its record, while closeTab goes through the
 * document's tab when it has one and through the work area entry when it does not.
 */
#include "crossterminaljsapipanel/panel_js_handle.h"

#include "crossterminaljsapipanel/document_index.h"
#include "crossterminaljsapipanel/page_call.h"
#include "crossterminaljsapipanel/reopen.h"
#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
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
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace KPanelPageCall;
using namespace std::chrono_literals;

namespace {

constexpr auto kWorkAreaIdKey = "workAreaId";
constexpr auto kTagIdKey = "tagId";
constexpr auto kIsResidualKey = "isResidual";
// Comes in place of a work area id, so it has to be compared before any lookup by id.
constexpr auto kFixedArea = "fixedArea";
constexpr auto kFromKey = "from";
constexpr auto kFromPanel = "crossTerminalPanel";
constexpr auto kActivateDelay = 100ms;

// Plain values, so that the delayed activation in openTab can keep its own copy after the call's
// arguments are gone.
struct TabArguments
{
    QString workAreaId;
    QString tagId;
    bool isResidual = false;
};

/// The tab that the page names, or none with the reason, which starts with `method` as the page knows it.
std::optional<TabArguments> tabArguments(KJSArguments arguments, const char* method, KJSVariant& error)
{
    const QVariantMap map = argumentMap(arguments);
    if (map.isEmpty()) {
        fail(error, QStringLiteral("%1::argMap is empty").arg(QLatin1String(method)));
        return std::nullopt;
    }
    // A missing "isResidual" reads as false, so the tab then counts as an open one.
    TabArguments tab{map.value(kWorkAreaIdKey).toString(), map.value(kTagIdKey).toString(),
                     map.value(kIsResidualKey, false).toBool()};
    // Both ids are required, even for the fixed area, where only the tag id is used afterwards.
    if (tab.workAreaId.isEmpty() || tab.tagId.isEmpty()) {
        fail(error, QStringLiteral("%1::workAreaId/tagId is empty").arg(QLatin1String(method)));
        return std::nullopt;
    }
    return tab;
}

} // namespace

// Takes one of three paths: a locked tab is activated by its tag id, an open tab is activated
// after a delay, and a closed document is reopened in the current main window. Without a main
// window the call fails on every path, the locked one included.
qint32 KVelkaCrossTerminalPanelJsHandle::openTab(IJSExtentionObject* /*object*/, const KJSContext& /*context*/,
                                                 KJSArguments arguments, KJSVariant& result, KJSVariant& error)
{
    constexpr auto function = "KVelkaCrossTerminalPanelJsHandle::openTab";
    // The method is "openTag" to the page, so an empty argument map gives the text
    // "openTag::argMap is empty".
    const std::optional<TabArguments> named = tabArguments(arguments, "openTag", error);
    if (!named)
        return kFailed;
    const TabArguments& tab = *named;
    auto* application = KVelkaApplication::instance();
    if (!application)
        return fail(error, QStringLiteral("openTag::velkaApp is nullptr"));
    KVelkaMainWindow* window = application->currentMainWindow();
    if (!window)
        return kFailed;

    if (tab.workAreaId == kFixedArea) {
        // The outcome goes to the log only; the page is answered with success even when nothing
        // was activated.
        const bool activated = KVelkaWorkAreaFace::delayActiveSubPage(tab.tagId);
        logInfo("%1, fixedItem workAreaId = %2, tagId = %3, bRet = %4", function, tab.workAreaId, tab.tagId, activated);
        return succeed(result);
    }
    if (!tab.isResidual) {
        // Later: the page's own click is still being handled, and the panel closes when its window loses focus.
        QTimer::singleShot(kActivateDelay, this, [tab, guard = QPointer<KVelkaMainWindow>(window)] {
            // The window can be destroyed during the 100 ms wait; the activation is then dropped.
            // The handle is the timer's context object, so its own destruction cancels the call as
            // well.
            if (guard)
                KVelkaWorkAreaFace::activeWorkareaItem(tab.workAreaId, tab.tagId, guard, /*isNewMainWindow=*/false);
        });
    } else {
        auto* manager = KVelkaWorkAreaManager::instance();
        if (!manager)
            return fail(error, QStringLiteral("openTag::KVelkaWorkAreaManager instance is nullptr"));
        // Only residual areas are searched here, and nothing is loaded: an area that the manager
        // does not return ends the call with an error.
        KVelkaWorkArea* area = manager->getResidualWorkArea(tab.workAreaId);
        if (!area)
            return fail(error, QStringLiteral("openTag, openClosedItem workArea is nullptr"));
        KVelkaWorkAreaItem* item = area->getItem(tab.tagId);
        if (!item)
            return fail(error, QStringLiteral("openTag, openClosedItem getItem is nullptr"));
        // A local copy: the changes below shape what is reopened and leave the closed entry's own
        // record as it was.
        KVelkaWorkAreaRecoverItem record = item->getRecoverItem();
        record.extendMap.insert(kFromKey, QString::fromLatin1(kFromPanel));
        KPanelReopen::unquoteUrl(record);
        // A tab of its own in the window's area: under the closed entry's id the window would switch to the list
        // of closed documents. The entry goes from that list once the document shows among the open tabs.
        record.id.clear();
        record.extendMap.remove(RecordKey::kRelativeWorkAreaId);
        // Taken before recoverFile, because the closed entry may be deleted by the time that call
        // returns.
        const QPointer<KVelkaWorkAreaItem> guard(item);
        if (KVelkaWorkAreaHelper::recoverFile(window, record, KPanelReopen::kRecoverAsCurrentPage, /*flag=*/false)) {
            // Read as (other work area page type and a file id) or document page: a document page
            // is stamped even without a file id, the other kind only with one.
            const bool touched =
                (KCrossTerminalUtil::isOtherWorkAreaPageType(record.pageType) && !record.fileId().isEmpty())
                || KVelkaPage::isDocumentPage(record.pageType);
            // Stamps the closed entry with the current time in milliseconds, provided it outlived
            // the reopening.
            if (touched && guard)
                guard->setLastAccessTime(QDateTime::currentMSecsSinceEpoch());
        } else {
            // Fallback when the record could not be recovered: the same edited record is opened as
            // a file. Its outcome does not reach the page, which gets success either way.
            KCrossTerminalUtil::tryToOpenFile(window, record, KPanelReopen::kOpenStrategy);
        }
    }
    // For an open tab this is logged, and the page answered, before the delayed activation has
    // run.
    logInfo("%1 : workAreaId = %2, tagId = %3, isClosedItem = %4", function, tab.workAreaId, tab.tagId, tab.isResidual);
    return succeed(result);
}

// Closes a locked tab by its tag id, a document with a sub-page through its tab, and one without a
// sub-page by its area and tag ids.
qint32 KVelkaCrossTerminalPanelJsHandle::closeTab(IJSExtentionObject* /*object*/, const KJSContext& /*context*/,
                                                  KJSArguments arguments, KJSVariant& result, KJSVariant& error)
{
    constexpr auto function = "KVelkaCrossTerminalPanelJsHandle::closeTab";
    const std::optional<TabArguments> named = tabArguments(arguments, "closeTag", error);
    if (!named)
        return kFailed;
    const TabArguments& tab = *named;
    if (tab.workAreaId == kFixedArea) {
        const bool closed = KVelkaWorkAreaFace::closeWorkAreaItemTab(tab.tagId);
        logInfo("%1, fixedItem workAreaId = %2, tagId = %3, bRet: %4", function, tab.workAreaId, tab.tagId, closed);
        return succeed(result);
    }
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return fail(error, QStringLiteral("closeTag::KVelkaWorkAreaManager::instance is empty"));
    // Live areas are tried before residual ones whatever the page says: "isResidual" does not
    // steer this lookup, it only goes into the error texts and on to closeWorkAreaItem.
    KVelkaWorkArea* area = manager->getWorkArea(tab.workAreaId);
    if (!area)
        area = manager->getResidualWorkArea(tab.workAreaId);
    if (!area)
        return fail(error, formatText("closeTag:: workArea is nullptr, isClosedItem: %1, workAreaId: %2, tagId: %3",
                                      tab.isResidual, tab.workAreaId, tab.tagId));
    KVelkaWorkAreaItem* item = area->getItem(tab.tagId);
    if (!item)
        return fail(error, formatText("closeTag:: workAreaItem is nullptr, isClosedItem: %1, workAreaId: %2, tagId: %3",
                                      tab.isResidual, tab.workAreaId, tab.tagId));
    if (KVelkaSubPage* subPage = item->getSubPage()) {
        KVelkaTab* tabWidget = subPage->getTab();
        if (!tabWidget)
            return fail(error, QStringLiteral("closeTag::KVelkaTab is nullptr"));
        // Set before tryClose, so that the closing already runs under the panel's mode.
        subPage->setCloseMode(KVelkaSubPage::CloseModePanel);
        // Success tells the page that the close was requested; whether the tab really went is not
        // read back here.
        tabWidget->tryClose();
        logInfo("%1 : subpage isn't null : workAreaId = %2, tagId = %3", function, tab.workAreaId, tab.tagId);
        return succeed(result);
    }
    // No sub-page means no tab to close, so the entry itself is closed. This is the one branch
    // that passes on the page's "isResidual".
    if (!KVelkaWorkAreaFace::closeWorkAreaItem(tab.workAreaId, tab.tagId, tab.isResidual))
        return kFailed;
    logInfo("%1 : subpage is null  : workAreaId = %2, tagId = %3", function, tab.workAreaId, tab.tagId);
    return succeed(result);
}

// Goes from the script context to its view and from the view to its window. A missing core, view
// or window falls through to the current main window, so the result is null only without an
// application or when that window is null too.
KVelkaMainWindow* KVelkaCrossTerminalPanelJsHandle::getJsContextMainWindow(const KJSContext& context) const
{
    auto* application = KVelkaApplication::instance();
    if (!application)
        return nullptr;
    KJSCore* core = zaduvor::GetVNOJSCore();
    const QPointer<QObject> view = core ? core->pageView(context) : nullptr;
    const QPointer<KVelkaMainWindow> window = view ? application->findRelativeVelkaMainWindow(view) : nullptr;
    return window ? window.data() : application->currentMainWindow();
}
