#include "workarea/work_area_item.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"

namespace {

/// The window in which a closed tab of `area` may have a sibling tab of the same document: the area's own window,
/// while the area is shown there and the window is not closing.
KVelkaSubPages* rebindingSubPages(KVelkaWorkArea* area)
{
    if (!area || !area->isVisible())
        return nullptr;
    auto* window = area->getMainWindow();
    if (!window || window->isClosing())
        return nullptr;
    auto* central = window->centralArea();
    return central ? central->subPages() : nullptr;
}

KVelkaSubPage* findSibling(KVelkaSubPages* subPages, const QObject* destroyed, const QString& itemId)
{
    for (const auto& subPage : subPages->subPageList(KVelkaSubPages::TabOrder)) {
        if (subPage && subPage != destroyed && KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage)
            && subPage->getWorkAreaItemId() == itemId)
            return subPage;
    }
    return nullptr;
}

} // namespace

void KVelkaWorkAreaItem::onSubPageDestroy(QObject* subPage)
{
    // The sub-page is gone, and with it its item id: the record's id names the document now.
    const QString id = m_record.id;

    if (auto* subPages = id.isEmpty() ? nullptr : rebindingSubPages(m_workArea)) {
        // A tab of the same document is still open in the window: the item follows it. Otherwise the window's own
        // removal signal has already taken the item out of its area.
        if (auto* sibling = findSibling(subPages, subPage, id))
            attach(sibling);
        return;
    }

    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return;

    if (KCrossTerminalPanelConfig::isResidualSettingSaveEnabled() && !id.isEmpty()) {
        // A tab of a closing window is kept by that window's residual record, not as a single closed document.
        const bool closingWithWindow = manager->removeClosingItem(id);
        manager->removeFixedItem(id);
        if (!closingWithWindow && !m_residualSaved && m_saveStatus) {
            manager->getRefResidualItems().insert(id, this);
            KVelkaWorkAreaFace::_addResidualItemTo(id);
        }
    }

    if (manager->getRefFreeItems().contains(id))
        emit queryDestroy(id);
}
