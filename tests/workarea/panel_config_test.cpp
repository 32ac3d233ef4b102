#include "workarea/panel_config.h"

#include "crossterminaljsapipanel/panel.h"
#include "frame/application.h"
#include "runtime/config.h"

#include "host/uikit/with_application.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace KCrossTerminalPanelConfig;

namespace {

void setPanel(const char* key, const QVariant& value)
{
    plx::config::setValue(QString("crossTerminalPanel/") + key, value);
}

using PanelConfig = WithApplication<KVelkaApplication>;

} // namespace

TEST(PanelConfigWithoutFrame, EveryValueIsOff)
{
    setPanel("openTabManagerPanelEnabled", true);
    setPanel("residualSettingSaveEnabled", true);
    EXPECT_FALSE(isOpenTabManagerPanelEnabled());
    EXPECT_FALSE(isResidualSettingSaveEnabled());
    EXPECT_EQ(maxResidualVisibilityNum(), 0);
    EXPECT_FALSE(isNewJsonParamFormat());
    EXPECT_EQ(residualAppId(), "residual");
}

TEST_F(PanelConfig, ValuesAreOffWhileTheOpenTabPanelIsOff)
{
    setPanel("openTabManagerPanelEnabled", false);
    setPanel("residualSettingSaveEnabled", true);
    setPanel("residualMMapEnabled", true);
    EXPECT_FALSE(isResidualSettingSaveEnabled());
    EXPECT_FALSE(isResidualMMapEnabled());
    EXPECT_EQ(maxResidualDateTimeRange(), 0);
    EXPECT_EQ(maxWindowResidualVisibilityNum(), 0);
}

TEST_F(PanelConfig, WithThePanelOnTheDefaultsHoldAndResidualSavingNeedsItsKey)
{
    setPanel("openTabManagerPanelEnabled", true);
    EXPECT_TRUE(isOpenTabManagerPanelEnabled());
    EXPECT_FALSE(isResidualSettingSaveEnabled());
    EXPECT_EQ(maxResidualDateTimeRange(), 30);
    EXPECT_EQ(maxResidualVisibilityNum(), 20);
    EXPECT_EQ(maxWindowResidualVisibilityNum(), 50);
    EXPECT_TRUE(isNewJsonParamFormat());

    setPanel("residualSettingSaveEnabled", true);
    setPanel("maxResidualVisibilityNum", 2);
    EXPECT_TRUE(isResidualSettingSaveEnabled()) << "asked again on every call";
    EXPECT_EQ(maxResidualVisibilityNum(), 2);
}

TEST_F(PanelConfig, TheMappedFileSizeIsReadOnce)
{
    plx::config::setValue("zfc/zivedarez/plugins/kvelkaworkarea/maxMMapFileSize", 4096);
    EXPECT_EQ(maxMMapFileSize(), 4096);
    plx::config::setValue("zfc/zivedarez/plugins/kvelkaworkarea/maxMMapFileSize", 8192);
    EXPECT_EQ(maxMMapFileSize(), 4096);
}

TEST_F(PanelConfig, APanelIsFoundFromAnyWidgetInsideIt)
{
    KVelkaCrossTerminalPanel panel;
    auto* frame = new QWidget(&panel);
    auto* nested = new QWidget(frame);
    QWidget outside;
    EXPECT_EQ(findCrossTerminalPanel(nested), &panel);
    EXPECT_EQ(findCrossTerminalPanel(&panel), &panel);
    EXPECT_EQ(findCrossTerminalPanel(&outside), nullptr);
    EXPECT_EQ(findCrossTerminalPanel(nullptr), nullptr);
}
