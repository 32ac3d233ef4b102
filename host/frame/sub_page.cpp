#include "frame/sub_page.h"

#include "frame/central_area.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/save_prompt.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"
#include "frame/work_area_records.h"

#include <QMutex>
#include <QWidget>

#include <new>
#include <vector>

namespace {

/// Blocks of closed sub-pages. Kept reachable, so that leak checkers see them as held on purpose.
struct RetiredBlocks
{
    QMutex mutex;
    std::vector<void*> blocks;
};

RetiredBlocks& retiredBlocks()
{
    static RetiredBlocks* retired = new RetiredBlocks;
    return *retired;
}

} // namespace

void* KVelkaSubPage::operator new(std::size_t size)
{
    return ::operator new(size);
}

void KVelkaSubPage::operator delete(void* memory) noexcept
{
    if (!memory)
        return;
    RetiredBlocks& retired = retiredBlocks();
    QMutexLocker lock(&retired.mutex);
    retired.blocks.push_back(memory);
}

KVelkaSubPage::KVelkaSubPage(int widgetType, KVelkaPage* page)
    : QObject(page)
    , m_widgetType(widgetType)
    , m_page(page)
    , m_startTime(QDateTime::currentMSecsSinceEpoch())
{
}

KVelkaSubPage::~KVelkaSubPage()
{
    delete m_widget.data();
}

int KVelkaSubPage::widgetType() const
{
    return m_widgetType;
}

KVelkaPage* KVelkaSubPage::page() const
{
    return m_page;
}

KVelkaMainWindow* KVelkaSubPage::mainWindow() const
{
    return m_page ? m_page->mainWindow() : nullptr;
}

KVelkaTab* KVelkaSubPage::getTab() const
{
    return m_tab;
}

QWidget* KVelkaSubPage::widget() const
{
    return m_widget;
}

QString KVelkaSubPage::windowTitle() const
{
    return m_title;
}

void KVelkaSubPage::setWindowTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    refreshTab();
    emit windowTitleChanged(title);
}

void KVelkaSubPage::refreshTab()
{
    if (m_tab && m_tab->tabBar())
        m_tab->tabBar()->refresh(m_tab);
    if (KVelkaMainWindow* window = mainWindow(); window && isCurrent())
        window->updateTitle();
}

QWidget* KVelkaSubPage::createWidget()
{
    return new QWidget;
}

QWidget* KVelkaSubPage::ensureWidget()
{
    if (!m_widget)
        m_widget = createWidget();
    return m_widget;
}

QString KVelkaSubPage::getWorkAreaItemId() const
{
    return m_workAreaItemId;
}

void KVelkaSubPage::setWorkAreaItemId(const QString& id)
{
    m_workAreaItemId = id;
}

QString KVelkaSubPage::getRelativeWorkAreaId() const
{
    return m_relativeWorkAreaId;
}

void KVelkaSubPage::setRelativeWorkAreaId(const QString& id)
{
    m_relativeWorkAreaId = id;
}

bool KVelkaSubPage::isRelativeTabLocked() const
{
    return m_tab && m_tab->isLock();
}

int KVelkaSubPage::getCloseMode() const
{
    return m_closeMode;
}

void KVelkaSubPage::setCloseMode(int mode)
{
    m_closeMode = mode;
}

void KVelkaSubPage::setForceClose(bool force)
{
    m_forceClose = force;
}

bool KVelkaSubPage::isForceClose() const
{
    return m_forceClose;
}

bool KVelkaSubPage::tryClose()
{
    // A locked tab is closed only on purpose: by the program, or for another device or the panel.
    const bool deliberate = m_forceClose || m_closeMode == CloseModeRelay || m_closeMode == CloseModePanel;
    if (!deliberate && isRelativeTabLocked()) {
        m_closeMode = CloseModeNone;
        return false;
    }
    if (!m_forceClose && !confirmCloseWithChanges(this)) {
        m_closeMode = CloseModeNone;
        return false;
    }
    if (m_closeMode == CloseModeNone)
        m_closeMode = CloseModeUser;
    closeNow();
    return true;
}

void KVelkaSubPage::closeNow()
{
    if (m_page)
        m_page->release(this);
    // The tab is a child of the sub-page and goes with it.
    deleteLater();
}

bool KVelkaSubPage::moveTo(KVelkaMainWindow* window, int index)
{
    KVelkaMainWindow* source = mainWindow();
    if (!window || window->isClosing() || !m_page)
        return false;
    if (source == window) {
        KVelkaTabBar* bar = window->tabBar();
        bar->moveTab(bar->indexOf(m_tab), index);
        return true;
    }
    m_page->moveTo(window->centralArea(), index);
    return true;
}

void KVelkaSubPage::activate(const QString& reason, bool focus)
{
    QPointer<KVelkaSubPage> self(this);
    if (auto* proxy = KVelkaWorkAreaManagerProxy::instance())
        proxy->notifySubPageAboutActive(this);
    if (!self)
        return;
    emit beforeActivated();
    KVelkaMainWindow* window = mainWindow();
    if (!self || !window)
        return;
    if (!reason.isEmpty())
        frame_log::info(frame_log::format("activate \"%1\": %2", m_title, reason));
    window->centralArea()->makeCurrent(this);
    shown();
    if (!self)
        return;
    emit activated();
    if (!self || !mainWindow())
        return;
    mainWindow()->centralArea()->announceActivated(this);
    if (focus && self && m_widget)
        m_widget->setFocus();
}

bool KVelkaSubPage::isCurrent() const
{
    KVelkaMainWindow* window = mainWindow();
    return window && window->centralArea()->subPages()->currentSubPage() == this;
}

bool KVelkaSubPage::getWorkAreaRecoverItem(KVelkaWorkAreaRecoverItem&) const
{
    return false;
}

void KVelkaSubPage::setVisible(int controlType, bool visible)
{
    const bool before = m_visible.isTrue();
    m_visible.setValue(controlType, visible);
    const bool after = m_visible.isTrue();
    if (before == after)
        return;
    if (m_tab && m_tab->tabBar())
        m_tab->tabBar()->refresh(m_tab);
    if (KVelkaMainWindow* window = mainWindow(); window && !after)
        window->centralArea()->ensureCurrentSoon();
    emit visibleChanged(after);
}

bool KVelkaSubPage::isVisible() const
{
    return m_visible.isTrue();
}

bool KVelkaSubPage::isOpened() const
{
    return m_page != nullptr;
}

bool KVelkaSubPage::isNewCreate() const
{
    return false;
}

bool KVelkaSubPage::isDirty() const
{
    return false;
}

bool KVelkaSubPage::docSave()
{
    return true;
}

QDateTime KVelkaSubPage::getStartTime() const
{
    return QDateTime::fromMSecsSinceEpoch(m_startTime);
}

void KVelkaSubPage::firstShown()
{
}

void KVelkaSubPage::setPage(KVelkaPage* page)
{
    m_page = page;
    setParent(page);
}

void KVelkaSubPage::shown()
{
    if (m_wasShown)
        return;
    m_wasShown = true;
    firstShown();
}
