// The binding of a work area to its main window: showing and hiding it, taking in the window's tabs and following
// them while it is shown.

#include "workarea/work_area.h"

#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "frame/application.h"
#include "frame/backup_manager.h"
#include "frame/central_area.h"
#include "frame/collect_info.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/startup.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"
#include "manager/work_area_manager.h"
#include "platform/paths.h"
#include "runtime/settings.h"
#include "uikit/zaduvor.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/item_order.h"
#include "workarea/panel_config.h"
#include "workarea/record_keys.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

constexpr auto kSourceInfoProperty = "sourceInfo";
constexpr auto kSourceInfoWorkArea = "workarea";
constexpr auto kLastAccessTimeProperty = "lastAccessTime";
constexpr auto kStartPageShownEvent = "cloud_clientfunctions_homepage_display";
constexpr auto kStartPageSourceKey = "source";
constexpr auto kLegacyStartPageShown = "home_qor";

// The signals carry raw pointers. Queued, a slot could meet a tab or sub-page that went in between; the guard drops
// such calls, and the area as context drops them when the area goes first.
template<typename Object>
auto queuedWithGuard(KVelkaWorkArea* area, void (KVelkaWorkArea::*slot)(Object*))
{
    return [area, slot](Object* object) {
        QMetaObject::invokeMethod(
            area,
            [area, slot, guard = QPointer<Object>(object)] {
                if (guard)
                    (area->*slot)(guard.data());
            },
            Qt::QueuedConnection);
    };
}

void connectItemRelease(KVelkaWorkArea* area, KVelkaWorkAreaItem* item)
{
    QObject::connect(item, &KVelkaWorkAreaItem::queryDestroy, area, &KVelkaWorkArea::onItemQueryDestroy);
    QObject::connect(item, &KVelkaWorkAreaItem::delayUpdateCacheFinished, area,
                     &KVelkaWorkArea::onItemDelayUpdateCachedFinished);
}

bool isTurboDocument(KVelkaSubPage* subPage)
{
    const auto* document = qobject_cast<KVelkaQorSubPage*>(subPage);
    return document && document->isTurboDoc();
}

// A tab of the window that no item claims yet is matched to an item of the area by page type, path and file name,
// so that a document reopened by hand finds the item it had. The index is built once per walk, on first need.
QString documentKey(int pageType, const QString& path, const QString& title)
{
    return QString::number(pageType) + QChar() + zaduvor::toNativeSeparators(path) + QChar() + title;
}

class ItemsByDocument
{
public:
    explicit ItemsByDocument(const KVelkaWorkArea& area)
        : m_area(area)
    {
    }

    KVelkaWorkAreaItem* find(KVelkaSubPage* subPage, const KVelkaWorkAreaRecoverItem& record)
    {
        if (!m_built) {
            for (const auto& item : m_area.getItems()) {
                if (!item)
                    continue;
                const auto& itemRecord = item->getRecoverItem();
                // The first item in the area's order wins.
                const QString key = documentKey(itemRecord.pageType, itemRecord.filePath, itemRecord.title);
                if (!m_items.contains(key))
                    m_items.insert(key, item);
            }
            m_built = true;
        }
        return m_items.value(documentKey(subPage->widgetType(), record.filePath, QFileInfo(record.title).fileName()));
    }

private:
    const KVelkaWorkArea& m_area;
    QHash<QString, QPointer<KVelkaWorkAreaItem>> m_items;
    bool m_built = false;
};

using KVelkaWorkAreaHelper::moveTabToEnd;

bool isCrashLike(KVelkaWorkAreaManager* manager, KVelkaApplication* application)
{
    if (manager && manager->isRecovering())
        return true;
    const auto* backup = application ? application->getBackupMgr() : nullptr;
    return backup && backup->hasCrash();
}

// Reopens a document in a background tab: the frame must not make the new page current on its own.
void recoverInBackground(KVelkaApplication* application, KVelkaMainWindow* window,
                         const KVelkaWorkAreaRecoverItem& record)
{
    const bool activating = application && application->isActivateOpenedPages();
    if (application)
        application->setActivateOpenedPages(false);
    const auto restore = qScopeGuard([&] {
        if (application)
            application->setActivateOpenedPages(activating);
    });
    KVelkaWorkAreaHelper::recoverFile(window, record, KVelkaWorkAreaHelper::kRecoverInBackground, false);
}

