#include "frame/central_area.h"

#include "frame/browser_sub_page.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/qor_page.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

KVelkaCentralArea::KVelkaCentralArea(KVelkaMainWindow* window)
    : QWidget(window)
    , m_window(window)
    , m_subPages(new KVelkaSubPages(this))
    , m_stack(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_subPages->setTabOrder([this] {
        QList<QPointer<KVelkaSubPage>> ordered;
        if (m_window)
            for (KVelkaTab* tab : m_window->tabBar()->tabs())
                if (tab->subPage())
                    ordered.append(tab->subPage());
        return ordered;
    });
}

KVelkaCentralArea::~KVelkaCentralArea() = default;

KVelkaMainWindow* KVelkaCentralArea::mainWindow() const
{
    return m_window;
}

QList<KVelkaPage*> KVelkaCentralArea::pages() const
{
    QList<KVelkaPage*> ordered;
    QSet<KVelkaPage*> seen;
    auto append = [&](KVelkaPage* page) {
        if (page && !seen.contains(page)) {
            seen.insert(page);
            ordered.append(page);
        }
    };
    for (const auto& subPage : m_subPages->subPageList(KVelkaSubPages::TabOrder))
        append(subPage->page());
    for (const auto& page : m_pages)
        append(page);
    return ordered;
}

int KVelkaCentralArea::pageCount() const
{
    return pages().size();
}

KVelkaPage* KVelkaCentralArea::pageAt(int index) const
{
    return pages().value(index);
}

KVelkaPage* KVelkaCentralArea::pageByType(int type) const
{
    for (KVelkaPage* page : pages())
        if (page->type() == type)
            return page;
    return nullptr;
}

KVelkaSubPages* KVelkaCentralArea::subPages() const
{
    return m_subPages;
}

KVelkaPage* KVelkaCentralArea::addPage(int type, const QString& name, const QVariantMap&)
{
    if (type == KVelkaPluginWidget::pageStart) {
        if (KVelkaPage* existing = pageByType(type))
            return existing;
        auto* page = new KVelkaPage(type, this);
        m_pages.append(page);
        page->adopt(new KVelkaProxySubPage(page));
        return page;
    }
    if (type == KVelkaPluginWidget::pageBrowser) {
        const QUrl url(name);
        if (!KVelkaBrowserSubPage::isBrowsable(url)) {
            frame_log::warning(frame_log::format("no browser tab for %1: only web pages open in one", name));
            return nullptr;
        }
        auto* page = new KVelkaPage(type, this);
        m_pages.append(page);
        page->adopt(new KVelkaBrowserSubPage(page, url));
        return page;
    }
    if (!KVelkaPage::isFilePage(type)) {
        frame_log::warning(frame_log::format("no page can be made for type %1", QString::number(type)));
        return nullptr;
    }
    auto* page = new KVelkaQorPage(type, this);
    m_pages.append(page);
    // A page that receives no document does not stay behind as a blank one.
    dropEmptyPageSoon(page);
    return page;
}

void KVelkaCentralArea::setCurrentPage(KVelkaPage* page)
{
    if (page && page->centralArea() == this)
        if (KVelkaSubPage* subPage = page->subPage())
            subPage->activate({}, true);
}

KVelkaPage* KVelkaCentralArea::currentPage() const
{
    KVelkaSubPage* current = m_subPages->currentSubPage();
    return current ? current->page() : nullptr;
}

KVelkaProxySubPage* KVelkaCentralArea::startPageProxySubPage() const
{
    KVelkaPage* page = pageByType(KVelkaPluginWidget::pageStart);
    return page ? qobject_cast<KVelkaProxySubPage*>(page->subPage()) : nullptr;
}

KVelkaPage* KVelkaCentralArea::showStartPage()
{
    KVelkaPage* page = addPage(KVelkaPluginWidget::pageStart);
    setCurrentPage(page);
    return page;
}

