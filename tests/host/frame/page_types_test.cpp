#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/startup.h"
#include "frame/work_area_records.h"

#include <gmock/gmock.h>

namespace {

TEST(PageTypes, EveryTypeOfATabKeepsItsNameAndUnknownNamesAreInvalid)
{
    for (int type : {0, 1, 3, 4, 5, 11, 17, 21, 27, 36, 38, 48}) {
        const QString name = KVelkaPluginWidget::convertWidgetType(type);
        EXPECT_FALSE(name.isEmpty()) << type;
        EXPECT_EQ(KVelkaPluginWidget::convertWidgetType(name), type) << type;
    }
    EXPECT_EQ(KVelkaPluginWidget::convertWidgetType(QStringLiteral("pageNothing")), -1);
    EXPECT_EQ(KVelkaPluginWidget::convertWidgetType(QString()), -1);
    EXPECT_TRUE(KVelkaPluginWidget::convertWidgetType(99).isEmpty());
}

TEST(PageTypes, WebPagesPreviewsAndNothingAreNoDocumentPages)
{
    for (int type : {11, 48, -1, 0})
        EXPECT_FALSE(KVelkaPage::isDocumentPage(type)) << type;
    for (int type : {3, 4, 5, 17, 38})
        EXPECT_TRUE(KVelkaPage::isDocumentPage(type)) << type;
    EXPECT_EQ(KVelkaPage::appNameToPageType("VEK"), 4);
    EXPECT_EQ(KVelkaPage::appNameToPageType("browser"), KVelkaPage::kUnknownApp);
}

TEST(PageTypes, IndependentKindsHaveNamesThatTellTheirProcessApart)
{
    QStringList names;
    for (int type = 0; type <= 7; ++type)
        if (const QString name = KVelkaStartup::independentAppTypeToString(type); !name.isEmpty())
            names << name;
    EXPECT_THAT(names, testing::ElementsAre("IndependentQor", "IndependentVek", "IndependentDax", "IndependentPdf",
                                            "IndependentOfd"));
    KVelkaStartup startup;
    EXPECT_FALSE(startup.isIndependentMode());
    startup.setIndependentAppType(KVelkaStartup::IndependentPdf);
    EXPECT_TRUE(startup.isIndependentMode());
    EXPECT_EQ(KVelkaStartup::independentAppType2WidgetType(startup.getIndependentAppType()), 17);
}

TEST(RecoverItem, CloudIdFallsBackToTheRecoveryIdAndTheWindowIdIsAnExtension)
{
    KVelkaWorkAreaRecoverItem item;
    EXPECT_EQ(item.pageType, -1);
    EXPECT_EQ(item.tabIndex, -1);
    EXPECT_TRUE(item.fileId().isEmpty());
    item.extendMap.insert("recoverFileId", "77");
    EXPECT_EQ(item.fileId(), "77");
    item.extendMap.insert("fileId", "78");
    EXPECT_EQ(item.fileId(), "78");
    item.extendMap.insert("relativeWorkAreaId", "17020");
    EXPECT_EQ(item.relativeWorkAreaId(), "17020");
    EXPECT_EQ(KVelkaWorkAreaData().posIndex, -1);
}

} // namespace