// The documents open in a tab of any window, by path. Items of different areas can name one document (a record
// written by an earlier run, or two areas' records after a crash); a second tab of it would save over the first
// one's edits, and both areas would bring it back after the next crash. Gathered once for a restore, since asking
// every tab for its record is costly and a restore may hold a thousand items.
QSet<QString> openDocumentPaths(KVelkaApplication* application)
{
    QSet<QString> paths;
    if (!application)
        return paths;
    for (auto* window : application->mainWindows()) {
        auto* centralArea = window ? window->centralArea() : nullptr;
        if (!centralArea)
            continue;
        for (const auto& subPage : centralArea->subPages()->subPageList(KVelkaSubPages::OpenOrder)) {
            KVelkaWorkAreaRecoverItem open;
            if (subPage && subPage->page() && KVelkaPage::isDocumentPage(subPage->widgetType())
                && subPage->getWorkAreaRecoverItem(open) && !open.filePath.isEmpty())
                paths.insert(zaduvor::toNativeSeparators(open.filePath));
        }
    }
    return paths;
}

bool mayShowStartPage(KVelkaWorkAreaManager* manager, KVelkaApplication* application, bool crashLike)
{
    const auto* startup = application ? application->startupInfo() : nullptr;
    if (!startup || !startup->isEnableStartPage())
        return false;
    // The file of the command line is about to fill the only window.
    if (KVelkaWorkAreaHelper::isStartupNeedOpenFile() && application->mainWindows().size() == 1 && manager
        && manager->isMainWindowAdding())
        return false;
    bool pending = false;
    return !(application->isOpeningFiles(0, &pending) && !crashLike);
}

// The start page learns, and telemetry hears, that the work area showed it.
void markStartPageSource(KVelkaApplication* application, KVelkaMainWindow* window)
{
    auto* centralArea = window ? window->centralArea() : nullptr;
    if (auto* startPage = centralArea ? centralArea->pageByType(KVelkaPluginWidget::pageStart) : nullptr)
        startPage->setProperty(kSourceInfoProperty, kSourceInfoWorkArea);
    auto* collector = application ? application->getCloudCollectInfoMgr() : nullptr;
    if (!collector)
        return;
    if (KVelkaCloudCollectInfoMgr::isLegacy2DcInfoCollectEnable())
        collector->sendStartPageCollectInfo(QStringList{kLegacyStartPageShown, kSourceInfoWorkArea});
    collector->sendStartPageCollectInfo(kStartPageShownEvent, {{kStartPageSourceKey, kSourceInfoWorkArea}});
}

// Reopening documents at start may have been switched on for one start only; once the tabs are back it is off.
void finishOneTimeAutoRecover()
{
    plx::KCommonSettings settings;
    settings.beginGroup(CommonSettingKey::kApplicationSettings);
    if (!settings.value(CommonSettingKey::kIsNeedRestoreAutoRecoverPage, false).toBool())
        return;
    settings.setValue(CommonSettingKey::kAutoRecoverPage, false);
    settings.remove(CommonSettingKey::kIsNeedRestoreAutoRecoverPage);
}

KVelkaWorkAreaItem* newItemFor(KVelkaWorkArea* area, KVelkaSubPage* subPage)
{
    auto* item = KVelkaWorkArea::createItem();
    connectItemRelease(area, item);
    item->attach(subPage);
    return item;
}

// A tab that has arrived in the window of a shown area becomes, or finds, its item.
void takeInSubPage(KVelkaWorkArea* area, KVelkaSubPage* subPage)
{
    if (auto* proxy = KVelkaWorkAreaManagerProxy::instance())
        proxy->setManualRecoverDone(true);
    if (!area->isVisible() || !KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage)
        || KVelkaWorkAreaHelper::isPrintTempDocument(subPage))
        return;
    if (!subPage->isVisible()) {
        QObject::connect(subPage, &KVelkaSubPage::visibleChanged, area, &KVelkaWorkArea::onSubPageVisibleChanged,
                         Qt::UniqueConnection);
        return;
    }
    const QString itemId = subPage->getWorkAreaItemId();
    if (itemId.isEmpty()) {
        area->createItemForSubPage(subPage);
        return;
    }
    const bool held = area->containsItem(itemId);
    KVelkaWorkAreaFace::takeSubPageItem(subPage, area);
    auto* item = area->getItem(itemId);
    if (item) {
        item->attach(subPage);
        item->postDelayUpdateEvent();
    } else {
        item = newItemFor(area, subPage);
        item->postDelayUpdateEvent();
        area->addItem(item, false);
    }
    area->updateWindowResidualItemInfo(item);
    // A tab moved here from another window brings the place it had there: the area's record learns its place
    // here, or a crash would bring it back among this area's tabs at its old position.
    if (!held && area->containsItem(itemId)) {
        area->updateItemsDocInfo();
        area->setDirty(true);
    }
}

} // namespace

