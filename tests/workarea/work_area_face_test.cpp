#include "workarea/work_area_face.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/records.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using testing::ElementsAre;

namespace {

class WorkAreaFace : public StartedFrame
{
protected:
    // A hidden area of the first window with one tab of its own, opened while it was shown.
    KVelkaWorkArea* hiddenAreaWithTab(const QString& path)
    {
        auto* shown = currentArea();
        auto* area = addHiddenArea();
        show(area);
        openDocuments({path});
        show(shown);
        return area;
    }

    void show(KVelkaWorkArea* area, KVelkaMainWindow* window = nullptr)
    {
        containerOf(window ? window : this->window())->setCurrentWorkArea(area, false, true);
        drainEvents();
    }

    static QString itemIdOf(KVelkaSubPage* subPage) { return subPage->getWorkAreaItemId(); }
};

// Answers the next modal prompt with the button of that role.
void answerNextPrompt(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        ASSERT_TRUE(waitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
        auto* prompt = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        prompt->button(button)->click();
    });
}

} // namespace

TEST_F(WorkAreaFace, SwitchingToAnAreaShownInAnotherWindowBringsThatWindowForward)
{
    auto* other = newWindow();
    auto* otherArea = currentArea(other);
    application().bringFrontMainWindow(window());

    EXPECT_TRUE(KVelkaWorkAreaFace::switchWorkArea(window(), otherArea->getUid()));

    EXPECT_EQ(application().currentMainWindow(), other);
    EXPECT_EQ(currentArea(other), otherArea);
    EXPECT_FALSE(containerOf(window())->hasWorkArea(otherArea));
}

