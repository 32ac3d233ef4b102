/*
 * Builds the work-area entries of a tab's context menu and carries out the user's choice. The ids
 * a choice needs travel as properties on each QAction, and the slots read them back from sender(),
 * so no selection is stored in the manager. popupMenu shows the tab's own menu when the item has a
 * tab, and otherwise builds a short menu of its own. A move to an existing area goes through
 * KVelkaWorkAreaFace; a move to a new window creates the window first, hands the item over and
 * raises the window after a delay.
 */
#include "manager/tab_menu_actions.h"

#include "manager/tab_menu_info_collector.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/menu.h"
#include "frame/proxy_sub_page.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_menu.h"
#include "uikit/lite_style.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// ActionIds writes and reads the first three names; the fourth is set on per-area move actions
// alone, as their destination.
constexpr auto kSrcWorkAreaId = "srcWorkAreaId";
constexpr auto kSrcWorkAreaItemId = "srcWorkAreaItemId";
constexpr auto kRelativeWorkAreaId = "relativeWorkAreaId";
constexpr auto kDesWorkAreaId = "desWorkAreaId";
constexpr auto kWorkAreaIcon = "workArea";
constexpr int kPopupShadow = 2;
// Widths before DPI scaling. A label followed by a tab count gets the smaller one, leaving room
// for the count.
constexpr double kCountedLabelWidth = 100;
constexpr double kLabelWidth = 180;
constexpr auto kRaiseDelay = 100ms;

/// The ids an action acts on, as its properties hold them.
struct ActionIds
{
    QString workAreaId;
    QString itemId;
    QString relativeWorkAreaId;

    static ActionIds of(const QObject* action)
    {
        // A property that was never set reads as an empty string, so the slots must expect empty
        // ids.
        return {action->property(kSrcWorkAreaId).toString(), action->property(kSrcWorkAreaItemId).toString(),
                action->property(kRelativeWorkAreaId).toString()};
    }

    void applyTo(QAction* action) const
    {
        action->setProperty(kSrcWorkAreaId, workAreaId);
        action->setProperty(kSrcWorkAreaItemId, itemId);
        action->setProperty(kRelativeWorkAreaId, relativeWorkAreaId);
    }
};

// The parent owns the action; callers pass the menu it belongs to, so both go together.
QAction* createAction(const QString& text, const char* objectName, const QString& spyName, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(objectName));
    action->setProperty(KLiteUi::Prop_QtSpyName, spyName);
    return action;
}

// "Plan B.docx" loses ".docx", "a.b c" loses ".b": from the last dot to the next blank, or tab, or the end.
QString withoutExtension(const QString& title)
{
    // A title whose only dot comes first, such as ".env", ends up empty, and areaLabel then shows
    // "Home".
    const int dot = title.lastIndexOf('.');
    if (dot < 0)
        return title;
    int end = title.indexOf(' ', dot);
    if (end < 0)
        end = title.indexOf('\t', dot);
    if (end < 0)
        end = title.size();
    return title.left(dot) + title.mid(end);
}

QString elided(const QString& text, const QFont& font, double width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, int(KLiteStyle::dpiScaled(width)));
}

using KVelkaWorkAreaHelper::currentSubPage;

KVelkaWorkArea* currentAreaOf(KVelkaMainWindow* window)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkAreas* container = manager ? manager->getWorkAreas(window) : nullptr;
    return container ? container->getCurrentWorkArea() : nullptr;
}

// The tab leaves for another window; a start page left current in its old window shows.
void moveTabToWindow(KVelkaSubPage* subPage, KVelkaMainWindow* target)
{
    // Read before the move, since afterwards the page belongs to the target. It is a QPointer
    // because the old window may be gone once its tab has left. The focus lock must cover the
    // whole move and be released at the end, or the old window would keep it.
    const QPointer<KVelkaMainWindow> source = subPage->mainWindow();
    if (source)
        source->setLockFocusInCurrentPage(true);
    KVelkaWorkAreaHelper::moveSubPageToMainWindow(subPage, target);
    if (!source)
        return;
    KVelkaCentralArea* centralArea = source->centralArea();
    KVelkaSubPage* startPage = centralArea ? centralArea->startPageProxySubPage() : nullptr;
    if (startPage && currentSubPage(source) == startPage)
        startPage->activate({}, true);
    source->setLockFocusInCurrentPage(false);
}