KVelkaMainWindow* KVelkaWorkArea::getMainWindow() const
{
    return m_mainWindow;
}

void KVelkaWorkArea::setMainWindow(KVelkaMainWindow* window)
{
    if (window == m_mainWindow)
        return;
    if (m_mainWindow) {
        if (auto* tabBar = m_mainWindow->tabBar())
            disconnect(tabBar, nullptr, this, nullptr);
        if (auto* centralArea = m_mainWindow->centralArea())
            disconnect(centralArea->subPages(), nullptr, this, nullptr);
    }
    m_mainWindow = window;
    if (!window)
        return;
    // A closed window's area that a window takes up again is an ordinary area once more, or it would go on writing
    // into the closed window's record.
    if (!window->isClosing() && !window->isMainWinClosing())
        clearWindowResidualMarks();
    if (auto* tabBar = window->tabBar()) {
        connect(tabBar, &KVelkaTabBar::currentTabChanged, this,
                queuedWithGuard<KVelkaTab>(this, &KVelkaWorkArea::onTabActiveChanged));
        connect(tabBar, &KVelkaTabBar::tabLockChanged, this, &KVelkaWorkArea::onTabLockChanged);
        // Direct: the tab moves of a restore, made while the dirty marking is blocked, mark nothing.
        connect(tabBar, &KVelkaTabBar::tabMoveFinished, this, &KVelkaWorkArea::onTabMoveFinished);
    }
    if (auto* subPages = window->centralArea() ? window->centralArea()->subPages() : nullptr) {
        // The direct connection announces the tab; the queued one binds it once the frame has finished adding it.
        connect(subPages, &KVelkaSubPages::subPageAdded, this, &KVelkaWorkArea::onSubPageAddedBefore);
        connect(subPages, &KVelkaSubPages::subPageAdded, this,
                queuedWithGuard<KVelkaSubPage>(this, &KVelkaWorkArea::onSubPageAdded));
        connect(subPages, &KVelkaSubPages::subPageRemoved, this, &KVelkaWorkArea::onSubPageRemoved);
        connect(subPages, &KVelkaSubPages::subPageActivated, this, &KVelkaWorkArea::onSubPageActivated);
    }
}

KVelkaWorkAreas* KVelkaWorkArea::getWorkAreas() const
{
    return m_workAreas;
}

void KVelkaWorkArea::setWorkAreas(KVelkaWorkAreas* workAreas)
{
    m_workAreas = workAreas;
    if (m_mainWindow && workAreas)
        setMainWindow(workAreas->getMainWindow());
}

void KVelkaWorkArea::setVisible(bool visible)
{
    if (m_visible == visible && (m_recoverMode == RecoverNone || m_recoverMode == RecoverDone))
        return;
    m_visible = visible;
    if (!visible) {
        if (m_mainWindow)
            setItemsVisible(false);
    } else {
        attachToMainWindow();
    }
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || !manager->isSaveActivedWorkArea())
        setDirty(true);
}

void KVelkaWorkArea::setVisibleFlag(bool visible)
{
    m_visible = visible;
}

void KVelkaWorkArea::setItemsVisible(bool visible)
{
    const int controlType = KVelkaWorkAreaHelper::getWorkAreaSubPageControlType();
    // A copy: a tab that shows up may make a new item at once.
    const auto items = m_items;
    for (const auto& item : items) {
        if (auto* subPage = item ? item->getSubPage() : nullptr)
            subPage->setVisible(controlType, visible);
    }
}