TEST_F(WorkAreaFace, SwitchingMovesAHiddenAreaWithItsTabsIntoTheWindow)
{
    const QString path = writeDocument("moving.txt");
    auto* area = hiddenAreaWithTab(path);
    KVelkaWorkAreaData data = area->getData();
    data.name = QStringLiteral("Moving");
    area->setData(data);
    auto* other = newWindow();
    auto* status = other->findChild<QLabel*>(QStringLiteral("statusLine"));
    ASSERT_TRUE(status);
    ASSERT_NE(status->text(), "Work area: Moving");

    EXPECT_TRUE(KVelkaWorkAreaFace::switchWorkArea(other, area->getUid()));
    drainEvents();

    EXPECT_EQ(currentArea(other), area);
    EXPECT_THAT(shownDocuments(other), ElementsAre("moving.txt"));
    EXPECT_EQ(status->text(), "Work area: Moving") << "the window's status line names the area it now holds";
    EXPECT_FALSE(subPageOf(window(), path));
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(WorkAreaFace, SwitchingIntoAWindowWithoutContainerMovesNothing)
{
    const QString path = writeDocument("staying.txt");
    auto* area = hiddenAreaWithTab(path);
    auto* bare = newWindow();
    bare->setProperty("WorkAreasPointer", QVariant());

    EXPECT_FALSE(KVelkaWorkAreaFace::switchWorkArea(bare, area->getUid()));
    drainEvents();

    EXPECT_TRUE(subPageOf(window(), path));
    EXPECT_TRUE(containerOf(window())->hasWorkArea(area));
    EXPECT_FALSE(area->isVisible());
}

TEST_F(WorkAreaFace, AnItemWithoutTabIsActivatedWhenItsTabArrivesInANewWindow)
{
    auto* area = addHiddenArea();
    addStoredItem(area, writeDocument("first.txt"), 1);
    const QString wantedId = addStoredItem(area, writeDocument("wanted.txt"), 2)->getItemId();

    // Showing the area reopens both documents; the first one is the area's own choice to activate.
    EXPECT_TRUE(KVelkaWorkAreaFace::activeWorkareaItem(area->getUid(), wantedId, window(), /*isNewMainWindow=*/true));

    EXPECT_TRUE(waitUntil([&] {
        auto* current = window()->centralArea()->subPages()->currentSubPage();
        return current && itemIdOf(current) == wantedId;
    }));
}

TEST_F(WorkAreaFace, AnItemWithoutTabInAnOpenWindowIsNotActivated)
{
    auto* area = currentArea();
    const QString unopenedId = addStoredItem(area, writeDocument("unopened.txt"))->getItemId();

    EXPECT_FALSE(KVelkaWorkAreaFace::activeWorkareaItem(area->getUid(), unopenedId, window(), false));
    EXPECT_FALSE(KVelkaWorkAreaFace::activeWorkareaItem(area->getUid(), "no such item", window(), true));
    EXPECT_FALSE(KVelkaWorkAreaFace::activeWorkareaItem("no such area", unopenedId, window(), true));
}

TEST_F(WorkAreaFace, ALockedTabComesForwardAfterTheDelay)
{
    const auto opened = openDocuments({writeDocument("locked.txt"), writeDocument("other.txt")});
    opened[0]->getTab()->setLock(true);
    opened[1]->activate();
    drainEvents();

    EXPECT_FALSE(KVelkaWorkAreaFace::delayActiveSubPage(itemIdOf(opened[1])));
    ASSERT_TRUE(KVelkaWorkAreaFace::delayActiveSubPage(itemIdOf(opened[0])));
    EXPECT_EQ(window()->centralArea()->subPages()->currentSubPage(), opened[1]);
    EXPECT_TRUE(waitUntil([&] { return window()->centralArea()->subPages()->currentSubPage() == opened[0]; }));
}

TEST_F(WorkAreaFace, ANewWindowStandsBesideItsReferenceAndAreaCreationStaysOn)
{
    bool placed = false;
    auto* created = KVelkaWorkAreaHelper::createNewMainWindow(window(), /*withNewWorkArea=*/false, &placed);

    ASSERT_TRUE(created);
    EXPECT_TRUE(placed);
    const QRect reference = window()->frameGeometry();
    EXPECT_EQ(created->geometry(),
              KVelkaMainWindow::getNewWindowGeometry(reference.topLeft(), reference.size(), false));
    EXPECT_FALSE(currentArea(created));
    // The window after it gets an area of its own again.
    EXPECT_TRUE(currentArea(newWindow()));
}

TEST_F(WorkAreaFace, AnAreaOpensInANewWindowWithItsTabs)
{
    const QString path = writeDocument("travelling.txt");
    auto* area = hiddenAreaWithTab(path);
    const int windows = application().mainWindows().size();

    EXPECT_FALSE(KVelkaWorkAreaFace::openWorkAreaInNewWindow("no such area"));
    ASSERT_TRUE(KVelkaWorkAreaFace::openWorkAreaInNewWindow(area->getUid()));
    drainEvents();

    ASSERT_EQ(application().mainWindows().size(), windows + 1);
    auto* created = application().mainWindows().last();
    EXPECT_EQ(currentArea(created), area);
    EXPECT_THAT(shownDocuments(created), ElementsAre("travelling.txt"));
    EXPECT_FALSE(containerOf(window())->hasWorkArea(area));
    EXPECT_EQ(application().currentMainWindow(), created);
}

TEST_F(WorkAreaFace, MovingATabToAHiddenAreaOfTheSameWindowHidesIt)
{
    const auto opened = openDocuments({writeDocument("a.txt"), writeDocument("b.txt")});
    auto* source = currentArea();
    auto* target = addHiddenArea();
    const QString itemId = itemIdOf(opened[0]);

    EXPECT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, source->getUid(), {}));
    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, target->getUid(), {}));
    drainEvents();

    EXPECT_FALSE(source->getItem(itemId));
    ASSERT_TRUE(target->getItem(itemId));
    EXPECT_EQ(target->getItem(itemId)->getSubPage(), opened[0]);
    EXPECT_THAT(shownDocuments(window()), ElementsAre("b.txt"));
    EXPECT_FALSE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, target->getUid(), {}));
}

