#include "crossterminaljsapipanel/panel_tags.h"

#include "manager/work_area_manager.h"
#include "workarea/log.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/sub_page.h"
#include "frame/tab.h"

namespace KCrossTerminalTags {

bool openTag(const QString& caller, const QString& workAreaId, const QString& tagId)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager && !workAreaId.isEmpty() ? manager->getWorkArea(workAreaId) : nullptr;
    // An id that names no area or no tab of it opens nothing: a window made for it would show nothing.
    if (!application || tagId.isEmpty() || !area || !area->getItem(tagId)) {
        logError("%1 : workAreaId = %2, tagId = %3", caller, workAreaId, tagId);
        return false;
    }
    bool isNewMainWindow = false;
    if (!area->getMainWindow() || !area->isVisible())
        isNewMainWindow = KVelkaWorkAreaFace::openWorkAreaInNewWindow(workAreaId);
    return KVelkaWorkAreaFace::activeWorkareaItem(workAreaId, tagId, application->currentMainWindow(), isNewMainWindow);
}

bool closeTag(const QString& caller, const QString& workAreaId, const QString& tagId, std::optional<int> closeMode)
{
    KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (!manager || workAreaId.isEmpty() || tagId.isEmpty()) {
        logError("%1 : parameters error, workAreaId = %2, tagId = %3", caller, workAreaId, tagId);
        return false;
    }
    KVelkaWorkArea* area = manager->getWorkArea(workAreaId);
    if (!area) {
        logError("%1 : workArea is nullptr", caller);
        return false;
    }
    KVelkaWorkAreaItem* item = area->getItem(tagId);
    if (!item) {
        logError("%1 : workAreaItem is nullptr", caller);
        return false;
    }
    KVelkaSubPage* subPage = item->getSubPage();
    if (!subPage)
        return KVelkaWorkAreaFace::closeWorkAreaItem(workAreaId, tagId, /*residual=*/false);
    KVelkaTab* tab = subPage->getTab();
    if (!tab) {
        logWarning("%1 : KVelkaTab is nullptr", caller);
        return false;
    }
    if (closeMode)
        subPage->setCloseMode(*closeMode);
    // The frame may still ask about unsaved changes, or refuse.
    tab->tryClose();
    return true;
}

} // namespace KCrossTerminalTags
