#include "frame/tab.h"

#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab_bar.h"

#include <QCursor>

KVelkaTabAssistant::KVelkaTabAssistant(QObject* parent)
    : QObject(parent)
{
}

bool KVelkaTabAssistant::isBind() const
{
    return m_bind;
}

void KVelkaTabAssistant::setBind(bool bind)
{
    m_bind = bind;
}

KVelkaTab::KVelkaTab(KVelkaSubPage* subPage, KVelkaTabBar* tabBar)
    : QObject(subPage)
    , m_subPage(subPage)
    , m_tabBar(tabBar)
    , m_assistant(new KVelkaTabAssistant(this))
{
}

KVelkaTab::~KVelkaTab()
{
    if (m_tabBar)
        m_tabBar->removeTab(this);
}

KVelkaSubPage* KVelkaTab::subPage() const
{
    return m_subPage;
}

KVelkaTabBar* KVelkaTab::tabBar() const
{
    return m_tabBar;
}

KVelkaTabAssistant* KVelkaTab::tabAssisant() const
{
    return m_assistant;
}

QString KVelkaTab::title() const
{
    return m_subPage ? m_subPage->windowTitle() : QString();
}

bool KVelkaTab::isLock() const
{
    return m_lock;
}

void KVelkaTab::setLock(bool lock)
{
    // The start page keeps its place in front of all tabs and holds no document to keep: it takes no lock, or the
    // bar would count it among the locked tabs while it stays in front of them.
    if (m_lock == lock || (lock && m_subPage && m_subPage->widgetType() == KVelkaPluginWidget::pageStart))
        return;
    m_lock = lock;
    if (m_tabBar)
        m_tabBar->lockChanged(this);
}

void KVelkaTab::activate()
{
    if (m_subPage)
        m_subPage->activate(QStringLiteral("tab"), true);
}

bool KVelkaTab::isChecked() const
{
    return m_tabBar && m_tabBar->currentTab() == this;
}

bool KVelkaTab::isVisible() const
{
    return m_subPage && m_subPage->isVisible();
}

bool KVelkaTab::tryClose()
{
    if (!m_subPage)
        return false;
    return m_subPage->tryClose();
}

void KVelkaTab::popupMenu(const QString& source)
{
    if (m_tabBar && m_tabBar->mainWindow())
        m_tabBar->mainWindow()->showTabMenu(this, QCursor::pos(), source);
}