TEST_F(WorkAreaFace, MovingATabToTheShownAreaOfAnotherWindowCarriesTheTab)
{
    const auto opened = openDocuments({writeDocument("only.txt")});
    auto* source = currentArea();
    auto* other = newWindow();
    auto* target = currentArea(other);
    const QString itemId = itemIdOf(opened[0]);

    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, target->getUid(), {}));
    ASSERT_TRUE(waitUntil([&] { return target->getItem(itemId) != nullptr; }));

    EXPECT_EQ(opened[0]->mainWindow(), other);
    EXPECT_EQ(target->getItem(itemId)->getSubPage(), opened[0]);
    EXPECT_FALSE(source->getItem(itemId));
    EXPECT_FALSE(opened[0]->page()->property("isBlockAutoCloseMainWindow").toBool());
    // The window that the last tab left stays open.
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(WorkAreaFace, ATabMovedToAnotherWindowIsWrittenAtItsPlaceThere)
{
    const auto opened = openDocuments({writeDocument("first.txt"), writeDocument("second.txt")});
    auto* source = currentArea();
    auto* other = windowWith({"a.txt", "b.txt"});
    auto* target = currentArea(other);
    ASSERT_TRUE(waitUntil([&] { return !isWritePending(target) && !isWritePending(source); }));
    const QString itemId = itemIdOf(opened[0]);

    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, target->getUid(), {}));
    ASSERT_TRUE(waitUntil([&] { return target->getItem(itemId) != nullptr; }));
    EXPECT_TRUE(waitForWrite(target));
    // It came first in its old window; here it is the last tab.
    EXPECT_THAT(itemFileNames(target), ElementsAre("a.txt", "b.txt", "first.txt"));
}

TEST_F(WorkAreaFace, MovingAnUnopenedItemIntoTheShownAreaReopensIt)
{
    auto* source = addHiddenArea();
    const QString path = writeDocument("closed.txt");
    const QString itemId = addStoredItem(source, path)->getItemId();
    auto* target = currentArea();

    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(source->getUid(), itemId, target->getUid(), {}));

    ASSERT_TRUE(waitUntil([&] { return target->getItem(itemId) && target->getItem(itemId)->getSubPage(); }));
    EXPECT_EQ(target->getItem(itemId)->getSubPage(), subPageOf(window(), path));
    EXPECT_FALSE(source->getItem(itemId));
}

TEST_F(WorkAreaFace, ReorderingAHiddenAreaRenumbersItsItemsAndSavesThem)
{
    auto* area = addHiddenArea();
    QStringList ids;
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        ids.append(addStoredItem(area, writeDocument(name))->getItemId());
    area->serializeToSettings();
    ASSERT_FALSE(area->isDirty());

    ASSERT_TRUE(KVelkaWorkAreaFace::moveTags(area->getUid(), {ids[2], "no such item", ids[0], ids[1]}));

    EXPECT_THAT(itemFileNames(area), ElementsAre("z.txt", "x.txt", "y.txt"));
    ASSERT_TRUE(area->isDirty());
    ASSERT_TRUE(waitUntil([&] { return !area->isDirty(); }));
    auto* record = manager().getWorkAreaSettings()->data();
    record->beginGroup(area->getUid());
    record->beginGroup(ids[2]);
    KVelkaWorkAreaRecoverItem stored;
    unSerializeRecoverItem(record, &stored);
    record->endGroup();
    record->endGroup();
    EXPECT_EQ(stored.tabIndex, 1);
}

TEST_F(WorkAreaFace, ReorderingTheShownAreaPutsItsTabsInListOrder)
{
    const auto opened = openDocuments({writeDocument("a.txt"), writeDocument("b.txt"), writeDocument("c.txt")});

    ASSERT_TRUE(KVelkaWorkAreaFace::moveTags(currentArea()->getUid(),
                                             {itemIdOf(opened[2]), itemIdOf(opened[0]), itemIdOf(opened[1])}));

    EXPECT_THAT(shownDocuments(window()), ElementsAre("c.txt", "a.txt", "b.txt"));
    EXPECT_THAT(itemFileNames(currentArea()), ElementsAre("c.txt", "a.txt", "b.txt"));
}

TEST_F(WorkAreaFace, AreaPositionsFollowTheListWithGapsForUnknownIds)
{
    auto* first = currentArea();
    auto* second = addHiddenArea();

    ASSERT_TRUE(KVelkaWorkAreaFace::modifyWorkAreaOrder({second->getUid(), "no such area", first->getUid()}));

    EXPECT_EQ(second->getData().posIndex, 0);
    EXPECT_EQ(first->getData().posIndex, 2);
}

