#include "frame/main_window.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/cloud_files_mgr.h"
#include "frame/menu.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"

#include "frame/qor_sub_page.h"

#include "uikit/app_entry.h"

#include <QFileDialog>
#include <QMenuBar>

#include <memory>

namespace {

constexpr int kPopupShadow = 2;
constexpr auto kSourceKey = "source";

KVelkaWorkAreaManagerProxy* proxy()
{
    return KVelkaWorkAreaManagerProxy::instance();
}

} // namespace

void KVelkaMainWindow::triggerAppEntry()
{
    // The add-on's entry opens the cloud service's transfer helper; it is made for each use.
    const std::unique_ptr<QObject> entry(proxy() ? proxy()->createAppEntryObject() : nullptr);
    if (!entry)
        return;
    const KAppObj app{QStringLiteral("transferHelper")};
    const KAppContext context{reinterpret_cast<quintptr>(this), QStringLiteral("menu")};
    QMetaObject::invokeMethod(entry.get(), "trigger", Q_ARG(KAppObj, app), Q_ARG(KAppContext, context));
}

void KVelkaMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New"), this, &KVelkaMainWindow::newDocument, QKeySequence::New);
    file->addAction(
        tr("New &Window"), this,
        [] {
            if (auto* app = KVelkaApplication::instance())
                app->createMainWindow()->showToFront(true, true, false);
        },
        QKeySequence(tr("Ctrl+Shift+N")));
    file->addAction(tr("&Open…"), this, &KVelkaMainWindow::openWithDialog, QKeySequence::Open);
    file->addAction(tr("&Transfer Helper…"), this, &KVelkaMainWindow::triggerAppEntry);
    QAction* reopen = file->addAction(tr("&Reopen Last Session"), this, [this] {
        if (proxy())
            proxy()->notifyMainWindowRecover(this);
    });
    file->addSeparator();
    file->addAction(tr("&Save"), this, &KVelkaMainWindow::saveCurrent, QKeySequence::Save);
    file->addAction(
        tr("Save &As…"), this,
        [this] {
            KVelkaSubPage* current = m_centralArea->subPages()->currentSubPage();
            if (auto* document = qobject_cast<KVelkaQorSubPage*>(current))
                document->saveAs(QFileDialog::getSaveFileName(this, tr("Save As"), document->getDocPath()));
        },
        QKeySequence(QKeySequence::SaveAs));
    file->addSeparator();
    file->addAction(tr("&Close Tab"), this, &KVelkaMainWindow::closeCurrentTab, QKeySequence(tr("Ctrl+W")));
    file->addAction(tr("Close Window"), this, &QWidget::close, QKeySequence(tr("Ctrl+Shift+W")));
    file->addAction(
        tr("&Quit"), this,
        [] {
            if (auto* app = KVelkaApplication::instance())
                app->quitInOrder();
        },
        QKeySequence(tr("Ctrl+Q")));
    connect(file, &QMenu::aboutToShow, this, [reopen] {
        int active = 0;
        const int count = proxy() && proxy()->isLoaded() ? proxy()->getAllRecoverFileCount(&active) : 0;
        reopen->setEnabled(count > 0);
        reopen->setText(count > 0 ? tr("&Reopen Last Session (%1)").arg(count) : tr("&Reopen Last Session"));
    });

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(
        tr("&Next Tab"), this, [this] { switchTab(1); }, QKeySequence(tr("Ctrl+Tab")));
    window->addAction(
        tr("&Previous Tab"), this, [this] { switchTab(-1); }, QKeySequence(tr("Ctrl+Shift+Tab")));
    window->addAction(tr("&Lock Tab"), this, [this] {
        if (KVelkaTab* tab = m_tabBar->currentTab())
            tab->setLock(!tab->isLock());
    });
    window->addSeparator();
    window->addAction(tr("Show the &Default Work Area"), this, [] {
        if (proxy())
            proxy()->notifyNewDefaultWorkAreaWindow(false);
    });
    QAction* autoRecover = window->addAction(tr("&Reopen Documents at Start"));
    autoRecover->setCheckable(true);
    connect(autoRecover, &QAction::toggled, this, [](bool on) {
        if (proxy())
            proxy()->setAutoRecoverPage(on);
    });
    connect(window, &QMenu::aboutToShow, this, [autoRecover] {
        const QSignalBlocker blocker(autoRecover);
        autoRecover->setChecked(proxy() && proxy()->isAutoRecoverPage());
    });
}