void KVelkaCentralArea::ensureCurrent()
{
    m_ensureQueued = false;
    if (!m_window || m_window->isClosing() || m_window->isLockFocusInCurrentPage())
        return;
    KVelkaSubPage* current = m_subPages->currentSubPage();
    if (current && current->isVisible())
        return;
    KVelkaTabBar* bar = m_window->tabBar();
    const QList<KVelkaTab*> tabs = bar->tabs();
    const int from = current ? bar->indexOf(current->getTab()) : 0;
    for (int step = 0; step < tabs.size(); ++step) {
        KVelkaTab* tab = tabs.at((qMax(from, 0) + step) % tabs.size());
        if (tab->subPage() && tab->subPage() != current && tab->subPage()->isVisible()) {
            tab->activate();
            return;
        }
    }
    // A hidden tab left current would go on showing its document in a window whose tabs no longer list it, as if
    // it were still open here: the start page takes its place even where an empty window would show none.
    if (current || (bar->options() & KVelkaTabBar::StartPageWhenEmpty))
        showStartPage();
}

void KVelkaCentralArea::ensureCurrentSoon()
{
    if (m_ensureQueued)
        return;
    m_ensureQueued = true;
    QTimer::singleShot(0, this, &KVelkaCentralArea::ensureCurrent);
}

void KVelkaCentralArea::insertPage(KVelkaPage* page, int index)
{
    if (!m_pages.contains(page))
        m_pages.append(page);
    if (KVelkaSubPage* subPage = page->subPage())
        subPageAdded(subPage, index);
}

void KVelkaCentralArea::takePage(KVelkaPage* page)
{
    if (KVelkaSubPage* subPage = page->subPage())
        subPageRemoved(subPage);
    m_pages.removeAll(page);
    m_pages.removeAll(nullptr);
}

void KVelkaCentralArea::subPageAdded(KVelkaSubPage* subPage, int index)
{
    KVelkaTabBar* bar = m_window->tabBar();
    if (!subPage->m_tab)
        subPage->m_tab = new KVelkaTab(subPage, bar);
    const bool isStartPage = subPage->widgetType() == KVelkaPluginWidget::pageStart;
    bar->insertTab(isStartPage ? 0 : index, subPage->m_tab);
    if (subPage->widget())
        m_stack->addWidget(subPage->widget());
    m_subPages->add(subPage);
    if (!m_subPages->currentSubPage())
        ensureCurrentSoon();
}

void KVelkaCentralArea::subPageRemoved(KVelkaSubPage* subPage)
{
    KVelkaTabBar* bar = m_window->tabBar();
    KVelkaTab* tab = subPage->m_tab;
    const bool keepFocus = m_window->isClosing() || m_window->isLockFocusInCurrentPage();
    if (m_subPages->currentSubPage() == subPage && !keepFocus)
        bar->leaveTab(tab);
    if (subPage->page())
        subPage->page()->subPages()->setCurrent(nullptr);
    m_subPages->remove(subPage);
    bar->removeTab(tab);
    if (subPage->widget())
        m_stack->removeWidget(subPage->widget());
    ensureCurrentSoon();
}

void KVelkaCentralArea::makeCurrent(KVelkaSubPage* subPage)
{
    KVelkaSubPage* old = m_subPages->currentSubPage();
    KVelkaTabBar* bar = m_window->tabBar();
    if (old != subPage && old)
        emit bar->tabBeforeActive(subPage->getTab());
    QWidget* widget = subPage->ensureWidget();
    if (m_stack->indexOf(widget) < 0)
        m_stack->addWidget(widget);
    m_stack->setCurrentWidget(widget);
    m_subPages->setCurrent(subPage);
    if (subPage->page())
        subPage->page()->subPages()->setCurrent(subPage);
    bar->setCurrent(subPage->getTab());
}

void KVelkaCentralArea::announceActivated(KVelkaSubPage* subPage)
{
    if (KVelkaPage* page = subPage->page())
        page->subPages()->announceActivated(subPage);
    m_subPages->announceActivated(subPage);
}

void KVelkaCentralArea::dropEmptyPageSoon(KVelkaPage* page)
{
    QTimer::singleShot(0, this, [this, guard = QPointer<KVelkaPage>(page)] {
        if (!guard || guard->subPage() || guard->staysWhileEmpty() || guard->centralArea() != this)
            return;
        m_pages.removeAll(guard);
        guard->deleteLater();
    });
}