// The new window is made hidden; it comes up a little later, once the tab it received has settled.
void raiseSoon(QObject* context, KVelkaMainWindow* window, KVelkaSubPage* subPage)
{
    // The timer is dropped if the context object dies first, and the pointers notice a window or
    // page closed during the wait. A null page still lets the window come up.
    QTimer::singleShot(kRaiseDelay, context, [window = QPointer(window), subPage = QPointer(subPage)] {
        auto* application = KVelkaApplication::instance();
        if (!window || !application)
            return;
        application->bringFrontMainWindow(window);
        window->showToFront(true, true, false);
        if (subPage)
            subPage->activate({}, true);
    });
}

/// What a per-area move action shows: in panel mode the area's active or only document, else its stored name.
QString moveTargetText(const KVelkaWorkArea& area, bool panelMode, const QFont& font)
{
    const KVelkaWorkAreaData& data = area.getData();
    if (!panelMode)
        return KLiteMenu::escapeMnemonics(data.name);
    const auto items = area.getItems();
    const KVelkaWorkAreaItem* first = items.isEmpty() ? nullptr : items.first().data();
    const QString firstTitle = first ? first->getRecoverItem().title : QString();
    // Escaping comes after eliding, so added escape characters neither count towards the width nor
    // get cut off.
    return KLiteMenu::escapeMnemonics(
        KVelkaWorkAreaMenuActionManager::areaLabel(data, area.getItemCount(), firstTitle, font));
}

} // namespace

KVelkaWorkAreaMenuActionManager::KVelkaWorkAreaMenuActionManager(QObject* parent)
    : QObject(parent)
    , m_menuInfoCollet(new KVelkaWorkAreaTabMenuInfoCollectter(this))
{
}

KVelkaWorkAreaTabMenuInfoCollectter* KVelkaWorkAreaMenuActionManager::infoCollector() const
{
    return m_menuInfoCollet;
}

void KVelkaWorkAreaMenuActionManager::addTabMenuPostInfo(KVelkaMenu* menu, const QString& itemId,
                                                         const QVariantMap& postInfo)
{
    if (!KVelkaWorkAreaFace::findWorkAreaByItemId(itemId)) {
        logInfo(kAddOnLog, "failed to addTabMenuPostInfo, curRelativeWorkArea empty");
        return;
    }
    m_menuInfoCollet->setTabMenu(menu);
    m_menuInfoCollet->setPostInfo(postInfo);
}

// Adds one "move" entry with a submenu: a new window first, then each eligible area. If no area
// holds the item, the menu stays as it was. The tab may be null, as popupMenu passes it; the
// preview check is then skipped.
void KVelkaWorkAreaMenuActionManager::addTabMenuWorkAreaAction(KVelkaMenu* menu, const QString& itemId,
                                                               const QString& relativeWorkAreaId,
                                                               const QVariantMap& postInfo, KVelkaTab* tab)
{
    KVelkaWorkArea* source = KVelkaWorkAreaFace::findWorkAreaByItemId(itemId);
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!source || !manager || !menu) {
        logInfo(kAddOnLog, "addTabMenuWorkAreaAction curRelativeWorkArea empty");
        return;
    }
    m_menuInfoCollet->setTabMenu(menu);
    m_menuInfoCollet->setPostInfo(postInfo);
    const bool panelMode = KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled();
    const ActionIds ids{source->getUid(), itemId, relativeWorkAreaId};

    QAction* move = createAction(panelMode ? tr("Move Tabs To") : tr("Move to workArea"), "moveToWorkAreaMenuAction",
                                 QStringLiteral("tabMenu_moveToWorkArea"), menu);
    move->setIcon(KDrawHelper::loadIcon(kWorkAreaIcon));
    auto* submenu = new KVelkaMenu(menu, kPopupShadow);

    // The entry takes the tab into a new window in either mode, and says so.
    QAction* newWindow =
        createAction(tr("New Window"), "createWorkAreaAction", QStringLiteral("tabMenu_createWorkArea"), submenu);
    ids.applyTo(newWindow);
    connect(newWindow, &QAction::triggered, this, &KVelkaWorkAreaMenuActionManager::onCreateAreaItemTrigger);
    submenu->addAction(newWindow);
    submenu->addSeparator();

    for (const QPointer<KVelkaWorkArea>& area : manager->getWorkAreaList()) {
        // In panel mode areas that are not visible are no targets either.
        if (!area || area == source || (panelMode && !area->isVisible()))
            continue;
        // Loaded before the label is made, because the label reads the area's items and their
        // count. Loading may delete the area, hence the second check.
        area->ensureLoaded(false, {});
        if (!area)
            continue;
        // The number is the submenu's size before adding: "New Window" and the separator are in
        // already, so the first area gets 2 and the next 3.
        QAction* target = createAction({}, "moveToWorkAreaAction",
                                       QStringLiteral("tabMenu_workArea_%1").arg(submenu->actions().size()), submenu);
        target->setText(moveTargetText(*area, panelMode, target->font()));
        ids.applyTo(target);
        target->setProperty(kDesWorkAreaId, area->getUid());
        connect(target, &QAction::triggered, this, &KVelkaWorkAreaMenuActionManager::onWorkAreaItemTrigger);
        submenu->addAction(target);
    }

    move->setMenu(submenu);
    menu->addAction(move);
    auto* application = KVelkaApplication::instance();
    KVelkaSubPage* subPage = tab ? tab->subPage() : nullptr;
    if (subPage && application && application->isOpenPreview(subPage->widgetType()))
        move->setEnabled(false);
}

