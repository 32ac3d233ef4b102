#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/header_bar.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/startup.h"
#include "frame/sync_settings.h"
#include "frame/work_area_manager_proxy.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/group_guard.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gmock/gmock.h>

using testing::UnorderedElementsAre;

namespace {

KVelkaWorkAreaRecoverItem document(const QString& id, int pageType, const QString& path, const QString& title)
{
    KVelkaWorkAreaRecoverItem item;
    item.id = id;
    item.pageType = pageType;
    item.filePath = path;
    item.title = title;
    item.tabIndex = 1;
    return item;
}

} // namespace

class Queries : public FrameRun
{
protected:
    /// The add-on is loaded, as when the start page asks before the first window.
    void loadAddOn() { ASSERT_TRUE(application().workAreaManagerProxy()->load()); }

    /// Two stored areas of an earlier run; the first one was the last active.
    void storeEarlierRun()
    {
        m_lastActive = storedAreaId(1);
        storeArea(workAreaRecord(), storedArea(m_lastActive),
                  {document("11", KVelkaPluginWidget::pageQor, "/docs/report.qor", "report"),
                   document("12", KVelkaPluginWidget::pageVek, {}, "figures"),
                   document("13", KVelkaPluginWidget::pagePavoPreview, "/docs/page.html", "page"),
                   document("14", KVelkaPluginWidget::pageQor, {}, {})});
        storeArea(workAreaRecord(), storedArea(storedAreaId(2)),
                  {document("21", KVelkaPluginWidget::pagePdf, "/docs/manual.pdf", "manual"),
                   document("22", KVelkaPluginWidget::pageQor, "/docs/letter.qor", "letter")});
        storeLastActiveArea(m_lastActive);
    }

    QString m_lastActive;
};

TEST_F(Queries, RecoverableDocumentsAreCountedOnceAndTheFirstPositiveAnswerStays)
{
    setAutoRecover(true);
    storeEarlierRun();
    loadAddOn();

    int active = -1;
    EXPECT_EQ(manager().getAllRecoverFileCount(&active), 4);
    EXPECT_EQ(active, 2);

    storeArea(workAreaRecord(), storedArea(storedAreaId(3)),
              {document("31", KVelkaPluginWidget::pageQor, "/docs/late.qor", "late")});
    EXPECT_EQ(manager().getAllRecoverFileCount(&active), 4);
    EXPECT_EQ(active, 2);
    EXPECT_EQ(manager().getAllRecoverFileCount(nullptr), 4);
}

TEST_F(Queries, WithoutALastActiveAreaNothingIsCountedAndNothingInitialised)
{
    storeEarlierRun();
    workAreaRecord()->remove(RecordKey::kLastActiveWorkAreaId);
    loadAddOn();

    int active = -1;
    EXPECT_EQ(manager().getAllRecoverFileCount(&active), 0);
    EXPECT_EQ(active, 0);
    EXPECT_FALSE(manager().isInitialized());
}

TEST_F(Queries, RecoverFileListGivesPathsElseTitlesOfOnePageType)
{
    storeEarlierRun();
    loadAddOn();

    EXPECT_THAT(manager().getAllRecoverFileList(KVelkaPluginWidget::pageQor),
                UnorderedElementsAre("/docs/report.qor", "/docs/letter.qor"));
    EXPECT_THAT(manager().getAllRecoverFileList(KVelkaPluginWidget::pageVek), UnorderedElementsAre("figures"));
}

TEST_F(Queries, OnlyAWindowShowingTheDefaultAreaIsTheDefaultWindow)
{
    KVelkaMainWindow* first = start();
    KVelkaMainWindow* second = newWindow();
    manager().setEnableCreateWorkArea(false);
    KVelkaMainWindow* bare = newWindow();
    manager().setEnableCreateWorkArea(true);

    EXPECT_TRUE(manager().isDefaultWorkAreaWindow(first));
    EXPECT_EQ(manager().getWorkAreaData(first), currentArea(first)->getData());
    EXPECT_FALSE(manager().isDefaultWorkAreaWindow(second));
    EXPECT_FALSE(manager().isDefaultWorkAreaWindow(bare));
    EXPECT_EQ(manager().getWorkAreaData(bare), KVelkaWorkAreaData());
    EXPECT_EQ(manager().getWorkAreaData(nullptr), KVelkaWorkAreaData());
}

