#include "manager/work_area_close_handler.h"

#include "manager/work_area_manager.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"

#include "frame/application.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "uikit/logger.h"

#include <algorithm>
#include <limits>

namespace {

constexpr auto kSaveChangedProperty = "bSaveChanged";

KVelkaCloseHandler* tabHandler(KVelkaSubPage* subPage, bool forceClose)
{
    auto* handler = new KVelkaCloseHandler(subPage);
    handler->setSelfDoClose(false);
    handler->setProperty(kSaveChangedProperty, !forceClose);
    return handler;
}

// The user is asked about the tabs in the order in which they stand; tabs without a place come last.
QList<KVelkaSubPage*> inTabOrder(QList<KVelkaSubPage*> subPages)
{
    const auto place = [](KVelkaSubPage* subPage) {
        KVelkaTab* tab = subPage ? subPage->getTab() : nullptr;
        const int index = tab && tab->tabBar() ? tab->tabBar()->indexOf(tab) : -1;
        return index < 0 ? std::numeric_limits<int>::max() : index;
    };
    std::stable_sort(subPages.begin(), subPages.end(),
                     [&](KVelkaSubPage* a, KVelkaSubPage* b) { return place(a) < place(b); });
    return subPages;
}

} // namespace

KVelkaWorkAreaCloseHandler::KVelkaWorkAreaCloseHandler(KVelkaWorkArea* area, bool forceClose)
    : KVelkaCloseHandler(static_cast<QObject*>(area))
    , m_forceClose(forceClose)
{
    // The active tab is asked last, so that the user sees it while the others are being asked about.
    const QList<KVelkaSubPage*> subPages = inTabOrder(KVelkaWorkAreaFace::getWorkAreaSubPages(area));
    const QString activeItemId = area->getActiveItemId();
    int active = -1;
    for (int i = 0; i < subPages.size(); ++i) {
        if (subPages[i] && subPages[i]->getWorkAreaItemId() == activeItemId)
            active = i;
    }
    for (int i = 0; i < subPages.size(); ++i) {
        if (!subPages[i])
            KxLoggerLite::writeInfo(L"KVelkaWorkAreaCloseHandler", L"subPage empty");
        else if (i != active)
            addChild(tabHandler(subPages[i], m_forceClose));
    }
    if (active >= 0)
        addChild(tabHandler(subPages[active], m_forceClose));
}

void KVelkaWorkAreaCloseHandler::on_this_finished(bool aborted)
{
    auto* area = aborted ? nullptr : qobject_cast<KVelkaWorkArea*>(parent());
    if (area) {
        auto* manager = KVelkaWorkAreaManager::instance();
        auto* app = KVelkaApplication::instance();
        KVelkaMainWindow* window = area->getMainWindow();
        const bool visible = area->isVisible();
        if (visible && window && manager && app) {
            const bool isLast = app->mainWindows().size() <= 1;
            manager->removeMainWindowFixedItems(window);
            manager->saveWindowResidualCfgFile(window, isLast);
        }
        logInfo("%1, saveResidualBeforeMainWindowClose, this:0x%2, bVisible: %3, uid: %4",
                "KVelkaWorkAreaCloseHandler::on_this_finished",
                QStringLiteral("%1").arg(reinterpret_cast<quintptr>(this), 8, 16, QLatin1Char('0')), visible,
                area->getUid());
    }
    KVelkaCloseHandler::on_this_finished(aborted);
}