void KVelkaWorkArea::attachToMainWindow()
{
    bool letGo = false;
    {
        blockDirty(true);
        const auto unblock = qScopeGuard([this] { blockDirty(false); });

        m_data.pid = QString::number(QCoreApplication::applicationPid());
        setItemsVisible(true);
        if (m_mainWindow)
            moveSubPagesToMainWindow(m_mainWindow);
        if (m_recoverMode == RecoverPending)
            backupItems();
        else
            ensureLoaded(false, {});

        bool noActiveTab = true;
        bindUnboundSubPages(&noActiveTab);
        bool activate = !isActivateBlocked();
        auto* application = KVelkaApplication::instance();
        if (application && application->isQuitting())
            activate = activate && noActiveTab;
        letGo = restoreItemTabs(m_mainWindow, activate, m_recoverMode == RecoverPending);
    }
    // Bringing the tabs back is no change, but a document left to a tab elsewhere must leave the record as well.
    if (letGo)
        setDirty(true);
}

void KVelkaWorkArea::moveSubPagesToMainWindow(KVelkaMainWindow* window)
{
    if (!window)
        return;
    const auto subPages = KVelkaWorkAreaFace::getWorkAreaSubPages(this);
    setMainWindow(nullptr);
    for (auto* subPage : subPages) {
        // A tab already in the window stays where it is; the restore puts the tabs in order.
        if (subPage->mainWindow() != window)
            KVelkaWorkAreaHelper::moveSubPageToMainWindow(subPage, window);
    }
    auto* manager = KVelkaWorkAreaManager::instance();
    auto* target = manager ? manager->getWorkAreas(window) : nullptr;
    if (target != m_workAreas) {
        if (m_workAreas)
            m_workAreas->removeWorkArea(this);
        if (target)
            target->addWorkArea(this);
    } else if (m_workAreas) {
        setMainWindow(m_workAreas->getMainWindow());
    }
}

void KVelkaWorkArea::bindUnboundSubPages(bool* noActiveTab)
{
    *noActiveTab = true;
    auto* centralArea = m_mainWindow ? m_mainWindow->centralArea() : nullptr;
    if (!centralArea)
        return;
    ItemsByDocument itemsByDocument(*this);
    const auto subPages = centralArea->subPages()->subPageList(KVelkaSubPages::TabOrder);
    for (const auto& subPage : subPages) {
        if (!subPage || !KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage)
            || !subPage->getWorkAreaItemId().isEmpty())
            continue;
        KVelkaWorkAreaRecoverItem record;
        if (KVelkaPage::isDocumentPage(subPage->widgetType()) && subPage->getWorkAreaRecoverItem(record)) {
            // Reading the rest of the tabs could hang on a dead share; they stay loose.
            if (isRemoteFilePath(record.filePath)) {
                *noActiveTab = false;
                return;
            }
            if (auto* item = itemsByDocument.find(subPage, record))
                subPage->setWorkAreaItemId(item->getItemId());
        }
        // Handled here and now, so the frame's queued notice of the same tab has nothing left to do.
        m_announcedSubPages.removeAll(subPage);
        takeInSubPage(this, subPage);
        if (auto* tab = subPage->getTab(); tab && tab->isVisible() && tab->isChecked()) {
            setActiveItemId(subPage->getWorkAreaItemId());
            *noActiveTab = false;
        }
    }
}

void KVelkaWorkArea::createItemForSubPage(KVelkaSubPage* subPage)
{
    if (!subPage)
        return;
    auto* item = newItemFor(this, subPage);
    subPage->setWorkAreaItemId(KVelkaWorkAreaHelper::newResidualId());
    item->postDelayUpdateEvent();
    addItem(item, false);
    syncUpdateResidualWorkAreaItem(subPage);
}

QString KVelkaWorkArea::restoreTarget(bool recovering, bool crashLike, KVelkaWorkAreaManager* manager,
                                      const QList<QPointer<KVelkaWorkAreaItem>>& sortedItems) const
{
    QString remembered = recovering || m_data.activeItemId.isEmpty() ? m_backupData.activeItemId : m_data.activeItemId;
    if (!remembered.isEmpty())
        return remembered;
    // Without a remembered tab, a run that does not recover everything shows the first one.
    if (!crashLike && manager && !manager->isAutoRecoverDefaultWorkArea() && !sortedItems.isEmpty()
        && sortedItems.first())
        return sortedItems.first()->getItemId();
    return {};
}