TEST_F(Queries, UpdateNoticeWritesTheAreaAtOnce)
{
    KVelkaMainWindow* window = start();
    KVelkaSubPage* tab = openDocuments({writeDocument("a.txt")}, window).value(0);
    ASSERT_TRUE(tab);
    KVelkaWorkArea* area = currentArea(window);
    ASSERT_TRUE(waitUntil([&] { return !area->isDirty(); }));
    ISyncSettingsData* record = workAreaRecord();
    const auto storedItems = [&] {
        KSyncSettingsGroupGuard group(record, area->getUid());
        return record->childGroups();
    };
    {
        KSyncSettingsGroupGuard group(record, area->getUid());
        record->remove(tab->getWorkAreaItemId());
    }
    ASSERT_FALSE(storedItems().contains(tab->getWorkAreaItemId()));

    manager().notifyUpdateWorkArea(window, tab->getWorkAreaItemId());
    EXPECT_TRUE(storedItems().contains(tab->getWorkAreaItemId()));
}

TEST_F(Queries, RecreatedWindowGetsTheLastActiveAreaWhenNoWindowShowsIt)
{
    start();
    const QString id = storedAreaId(5);
    storeArea(workAreaRecord(), storedArea(id));
    manager().reloadWorkAreas();
    manager().setEnableCreateWorkArea(false);
    KVelkaMainWindow* window = newWindow();
    manager().setEnableCreateWorkArea(true);
    setPluginSetting(RecordKey::kLastActiveWorkAreaId, QString());
    storeLastActiveArea(id);

    manager().notifyReCreateWorkArea(window);
    EXPECT_EQ(currentAreaId(window), id);
}

TEST_F(Queries, TabOfAnUnshownAreaInAWindowWithoutAreasChangesNothing)
{
    start();
    KVelkaWorkArea* area = manager().createWorkArea(/*isDefault=*/false);
    application().startupInfo()->setHeaderBarMode(KVelkaHeaderBarBase::SingleDocumentMode);
    KVelkaMainWindow* single = newWindow();
    ASSERT_FALSE(containerOf(single));
    const QString path = writeDocument("a.txt");
    single->notifyOpenFiles({path}, KVelkaPage::ProxyDefault, nullptr, {}, /*activate=*/true, 0);
    KVelkaSubPage* tab = subPageOf(single, path);
    ASSERT_TRUE(tab);
    auto* item = new KVelkaWorkAreaItem(&manager());
    KVelkaWorkAreaRecoverItem record = document("77", KVelkaPluginWidget::pageQor, "/docs/a.qor", "a");
    item->setRecoverItem(record);
    area->addItem(item, false);
    tab->setWorkAreaItemId("77");

    manager().notifySubPageAboutActive(tab);
    EXPECT_FALSE(area->getMainWindow());
    EXPECT_FALSE(area->isVisible());
}

TEST_F(Queries, NewDefaultWindowOnlyRaisesTheWindowThatShowsTheDefaultArea)
{
    KVelkaMainWindow* window = start();
    manager().notifyNewDefaultWorkAreaWindow(/*noShowToFront=*/true);
    EXPECT_EQ(windows(), QList<KVelkaMainWindow*>{window});
}

TEST_F(Queries, NewDefaultWindowTakesTheDefaultAreaWithItsHiddenTabsAndTheirEdits)
{
    KVelkaMainWindow* window = start();
    KVelkaWorkArea* defaultArea = currentArea(window);
    auto* document = qobject_cast<KVelkaQorSubPage*>(openDocuments({writeDocument("draft.txt")}, window).value(0));
    ASSERT_TRUE(document);
    document->setText("unsaved words");
    const QString itemId = document->getWorkAreaItemId();
    KVelkaWorkArea* other = manager().createWorkArea(/*isDefault=*/false);
    containerOf(window)->addWorkArea(other);
    containerOf(window)->setCurrentWorkArea(other, false, true);
    drainEvents();
    ASSERT_FALSE(defaultArea->isVisible());

    manager().notifyNewDefaultWorkAreaWindow(/*noShowToFront=*/true);
    ASSERT_EQ(windows().size(), 2);
    KVelkaMainWindow* created = windows().last();
    ASSERT_TRUE(waitUntil([&] { return shownDocuments(created) == QStringList{"draft.txt"}; }));
    EXPECT_EQ(currentArea(created), defaultArea);
    EXPECT_TRUE(defaultArea->getItem(itemId));
    EXPECT_EQ(document->text(), "unsaved words");
}