// With "Plan B.docx" active, one item gives "Plan B", two give "Plan B and 1 tab" and three "Plan
// B and 2 tabs". Without an active item, a single one lends its title, while three give "Home and
// 3 tabs", because "Home" is not one of the counted tabs. No items at all give plain "Home".
QString KVelkaWorkAreaMenuActionManager::areaLabel(const KVelkaWorkAreaData& data, int itemCount,
                                                   const QString& firstItemTitle, const QFont& font)
{
    const QString home = tr("Home");
    if (itemCount < 1)
        return elided(home, font, kLabelWidth);
    QString label;
    if (!data.activeItemName.isEmpty() && !data.activeItemId.isEmpty())
        label = data.activeItemName;
    else if (itemCount == 1)
        label = firstItemTitle;
    label = withoutExtension(label);
    if (label.isEmpty())
        label = home;
    if (itemCount < 2)
        return elided(label, font, kLabelWidth);
    // Elided before the count is added, so a long title cannot push the count out of the label.
    label = elided(label, font, kCountedLabelWidth);
    if (label == home)
        return label + tr(" and %1 tabs").arg(itemCount);
    // The number is filled into the suffix alone, so a "%1" inside a document title stays as it
    // is.
    return label + (itemCount == 2 ? tr(" and 1 tab") : tr(" and %1 tabs").arg(itemCount - 1));
}

void KVelkaWorkAreaMenuActionManager::onWorkAreaItemTrigger()
{
    // Null unless the slot was reached through an action's signal; a direct call does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const ActionIds ids = ActionIds::of(action);
    KVelkaWorkAreaFace::moveWorkAreaItem(ids.workAreaId, ids.itemId, action->property(kDesWorkAreaId).toString(),
                                         ids.relativeWorkAreaId);
}

// Moves the item into a new window. The item is looked up before the window is made, so a stale id
// does not leave an empty window behind. An item with an open page has that page moved; one
// without is handed to the new window's area instead.
void KVelkaWorkAreaMenuActionManager::onCreateAreaItemTrigger()
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!sender() || !manager)
        return;
    const ActionIds ids = ActionIds::of(sender());
    KVelkaWorkArea* area = manager->getWorkArea(ids.workAreaId);
    // The residual areas are tried last, and just when the action carries a relative id to find
    // one by.
    if (!area && !ids.relativeWorkAreaId.isEmpty())
        area = manager->getResidualWorkArea(ids.relativeWorkAreaId);
    KVelkaWorkAreaItem* item = area ? area->getItem(ids.itemId) : nullptr;
    if (!item) {
        logInfo("%1, srcWorkAreaId: %2, srcWorkAreaItemId: %3, relativeWorkAreaId: %4 not exist",
                "KVelkaWorkAreaMenuActionManager::onCreateAreaItemTrigger", ids.workAreaId, ids.itemId,
                ids.relativeWorkAreaId);
        return;
    }
    KVelkaMainWindow* window = KVelkaWorkAreaHelper::createNewMainWindow(nullptr, /*withNewWorkArea=*/true, nullptr);
    if (!window) {
        logError("%1: no new window for item %2", KVELKA_DECORATED_NAME, ids.itemId);
        return;
    }
    // Clears this one flag and keeps the others, before the tab arrives and while the bar may
    // still be empty.
    if (KVelkaTabBar* tabBar = window->tabBar())
        tabBar->setOptions(tabBar->options() & ~KVelkaTabBar::StartPageWhenEmpty);

    QPointer<KVelkaSubPage> subPage = item->getSubPage();
    if (subPage) {
        moveTabToWindow(subPage, window);
    } else if (KVelkaWorkArea* target = currentAreaOf(window)) {
        // The document opens in the new window as its area takes the item.
        const QPointer<KVelkaWorkAreaItem> moving = item;
        // The move may destroy the item, so its page is asked for through a QPointer afterwards.
        KVelkaWorkAreaFace::moveWorkAreaItem(ids.workAreaId, ids.itemId, target->getUid(), ids.relativeWorkAreaId);
        subPage = moving ? moving->getSubPage() : nullptr;
    }
    raiseSoon(this, window, subPage);
}