bool KVelkaWorkArea::restoreItemTabs(KVelkaMainWindow* window, bool activate, bool recovering)
{
    const bool fromBackup = recovering && !m_backupItems.isEmpty();
    auto items = fromBackup ? getBackupItems() : getItems();
    std::stable_sort(items.begin(), items.end(), lessByTabIndex);

    auto* manager = KVelkaWorkAreaManager::instance();
    auto* application = KVelkaApplication::instance();
    const bool crashLike = isCrashLike(manager, application);

    const QString target = restoreTarget(recovering, crashLike, manager, items);

    const bool snapshot = application && application->isTabsSnapshotEnabled();
    auto* tabBar = window ? window->tabBar() : nullptr;
    bool activated = false;
    bool letGo = false;
    QSet<QString> openPaths = fromBackup ? QSet<QString>() : openDocumentPaths(application);
    for (const auto& item : std::as_const(items)) {
        if (!item)
            continue;
        // A copy: reopening runs the frame's signals, which may refresh the record.
        const auto record = item->getRecoverItem();
        // The frame brings locked tabs back itself.
        if (snapshot && record.bLock)
            continue;
        const QString itemId = item->getItemId();
        if (itemId.isEmpty())
            continue;
        auto* subPage = item->getSubPage();
        // The open tab keeps the document; this area lets go of it, and its record with the next write. Backups are
        // copies of items that may still have their tabs.
        const QString path = zaduvor::toNativeSeparators(record.filePath);
        if (!fromBackup && !subPage && !path.isEmpty() && openPaths.contains(path)) {
            removeItem(itemId);
            delete item.data();
            letGo = true;
            continue;
        }
        // From here on this item's document is open here, by its tab or the one reopened below.
        if (!path.isEmpty())
            openPaths.insert(path);
        if (activate && !crashLike && itemId == target) {
            activated = true;
            if (subPage) {
                moveTabToEnd(tabBar, subPage);
                subPage->activate({}, true);
            } else {
                KVelkaWorkAreaHelper::recoverFile(window, record, KVelkaWorkAreaHelper::kRecoverAsCurrent, false);
            }
        } else if (subPage) {
            moveTabToEnd(tabBar, subPage);
        } else {
            recoverInBackground(application, window, record);
        }
    }

    const bool showStartPage = activate && !activated && mayShowStartPage(manager, application, crashLike);
    if (fromBackup)
        takeBackupItems();
    if (showStartPage) {
        KCrossTerminalUtil::showStartPage(window);
        if (!(manager && manager->isMainWindowAdding()))
            markStartPageSource(application, window);
    }
    if (m_recoverMode == RecoverPending)
        m_recoverMode = RecoverDone;
    finishOneTimeAutoRecover();
    return letGo;
}

bool KVelkaWorkArea::isRemoteFilePath(const QString& path)
{
    return isRemotePath(path);
}

void KVelkaWorkArea::onSubPageAddedBefore(KVelkaSubPage* subPage)
{
    m_announcedSubPages.append(subPage);
}

void KVelkaWorkArea::onSubPageAdded(KVelkaSubPage* subPage)
{
    if (!subPage || !m_announcedSubPages.removeOne(subPage))
        return;
    takeInSubPage(this, subPage);
}

void KVelkaWorkArea::onSubPageVisibleChanged(bool visible)
{
    auto* subPage = qobject_cast<KVelkaSubPage*>(sender());
    if (!subPage)
        return;
    if (visible) {
        // A turbo document shows and hides itself as its process comes and goes, so it stays followed.
        if (!isTurboDocument(subPage))
            disconnect(subPage, &KVelkaSubPage::visibleChanged, this, &KVelkaWorkArea::onSubPageVisibleChanged);
        if (subPage->getWorkAreaItemId().isEmpty())
            createItemForSubPage(subPage);
    } else if (isTurboDocument(subPage)) {
        onSubPageRemoved(subPage);
    }
}

