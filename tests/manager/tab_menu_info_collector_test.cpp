/*
 * Checks which menu activity the collector posts as telemetry: signals and triggered actions of
 * the one menu it follows, and only while collecting is enabled.
 */
#include "manager/tab_menu_info_collector.h"

#include "support/recorded_lines.h"
#include "support/with_frame.h"

#include "frame/menu.h"

#include <QAction>

namespace {

QStringList menuClicks()
{
    QStringList clicks;
    for (const QJsonObject& event : telemetryEvents("workspace_rightmenuclick"))
        clicks.append(event["values"].toObject()["menuclick"].toString());
    return clicks;
}

using TabMenuCollector = WithFrame;

} // namespace

TEST_F(TabMenuCollector, PostsWhatTheFollowedMenuDoesWhileCollecting)
{
    KVelkaWorkAreaTabMenuInfoCollectter collector;
    KVelkaMenu first;
    KVelkaMenu second;
    QAction* save = first.addAction("Save");
    save->setObjectName("saveAction");

    collector.setTabMenu(&first);
    collector.setPostInfo({{"suffix", "qor"}});
    emit first.closeAllTab();
    save->trigger();
    collector.setCollectEnabled(false);
    emit first.closeRightTab();
    collector.setCollectEnabled(true);

    collector.setTabMenu(&second);
    emit first.closeOtherTab();
    emit second.closeOtherTab();
    // Five things happen but three are posted. closeRightTab came while collecting was off, and
    // the first menu's closeOtherTab came after the collector had moved to the second menu. The
    // action named "saveAction" is reported as "save".
    EXPECT_EQ(menuClicks(), QStringList({"close_all", "save", "close_other"}));
    EXPECT_EQ(telemetryEvents("workspace_rightmenuclick")[0]["values"].toObject()["suffix"].toString(), "qor");
}
