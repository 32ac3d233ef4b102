/*
 * Lets a local diagram page close itself once no tab is left in it. The base class finishes first;
 * then the `aborted` flag, the page type and the sub-page list decide whether a do-close event
 * goes to the page, posted in normal running and sent directly while the program quits.
 */
#include "manager/diagram_page_close_handler.h"

#include "frame/application.h"
#include "frame/common_event.h"
#include "frame/do_close_log_helper.h"
#include "frame/page.h"
#include "frame/sub_page.h"

#include <QCoreApplication>

namespace {

constexpr int kDiagramLocalPageType = 39;

// While the program quits there is no later turn of the event loop to post to.
void deliverDoClose(KVelkaPage* page)
{
    KVelkaDoCloseLogHelper::beforePostDoCloseEvent(page);
    auto* app = KVelkaApplication::instance();
    if (app && app->isQuitting()) {
        // `sendEvent` leaves ownership with the caller and returns after delivery, so a stack
        // event will do; `postEvent` takes ownership and needs one from the heap.
        KCommonEvent event(KCommonEvent::DoCloseEvent);
        QCoreApplication::sendEvent(page, &event);
    } else {
        QCoreApplication::postEvent(page, new KCommonEvent(KCommonEvent::DoCloseEvent));
    }
}

} // namespace

KVelkaDiagramLocalPageCloseHandler::KVelkaDiagramLocalPageCloseHandler(KVelkaPage* page)
    : KVelkaCloseHandler(page, true)
{
}

void KVelkaDiagramLocalPageCloseHandler::on_this_finished(bool aborted)
{
    KVelkaCloseHandler::on_this_finished(aborted);
    auto* page = qobject_cast<KVelkaPage*>(parent());
    if (!aborted || !page || page->type() != kDiagramLocalPageType)
        return;
    // A page with no sub-page container counts as empty.
    if (!page->subPages() || page->subPages()->subPageList(KVelkaSubPages::TabOrder).isEmpty())
        deliverDoClose(page);
}