void KVelkaWorkArea::onSubPageRemoved(KVelkaSubPage* subPage)
{
    m_announcedSubPages.removeAll(subPage);
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!subPage || !manager || !m_mainWindow || manager->isSettingsChanging())
        return;
    const QString itemId = subPage->getWorkAreaItemId();
    // The tab may only be moving to another window or area: its item waits among the free items, and the tab's
    // destruction or its arrival elsewhere decides what becomes of it.
    auto* item = itemId.isEmpty() ? nullptr : getItem(itemId);
    if (item && removeItemObject(item)) {
        manager->getRefFreeItems().insert(itemId, item);
        return;
    }
    if (!item && subPage->isRelativeTabLocked())
        manager->addWorkAreaFixedResidualItem(subPage);
}

void KVelkaWorkArea::onSubPageActivated(KVelkaSubPage* subPage)
{
    if (!subPage || !m_mainWindow || m_mainWindow->isClosing() || m_mainWindow->isMainWinClosing()
        || isActivateBlocked())
        return;
    if (!KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage)) {
        if (m_visible) {
            setActiveItemId({});
            setActiveItemName(subPage->windowTitle());
        }
        return;
    }
    if (subPage->isRelativeTabLocked())
        subPage->setProperty(kLastAccessTimeProperty, QDateTime::currentMSecsSinceEpoch());
}

void KVelkaWorkArea::onItemActivated(KVelkaWorkAreaItem* item)
{
    auto* subPage = item ? item->getSubPage() : nullptr;
    if (!subPage || isActivateBlocked() || !containsItem(subPage->getWorkAreaItemId()))
        return;
    if (m_visible && m_mainWindow) {
        if (m_mainWindow->isClosing())
            return;
        setActiveItemId(subPage->getWorkAreaItemId());
        if (m_data.activeItemName != subPage->windowTitle()) {
            setActiveItemName(subPage->windowTitle());
            item->setLastAccessTime(QDateTime::currentMSecsSinceEpoch());
        }
        return;
    }
    // A tab of an area that is not shown was activated: the area comes forward in the tab's window.
    if (!getAbility()->isSwitchable() || isResidual())
        return;
    if (!m_workAreas) {
        auto* application = KVelkaApplication::instance();
        auto* manager = KVelkaWorkAreaManager::instance();
        auto* window = application ? application->findRelativeVelkaMainWindow(subPage) : nullptr;
        if (auto* container = manager && window ? manager->getWorkAreas(window) : nullptr)
            container->addWorkArea(this);
    }
    if (!m_workAreas)
        return;
    blockActivate(true);
    m_workAreas->setCurrentWorkArea(this, false, true);
    blockActivate(false);
}

void KVelkaWorkArea::onItemBeforeActivate(KVelkaWorkAreaItem* item)
{
    onItemActivated(item);
}

void KVelkaWorkArea::onTabActiveChanged(KVelkaTab* tab)
{
    if (!tab || !m_mainWindow || m_mainWindow->isClosing() || m_mainWindow->isMainWinClosing())
        return;
    SoftbusCenterManager::instance()->onTabChange(tab);
    auto* subPage = tab->subPage();
    if (!m_visible || !subPage)
        return;
    // Kept without a write: the next change of the area carries it.
    m_data.activeItemId = subPage->getWorkAreaItemId();
    m_data.activeItemName = subPage->windowTitle();
}

void KVelkaWorkArea::onTabMoveFinished(KVelkaTab* tab)
{
    // A tab dragged to another place keeps it after a crash only once the new order is written.
    if (!tab || !tab->subPage() || !m_visible)
        return;
    updateItemsDocInfo();
    setDirty(true);
}

void KVelkaWorkArea::onMainWindowDestroyed(QObject* /*window*/)
{
}

void KVelkaWorkArea::onTabLockChanged(KVelkaTab* tab, bool locked)
{
    auto* subPage = tab ? tab->subPage() : nullptr;
    if (!subPage)
        return;
    KVelkaWorkAreaRecoverItem record;
    const bool filled = subPage->getWorkAreaRecoverItem(record);
    // An unlocked tab that the area does not hold yet joins it while the open-tab panel lists the area's tabs.
    if (!locked && filled && !record.id.isEmpty() && !containsItem(record.id) && m_visible && !isResidual()
        && KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled()) {
        auto* item = KVelkaWorkArea::createItem();
        item->setRecoverItem(record);
        item->attach(subPage);
        addItem(item, false);
    }
    updateItemsDocInfo();
    setDirty(true);
}
