#include "crossterminaljsapipanel/integrated_panel_fixture.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <gmock/gmock.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>

using testing::ElementsAre;

namespace {

QJsonObject tagNamed(const QJsonArray& list, const QString& name)
{
    for (const auto& tag : list) {
        if (tag.toObject().value("name").toString() == name)
            return tag.toObject();
    }
    return {};
}

} // namespace

TEST_F(IntegratedPanel, AClosedTabAndAClosedWindowComeBackAfterARestartWithOneCallEach)
{
    openDocuments({writeDocument("keep.txt"), writeDocument("single.txt")});
    closeTab(subPageOf(window(), writeDocument("single.txt")));
    closeWindow(windowWith({"one.txt", "two.txt", "three.txt"}));

    restart();
    const QJsonArray closed = tabList().value("close").toArray();
    const QJsonObject single = tagNamed(closed, "single.txt");
    ASSERT_FALSE(single.isEmpty()) << QJsonDocument(tabList()).toJson().toStdString();
    const QString residualId = closedWindowId();
    ASSERT_FALSE(residualId.isEmpty());

    ASSERT_EQ(call("openTab", {{"workAreaId", single.value("workAreaId").toString()},
                               {"tagId", single.value("tagId").toString()},
                               {"isResidual", true}}),
              0)
        << error.toText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(window()).contains("single.txt"); }));

    const int windowsBefore = windows().size();
    ASSERT_EQ(call("openFiles", {{"residualId", residualId}}), 0) << error.toText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return windows().size() == windowsBefore + 1; }));
    KVelkaMainWindow* reopened = windows().last();
    EXPECT_TRUE(waitUntil([&] { return shownDocuments(reopened).size() == 3; }));
    EXPECT_THAT(shownDocuments(reopened), ElementsAre("one.txt", "two.txt", "three.txt"));

    // The tabs take their items once the event loop turns; then the document is open and no longer closed.
    EXPECT_TRUE(waitUntil([&] {
        const QJsonObject list = tabList();
        return values(list.value("open").toArray(), "name").contains("single.txt")
               && !values(list.value("close").toArray(), "name").contains("single.txt");
    }));
    EXPECT_THAT(values(tabList().value("open").toArray(), "name"),
                testing::IsSupersetOf({"single.txt", "one.txt", "two.txt", "three.txt"}));
}

TEST_F(IntegratedPanel, CloseTabClosesAnOpenTabAndSaysWhatItCannotFind)
{
    const auto opened = openDocuments({writeDocument("open.txt")});
    ASSERT_EQ(opened.size(), 1);
    QPointer<KVelkaSubPage> subPage = opened.first();
    const QString areaId = currentArea()->getUid();
    const QString itemId = subPage->getWorkAreaItemId();

    struct Case
    {
        QString workAreaId;
        QString tagId;
        qint32 status;
        QString error;
    };
    const Case cases[] = {
        {"fixedArea", "no such tab", 0, ""},
        {"", itemId, 1, "closeTag::workAreaId/tagId is empty"},
        {"404", itemId, 1, "closeTag:: workArea is nullptr, isClosedItem: 0, workAreaId: 404, tagId: " + itemId},
        {areaId, "404", 1,
         "closeTag:: workAreaItem is nullptr, isClosedItem: 0, workAreaId: " + areaId + ", tagId: 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(call("closeTab", {{"workAreaId", c.workAreaId}, {"tagId", c.tagId}, {"isResidual", false}}),
                  c.status);
        EXPECT_EQ(error.toText(), c.error);
    }
    EXPECT_FALSE(subPage.isNull());

    ASSERT_EQ(call("closeTab", {{"workAreaId", areaId}, {"tagId", itemId}, {"isResidual", false}}), 0);
    EXPECT_TRUE(waitUntil([&] { return subPage.isNull(); }));
}