TEST_F(WorkAreaFace, ClosingAnItemAnswersWhetherItWentOrItsTabWasAskedToClose)
{
    const auto opened = openDocuments({writeDocument("open.txt")});
    auto* area = currentArea();
    const QPointer<KVelkaWorkAreaItem> unopened = addStoredItem(area, writeDocument("unopened.txt"));
    const QString unopenedId = unopened->getItemId();
    const QPointer<KVelkaSubPage> tab = opened[0];

    EXPECT_FALSE(KVelkaWorkAreaFace::closeWorkAreaItem(area->getUid(), "no such item", false));
    EXPECT_FALSE(KVelkaWorkAreaFace::closeWorkAreaItem("no such area", unopenedId, false));
    EXPECT_TRUE(KVelkaWorkAreaFace::closeWorkAreaItem(area->getUid(), unopenedId, false));
    EXPECT_FALSE(area->containsItem(unopenedId));
    EXPECT_FALSE(unopened);
    EXPECT_TRUE(KVelkaWorkAreaFace::closeWorkAreaItem(area->getUid(), itemIdOf(tab), false));
    EXPECT_TRUE(waitUntil([&] { return !tab; }));
}

TEST_F(WorkAreaFace, OnlyALockedTabIsClosedByItsRecordId)
{
    const auto opened = openDocuments({writeDocument("locked.txt"), writeDocument("free.txt")});
    opened[0]->getTab()->setLock(true);
    const QPointer<KVelkaSubPage> locked = opened[0];

    EXPECT_FALSE(KVelkaWorkAreaFace::closeWorkAreaItemTab(itemIdOf(opened[1])));
    ASSERT_TRUE(KVelkaWorkAreaFace::closeWorkAreaItemTab(itemIdOf(opened[0])));

    EXPECT_TRUE(waitUntil([&] { return !locked; }));
    EXPECT_THAT(shownDocuments(window()), ElementsAre("free.txt"));
}

TEST_F(WorkAreaFace, EmptyingAnAreaKeepsTheItemsOfOpenTabs)
{
    const auto opened = openDocuments({writeDocument("open.txt")});
    auto* area = currentArea();
    const QPointer<KVelkaWorkAreaItem> unopened = addStoredItem(area, writeDocument("unopened.txt"));

    KVelkaWorkAreaFace::clearWorkAreaItems(area);

    EXPECT_FALSE(unopened);
    EXPECT_EQ(area->getItemCount(), 1);
    EXPECT_TRUE(area->getItem(itemIdOf(opened[0])));
}