void KVelkaMainWindow::showTabMenu(KVelkaTab* tab, const QPoint& globalPos, const QString& source)
{
    if (!tab)
        return;
    QPointer<KVelkaTab> guard(tab);
    KVelkaMenu menu(this, kPopupShadow);
    menu.addAction(tr("Close Tab"), this, [this, guard] {
        if (guard)
            closeTabs({guard.data()});
    });
    menu.addAction(tr("Close Other Tabs"), &menu, [this, &menu, guard] {
        emit menu.closeOtherTab();
        QList<KVelkaTab*> others = m_tabBar->tabs();
        others.removeAll(guard.data());
        closeTabs(others);
    });
    menu.addAction(tr("Close Tabs to the Right"), &menu, [this, &menu, guard] {
        emit menu.closeRightTab();
        const QList<KVelkaTab*> tabs = m_tabBar->tabs();
        closeTabs(tabs.mid(guard ? tabs.indexOf(guard.data()) + 1 : tabs.size()));
    });
    menu.addAction(tr("Close All Tabs"), &menu, [this, &menu] {
        emit menu.closeAllTab();
        closeTabs(m_tabBar->tabs());
    });
    menu.addSeparator();
    if (auto* document = qobject_cast<KVelkaQorSubPage*>(tab->subPage()); document && KVelkaApplication::instance()) {
        QAction* send = menu.addAction(tr("Send to my device"), this, [document = QPointer(document)] {
            if (document)
                KVelkaApplication::instance()->cloudFilesMgr()->sendToMyDevices(document);
        });
        send->setEnabled(!document->getDocPath().isEmpty());
    }
    menu.addAction(tab->isLock() ? tr("Unlock Tab") : tr("Lock Tab"), this, [guard] {
        if (guard)
            guard->setLock(!guard->isLock());
    });
    if (auto* workAreas = proxy()) {
        const QVariantMap postInfo{{kSourceKey, source}};
        workAreas->addTabMenuWorkAreaAction(&menu, tab, postInfo);
        workAreas->addTabMenuPostInfo(&menu, tab, postInfo);
    }
    menu.exec(globalPos);
}

void KVelkaMainWindow::closeTabs(const QList<KVelkaTab*>& tabs)
{
    const bool many = tabs.size() > 1;
    QList<QPointer<KVelkaTab>> guarded(tabs.cbegin(), tabs.cend());
    for (const auto& tab : guarded) {
        if (!tab || tab->isLock() || !tab->subPage())
            continue;
        tab->subPage()->setCloseMode(many ? KVelkaSubPage::CloseModeMany : KVelkaSubPage::CloseModeUser);
        // Cancel in the question about unsaved changes stops the rest.
        if (!tab->tryClose())
            return;
    }
}

void KVelkaMainWindow::closeCurrentTab()
{
    KVelkaTab* tab = m_tabBar->currentTab();
    KVelkaSubPage* subPage = tab ? tab->subPage() : nullptr;
    const bool onlyStartPage =
        m_tabBar->count() <= 1 && (!subPage || subPage->widgetType() == KVelkaPluginWidget::pageStart);
    if (onlyStartPage) {
        close();
        return;
    }
    if (tab)
        closeTabs({tab});
}

void KVelkaMainWindow::switchTab(int step)
{
    const QList<KVelkaTab*> tabs = m_tabBar->tabs();
    if (tabs.isEmpty())
        return;
    const int from = qMax(0, m_tabBar->currentIndex());
    for (int moved = 1; moved <= tabs.size(); ++moved) {
        KVelkaTab* tab = tabs.at(((from + step * moved) % tabs.size() + tabs.size()) % tabs.size());
        if (tab->isVisible()) {
            tab->activate();
            return;
        }
    }
}
