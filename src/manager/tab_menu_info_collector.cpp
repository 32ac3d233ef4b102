/*
 * Listens to one tab context menu at a time and turns its signals into right-click telemetry
 * events. The close-right, close-others and close-all signals post fixed values, while a triggered
 * action is reported by its object name. Each handler sends the map last given to setPostInfo, so
 * that map has to be set before the user picks an entry.
 */
#include "manager/tab_menu_info_collector.h"

#include "manager/telemetry.h"

#include "frame/menu.h"

#include <QAction>

KVelkaWorkAreaTabMenuInfoCollectter::KVelkaWorkAreaTabMenuInfoCollectter(QObject* parent)
    : QObject(parent)
{
}

void KVelkaWorkAreaTabMenuInfoCollectter::setCollectEnabled(bool enabled)
{
    m_collectEnabled = enabled;
}

void KVelkaWorkAreaTabMenuInfoCollectter::setPostInfo(const QVariantMap& info)
{
    m_postInfo = info;
}

void KVelkaWorkAreaTabMenuInfoCollectter::setTabMenu(KVelkaMenu* menu)
{
    // Setting the same menu again must not connect a second time, or each click would be posted
    // twice.
    if (menu == m_tabMenu)
        return;
    // The QPointer turns null once the former menu is destroyed, so only a living menu is
    // disconnected.
    if (m_tabMenu)
        disconnect(m_tabMenu, nullptr, this, nullptr);
    m_tabMenu = menu;
    if (!menu)
        return;
    connect(menu, &KVelkaMenu::closeRightTab, this, &KVelkaWorkAreaTabMenuInfoCollectter::onCloseRightTab);
    connect(menu, &KVelkaMenu::closeOtherTab, this, &KVelkaWorkAreaTabMenuInfoCollectter::onCloseOtherTab);
    connect(menu, &KVelkaMenu::closeAllTab, this, &KVelkaWorkAreaTabMenuInfoCollectter::onCloseAllTab);
    connect(menu, &QMenu::triggered, this, &KVelkaWorkAreaTabMenuInfoCollectter::onActionTriggered);
}

void KVelkaWorkAreaTabMenuInfoCollectter::onActionTriggered(QAction* action)
{
    if (m_collectEnabled && action)
        postTabMenuActionEvent(action->objectName(), m_postInfo);
}

void KVelkaWorkAreaTabMenuInfoCollectter::onCloseAllTab()
{
    if (m_collectEnabled)
        postWorkAreaEvent(WorkAreaEvent::RightMenuClick, "close_all", m_postInfo);
}

void KVelkaWorkAreaTabMenuInfoCollectter::onCloseRightTab()
{
    if (m_collectEnabled)
        postWorkAreaEvent(WorkAreaEvent::RightMenuClick, "close_right", m_postInfo);
}

void KVelkaWorkAreaTabMenuInfoCollectter::onCloseOtherTab()
{
    if (m_collectEnabled)
        postWorkAreaEvent(WorkAreaEvent::RightMenuClick, "close_other", m_postInfo);
}
