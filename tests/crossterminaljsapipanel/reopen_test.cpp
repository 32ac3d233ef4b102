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

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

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
