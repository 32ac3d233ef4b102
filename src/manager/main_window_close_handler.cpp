/*
 * Builds the child close handlers of one main window, all of them in the constructor. A window
 * with work areas gets one handler per area, then pages and objects; without areas, the
 * query-each-tab start-up flag gives one handler per tab, then objects and pages; failing both, a
 * single-document window closes its pages together with their sub-pages. In the remaining case no
 * child is added. The helpers settle the order in which children are added.
 */
#include "manager/main_window_close_handler.h"

#include "manager/diagram_page_close_handler.h"
#include "manager/work_area_close_handler.h"
#include "manager/work_area_manager.h"
#include "workarea/work_areas.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/startup.h"
#include "frame/sub_page.h"

namespace {

constexpr auto kForceCloseProperty = "ForceClose";
constexpr int kStartPageType = 0;
constexpr int kDiagramLocalPageType = 39;
// Pages of this type always close with their sub-pages.
constexpr int kSubPagesClosePageType = 68;

// Without a manager the answer is false, which puts pages before objects in `addPagesAndObjects`.
bool isIndependentMode()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    return manager && manager->isIndependentMode();
}

bool queriesEachTab()
{
    auto* app = KVelkaApplication::instance();
    return app && app->startupInfo() && (app->startupInfo()->getAppMode() & KVelkaStartup::QueryEachTabOnClose);
}

bool isQuitting()
{
    auto* app = KVelkaApplication::instance();
    return app && app->isQuitting();
}

bool hasOpenSubPages(KVelkaPage* page)
{
    return page->subPages() && !page->subPages()->subPageList(KVelkaSubPages::TabOrder).isEmpty();
}

QList<KVelkaPage*> pagesOf(KVelkaMainWindow* window)
{
    return window->centralArea() ? window->centralArea()->pages() : QList<KVelkaPage*>();
}

} // namespace

KVelkaMainWindowCloseHandler::KVelkaMainWindowCloseHandler(KVelkaMainWindow* window)
    : KVelkaCloseHandler(window, false)
{
    const bool forceClose = window->property(kForceCloseProperty).toBool();
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreas* container = manager ? manager->getWorkAreas(window) : nullptr;

    if (container) {
        addWorkAreaHandlers(container, forceClose);
        addPagesAndObjects(window, /*pagesWithSubPages=*/false);
    } else if (queriesEachTab()) {
        // Each tab has its own handler here, so the pages that follow are added without their
        // sub-pages, except those of type 68. The guarded pointers may have become null, and such
        // tabs are passed over.
        for (KVelkaPage* page : pagesOf(window)) {
            if (!page->subPages())
                continue;
            for (const QPointer<KVelkaSubPage>& subPage : page->subPages()->subPageList(KVelkaSubPages::OpenOrder)) {
                if (subPage)
                    addChild(new KVelkaCloseHandler(subPage.data()));
            }
        }
        addObjectHandlers(window);
        addPageHandlers(window, false);
    } else if (window->headerBar() && window->headerBar()->mode() == KVelkaHeaderBarBase::SingleDocumentMode) {
        addPagesAndObjects(window, /*pagesWithSubPages=*/true);
    }
}

void KVelkaMainWindowCloseHandler::addWorkAreaHandlers(KVelkaWorkAreas* container, bool forceClose)
{
    KVelkaWorkArea* current = container->getCurrentWorkArea();
    const auto add = [this, forceClose](KVelkaWorkArea* area) {
        auto* handler = new KVelkaWorkAreaCloseHandler(area, forceClose);
        handler->setSelfDoClose(false);
        addChild(handler);
    };
    if (current)
        add(current);
    // The current area was added above and is skipped here, so it gets a single handler. With
    // areas A, B, C and B current, the order is B, A, C; with none current it is A, B, C.
    for (KVelkaWorkArea* area : container->getWorkAreaList()) {
        if (area != current)
            add(area);
    }
}

void KVelkaMainWindowCloseHandler::addPagesAndObjects(KVelkaMainWindow* window, bool pagesWithSubPages)
{
    // Independent mode puts the listed objects ahead of the pages; otherwise the pages come first.
    if (isIndependentMode()) {
        addObjectHandlers(window);
        addPageHandlers(window, pagesWithSubPages);
    } else {
        addPageHandlers(window, pagesWithSubPages);
        addObjectHandlers(window);
    }
}

void KVelkaMainWindowCloseHandler::addPageHandlers(KVelkaMainWindow* window, bool withSubPages)
{
    const bool atOnce = isQuitting();
    QList<KVelkaPage*> setAside;
    for (KVelkaPage* page : pagesOf(window)) {
        // Outside quitting, start pages and pages without open tabs are put behind the others.
        // Pages of type 0, 39 with a tab and 68 without one are added as 39, 0, 68. While
        // quitting, the window's own order stays.
        if (!atOnce && (page->type() == kStartPageType || !hasOpenSubPages(page))) {
            setAside.append(page);
            continue;
        }
        if (page->type() == kDiagramLocalPageType)
            addChild(new KVelkaDiagramLocalPageCloseHandler(page));
        else
            addChild(new KVelkaCloseHandler(page, page->type() == kSubPagesClosePageType || withSubPages));
    }
    // Pages set aside get the plain handler without sub-pages whatever their type, so a type 39
    // page without tabs gets its diagram handler only while quitting.
    for (KVelkaPage* page : std::as_const(setAside))
        addChild(new KVelkaCloseHandler(page, false));
}

void KVelkaMainWindowCloseHandler::addObjectHandlers(KVelkaMainWindow* window)
{
    for (const QPointer<QObject>& object : window->getCloseHandlerObjectList()) {
        if (object)
            addChild(new KVelkaCloseHandler(object.data()));
    }
}
