/*
 * Runs the manager through unloading, reloading and repeated initialisation, and checks the
 * comparison that orders work areas. The lifecycle tests reach the manager through the
 * application's proxy, while the ordering cases compare bare areas and need no running frame.
 */
#include "manager/frame_run.h"

#include "frame/application.h"
#include "frame/work_area_manager_proxy.h"
#include "manager/work_area_manager.h"
#include "workarea/work_area.h"

#include <memory>

using Lifecycle = FrameRun;

TEST_F(Lifecycle, AutoRecoverSettingSurvivesAnUnloadAndAReload)
{
    // Set before application() makes the application on its first use, so the first load already
    // meets the stored setting.
    setAutoRecover(true);
    KVelkaWorkAreaManagerProxy* proxy = application().workAreaManagerProxy();
    ASSERT_TRUE(proxy->load());
    EXPECT_TRUE(proxy->isAutoRecoverPage());

    proxy->unload();
    ASSERT_TRUE(proxy->load());
    EXPECT_TRUE(proxy->isAutoRecoverPage());

    proxy->setAutoRecoverPage(false);
    proxy->unload();
    // The value set through the proxy must outlive the unloaded manager, so the new load has to
    // find false, not the true stored at the start.
    ASSERT_TRUE(proxy->load());
    EXPECT_FALSE(proxy->isAutoRecoverPage());
}

TEST_F(Lifecycle, SecondInitKeepsTheFirstOnesObjects)
{
    ASSERT_TRUE(application().workAreaManagerProxy()->load());
    manager().init();
    auto* wrapper = manager().getSettingsWrapper();
    manager().init();
    // An equal pointer shows that the second init() put no new wrapper in place of the one already
    // handed out.
    EXPECT_EQ(manager().getSettingsWrapper(), wrapper);
}

struct Placement
{
    // -1 means that the area has no place; places count from 0.
    int posIndex;
    uint created;
};

struct OrderCase
{
    Placement first;
    Placement second;
    bool firstBefore;
};

class AreaOrder : public testing::TestWithParam<OrderCase>
{
};

TEST_P(AreaOrder, PlacedAreasComeFirstByPlaceThenTheOthersOldestFirst)
{
    const auto make = [](Placement placement) {
        auto area = std::make_unique<KVelkaWorkArea>();
        KVelkaWorkAreaData data;
        data.posIndex = placement.posIndex;
        data.createDateTime = placement.created;
        area->setData(data);
        return area;
    };
    const auto first = make(GetParam().first);
    const auto second = make(GetParam().second);
    EXPECT_EQ(KVelkaWorkAreaManager::workAreaLessThan(first.get(), second.get()), GetParam().firstBefore);
}

// In the first pair the placed area wins although it is younger (200 against 100). The last pair
// is equal and must answer false, because a sort needs a strict order.
INSTANTIATE_TEST_SUITE_P(Cases, AreaOrder,
                         testing::Values(OrderCase{{0, 200}, {-1, 100}, true}, OrderCase{{-1, 100}, {0, 200}, false},
                                         OrderCase{{1, 100}, {2, 200}, true}, OrderCase{{2, 100}, {1, 200}, false},
                                         OrderCase{{-1, 100}, {-1, 200}, true}, OrderCase{{-1, 200}, {-1, 100}, false},
                                         OrderCase{{-1, 100}, {-1, 100}, false}));