void KVelkaWorkAreaMenuActionManager::onOpenActionTrigger()
{
    auto* application = KVelkaApplication::instance();
    if (!sender() || !application)
        return;
    KVelkaMainWindow* window = application->currentMainWindow();
    if (!window)
        return;
    // The ids name the item; the window it opens in is the one current at the time of the click.
    const ActionIds ids = ActionIds::of(sender());
    KVelkaWorkAreaFace::activeWorkareaItem(ids.workAreaId, ids.itemId, window, /*isNewMainWindow=*/false);
    logInfo("%1 : workAreaId = %2, tagId = %3", KVELKA_DECORATED_NAME, ids.workAreaId, ids.itemId);
}

void KVelkaWorkAreaMenuActionManager::onCloseActionTrigger()
{
    if (!sender())
        return;
    const ActionIds ids = ActionIds::of(sender());
    KVelkaWorkAreaFace::closeWorkAreaItem(ids.workAreaId, ids.itemId, /*residual=*/false);
}

// Shows the menu for an item that may or may not have a tab. Collecting is switched on before
// either menu is built and off again on both ways out.
void KVelkaWorkAreaMenuActionManager::popupMenu(const QString& workAreaId, const QString& itemId, const QString& source,
                                                const QString& relativeWorkAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    KVelkaWorkArea* area = manager ? manager->getWorkArea(workAreaId) : nullptr;
    KVelkaWorkAreaItem* item = area ? area->getItem(itemId) : nullptr;
    KVelkaSubPage* subPage = item ? item->getSubPage() : nullptr;
    if (KVelkaTab* tab = subPage ? subPage->getTab() : nullptr) {
        m_menuInfoCollet->setCollectEnabled(true);
        // Called by name, so popupMenu must be a slot or invokable taking a QString. The direct
        // connection makes it run at once; queued, it would start after collecting had been
        // switched off.
        QMetaObject::invokeMethod(tab, "popupMenu", Qt::DirectConnection, Q_ARG(QString, source));
        m_menuInfoCollet->setCollectEnabled(false);
        return;
    }

    m_menuInfoCollet->setCollectEnabled(true);
    KVelkaMenu menu(nullptr, kPopupShadow);
    const ActionIds ids{workAreaId, itemId, relativeWorkAreaId};
    QAction* open = createAction(tr("Open"), "openAction", QStringLiteral("tabMenu_open"), &menu);
    ids.applyTo(open);
    connect(open, &QAction::triggered, this, &KVelkaWorkAreaMenuActionManager::onOpenActionTrigger);
    menu.addAction(open);
    // The relative id and the post info are empty here, and there is no tab. If the item's area is
    // not found, nothing is added and the menu offers just "Open" and "Close".
    addTabMenuWorkAreaAction(&menu, itemId, {}, {}, nullptr);
    QAction* close = createAction(tr("Close"), "closeAction", QStringLiteral("tabMenu_close"), &menu);
    ids.applyTo(close);
    connect(close, &QAction::triggered, this, &KVelkaWorkAreaMenuActionManager::onCloseActionTrigger);
    menu.addAction(close);
    // Blocks until the menu closes, so the menu can live on the stack and take its actions with
    // it.
    menu.exec(QCursor::pos());
    m_menuInfoCollet->setCollectEnabled(false);
}
