#include "manager/work_area_manager.h"

#include "manager/tab_menu_actions.h"

#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab.h"

namespace {

// The sub-page of a tab whose menu may hold work-area entries: not an OFD document, and not while the frame runs
// independently of work areas.
KVelkaSubPage* menuSubPage(const KVelkaWorkAreaManager& manager, KVelkaTab* tab)
{
    KVelkaSubPage* subPage = tab ? tab->subPage() : nullptr;
    if (!manager.isInitialized() || !subPage || manager.isIndependentMode()
        || subPage->widgetType() == KVelkaPluginWidget::pageOfd || !manager.getWorkAreaMenuActionManager())
        return nullptr;
    return subPage;
}

} // namespace

void KVelkaWorkAreaManager::addTabMenuWorkAreaAction(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo)
{
    KVelkaSubPage* subPage = menuSubPage(*this, tab);
    // A tab that the user is dragging is not to be moved from under the drag.
    if (!subPage || !tab->tabAssisant() || tab->tabAssisant()->isBind())
        return;
    m_menuActionManager->addTabMenuWorkAreaAction(menu, subPage->getWorkAreaItemId(), subPage->getRelativeWorkAreaId(),
                                                  postInfo, tab);
}

void KVelkaWorkAreaManager::addTabMenuPostInfo(KVelkaMenu* menu, KVelkaTab* tab, const QVariantMap& postInfo)
{
    if (KVelkaSubPage* subPage = menuSubPage(*this, tab))
        m_menuActionManager->addTabMenuPostInfo(menu, subPage->getWorkAreaItemId(), postInfo);
}
