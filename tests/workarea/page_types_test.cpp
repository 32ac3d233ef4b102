#include "workarea/cross_terminal_util.h"

#include <gtest/gtest.h>

using namespace KCrossTerminalUtil;

TEST(PageTypes, NameEachRecordedDocumentKind)
{
    const std::pair<int, const char*> names[] = {
        {3, "writer"},  {4, "vek"},     {5, "ppt"},      {11, "web"},    {48, "web"},     {17, "pdf"},     {38, "ofd"},
        {0, "unknown"}, {1, "unknown"}, {21, "unknown"}, {2, "unknown"}, {49, "unknown"}, {-1, "unknown"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(pageTypeName(type), name) << type;
}

TEST(PageTypes, DocumentsAndOtherRecordedPagesAreTwoSets)
{
    for (int type = -70; type < 130; ++type) {
        const bool document =
            type == 3 || type == 4 || type == 5 || type == 11 || type == 17 || type == 38 || type == 48;
        const bool other = type == 1 || type == 11 || type == 21 || type == 27 || type == 48;
        EXPECT_EQ(isValidWorkAreaDocItem(type), document) << type;
        EXPECT_EQ(isOtherWorkAreaPageType(type), other) << type;
    }
}

TEST(PageTypes, AppTypesGiveTheFramesWidgetTypeAndSuffix)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"WRITER", "pageQor", "qor"},
        {"vek", "pageVek", "vek"},
        {"Ppt", "pageDax", "pptx"},
        {"pdf", "pagePdf", "pdf"},
        {"ofd", "pageOfd", "ofd"},
        {"web", "pageBrowser", "url"},
        {"doc", "invalidWidgetType", "invalidSuffix"},
        {"", "invalidWidgetType", "invalidSuffix"},
    };
    for (const auto& [appType, widgetType, suffix] : cases) {
        QString type;
        QString fileSuffix;
        appTypeToWidgetType(appType, type, fileSuffix);
        EXPECT_EQ(type, widgetType) << appType;
        EXPECT_EQ(fileSuffix, suffix) << appType;
    }
}
