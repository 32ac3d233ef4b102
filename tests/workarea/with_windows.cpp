#include "workarea/with_windows.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/work_area_manager.h"
#include "support/temporary_home.h"
#include "support/wait.h"
#include "workarea/item_order.h"
#include "workarea/running_host.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

WithWindows::WithWindows() = default;

WithWindows::~WithWindows() = default;

void WithWindows::SetUp()
{
    m_host = std::make_unique<RunningHost>();
    ASSERT_TRUE(waitUntil([this] { return KVelkaWorkAreaManager::instance() && window() && currentArea(); }));
    drainEvents();
}

void WithWindows::TearDown()
{
    m_host.reset();
}

KVelkaApplication& WithWindows::application() const
{
    return m_host->application();
}

KVelkaWorkAreaManager& WithWindows::manager() const
{
    return *KVelkaWorkAreaManager::instance();
}

KVelkaMainWindow* WithWindows::window() const
{
    const auto windows = m_host->application().mainWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

KVelkaWorkAreas* WithWindows::containerOf(KVelkaMainWindow* window) const
{
    auto* manager = KVelkaWorkAreaManager::instance();
    return manager && window ? manager->getWorkAreas(window) : nullptr;
}

KVelkaWorkArea* WithWindows::currentArea(KVelkaMainWindow* window) const
{
    auto* container = containerOf(window ? window : this->window());
    return container ? container->getCurrentWorkArea() : nullptr;
}

KVelkaMainWindow* WithWindows::newWindow()
{
    auto* created = m_host->application().createMainWindow();
    created->show();
    EXPECT_TRUE(waitUntil([&] { return currentArea(created) != nullptr; }));
    drainEvents();
    return created;
}

KVelkaWorkArea* WithWindows::addHiddenArea(KVelkaMainWindow* window)
{
    auto* area = manager().createWorkArea(/*isDefault=*/false);
    containerOf(window ? window : this->window())->addWorkArea(area);
    return area;
}

QString WithWindows::writeDocument(const QString& name, const QString& text)
{
    const QString path = temporaryPath("documents/" + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return path;
}

QList<KVelkaSubPage*> WithWindows::openDocuments(const QStringList& paths, KVelkaMainWindow* window)
{
    window = window ? window : this->window();
    window->notifyOpenFiles(paths, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    QList<KVelkaSubPage*> opened;
    const bool settled = waitUntil([&] {
        opened.clear();
        for (const QString& path : paths) {
            auto* subPage = subPageOf(window, path);
            if (!subPage || subPage->getWorkAreaItemId().isEmpty())
                return false;
            opened.append(subPage);
        }
        return true;
    });
    EXPECT_TRUE(settled) << "the tabs did not all get an item";
    drainEvents();
    return opened;
}

KVelkaSubPage* WithWindows::subPageOf(KVelkaMainWindow* window, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& subPage : window->centralArea()->subPages()->subPageList()) {
        auto* document = qobject_cast<KVelkaQorSubPage*>(subPage.data());
        if (document && document->getDocPath() == absolute)
            return document;
    }
    return nullptr;
}

QStringList WithWindows::shownDocuments(KVelkaMainWindow* window)
{
    QStringList names;
    for (auto* tab : window->tabBar()->tabs()) {
        auto* document = qobject_cast<KVelkaQorSubPage*>(tab->subPage());
        if (document && tab->isVisible())
            names.append(QFileInfo(document->getDocPath()).fileName());
    }
    return names;
}

QStringList WithWindows::itemFileNames(KVelkaWorkArea* area)
{
    auto items = area->getItems();
    std::stable_sort(items.begin(), items.end(), lessByTabIndex);
    QStringList names;
    for (const auto& item : items) {
        if (item)
            names.append(QFileInfo(item->getRecoverItem().filePath).fileName());
    }
    return names;
}