TEST_F(WorkAreaFace, RemovingAHiddenAreaClosesItsTabsAndDeletesIt)
{
    const QString path = writeDocument("hidden.txt");
    const QPointer<KVelkaWorkArea> area = hiddenAreaWithTab(path);
    const QString id = area->getUid();

    ASSERT_TRUE(KVelkaWorkAreaFace::removeWorkArea(id));

    EXPECT_TRUE(waitUntil([&] { return !area && !subPageOf(window(), path); }));
    EXPECT_FALSE(manager().getWorkArea(id));
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(WorkAreaFace, ACancelledRemovalOfTheShownAreaKeepsItWithItsTabs)
{
    auto* other = newWindow();
    const QPointer<KVelkaWorkArea> area = currentArea(other);
    area->setForceSave(true);
    const auto opened = openDocuments({writeDocument("unsaved.txt")}, other);
    qobject_cast<KVelkaQorSubPage*>(opened[0])->setText("changed");

    answerNextPrompt(QMessageBox::Cancel);
    ASSERT_TRUE(KVelkaWorkAreaFace::removeWorkArea(area->getUid()));
    drainEvents();

    ASSERT_TRUE(area);
    EXPECT_EQ(manager().getWorkArea(area->getUid()), area);
    EXPECT_FALSE(area->isDoClosing());
    EXPECT_TRUE(area->isForceSave());
    EXPECT_EQ(currentArea(other), area);
    EXPECT_THAT(shownDocuments(other), ElementsAre("unsaved.txt"));
}

TEST_F(WorkAreaFace, RemovingTheShownAreaClosesItsWindow)
{
    QPointer<KVelkaMainWindow> other = newWindow();
    const QPointer<KVelkaWorkArea> area = currentArea(other);
    openDocuments({writeDocument("saved.txt")}, other);

    ASSERT_TRUE(KVelkaWorkAreaFace::removeWorkArea(area->getUid()));

    EXPECT_TRUE(waitUntil([&] { return !other && !area; }));
}

TEST_F(WorkAreaFace, AClosingWindowRecordsItsUnlockedDocumentTabs)
{
    const auto opened = openDocuments({writeDocument("kept.txt"), writeDocument("locked.txt")});
    opened[1]->getTab()->setLock(true);
    QList<KVelkaWorkAreaRecoverItem> records{KVelkaWorkAreaRecoverItem()};

    KVelkaWorkAreaFace::collectWindowRecoverItems(window(), records);

    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(QFileInfo(records[0].filePath).fileName(), "kept.txt");
}

TEST_F(WorkAreaFace, TheLocalAreaIsTheDefaultAreaOfThisDeviceThatIsNotClosing)
{
    auto* local = currentArea();
    addHiddenArea();
    ASSERT_TRUE(local->isDefault());

    EXPECT_EQ(KVelkaWorkAreaFace::findLocalDeviceWorkArea(), local);
    local->setDoClosing(true);
    EXPECT_FALSE(KVelkaWorkAreaFace::findLocalDeviceWorkArea());
    local->setDoClosing(false);
}

TEST_F(WorkAreaFace, ItemsAreFoundInTheirAreasAndAmongTheFreeItems)
{
    auto* area = addHiddenArea();
    auto* item = addStoredItem(area, writeDocument("found.txt"));
    auto* free = KVelkaWorkArea::createItem();
    manager().getRefFreeItems().insert("free-item", free);

    EXPECT_EQ(KVelkaWorkAreaFace::findWorkAreaByItemId(item->getItemId()), area);
    EXPECT_EQ(KVelkaWorkAreaFace::findItemInWorkAreas(item->getItemId()), item);
    EXPECT_EQ(KVelkaWorkAreaFace::findItemInWorkAreas("free-item"), free);
    EXPECT_FALSE(KVelkaWorkAreaFace::findWorkAreaByItemId("free-item"));
    EXPECT_TRUE(KVelkaWorkAreaFace::getAllWorkAreaItemsId().contains(item->getItemId()));

    // A closed copy of the same document: the recently closed one is what callers are after.
    auto* residual = manager().createResidualWorkArea("1700000000001");
    addStoredItem(residual, item->getRecoverItem().filePath);
    EXPECT_EQ(KVelkaWorkAreaFace::findWorkAreaByItemId(item->getItemId()), residual);
    EXPECT_EQ(KVelkaWorkAreaFace::findItemInWorkAreas(item->getItemId()), item);
    EXPECT_FALSE(KVelkaWorkAreaFace::openWorkAreaInNewWindow(residual->getUid()));
}

TEST_F(WorkAreaFace, MovingTheOnlyTabOfAWindowToAnAreaElsewhereShowsTheStartPageThere)
{
    // As a window made for a moved tab: no start page of its own.
    auto* other = newWindow();
    other->tabBar()->setOptions(other->tabBar()->options() & ~KVelkaTabBar::StartPageWhenEmpty);
    const auto opened = openDocuments({writeDocument("only.txt")}, other);
    delete other->centralArea()->pageByType(KVelkaPluginWidget::pageStart);
    drainEvents();
    ASSERT_EQ(other->centralArea()->subPages()->currentSubPage(), opened[0]);

    ASSERT_TRUE(KVelkaWorkAreaFace::moveWorkAreaItem(currentArea(other)->getUid(), itemIdOf(opened[0]),
                                                     newArea()->getUid(), {}));
    drainEvents();

    // The hidden tab no longer gives the window its title, as though the document were still there.
    auto* current = other->centralArea()->subPages()->currentSubPage();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->widgetType(), KVelkaPluginWidget::pageStart);
    EXPECT_TRUE(other->windowTitle().startsWith("Start")) << other->windowTitle().toStdString();
}
