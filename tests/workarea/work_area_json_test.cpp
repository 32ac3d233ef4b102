#include "workarea/work_area_json.h"

#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "runtime/config.h"
#include "support/printers.h"
#include "support/recorded_lines.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

/// The compact text of an object, whose keys Qt keeps sorted, so that two objects compare and print as text.
QString text(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString text(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

/// The same text for a literal, whatever order its keys are written in.
QString literal(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return document.isArray() ? text(document.array()) : text(document.object());
}

KVelkaWorkAreaRecoverItem report()
{
    KVelkaWorkAreaRecoverItem record;
    record.id = "report-id";
    record.title = "report.txt";
    record.pageType = KVelkaPluginWidget::pageQor;
    record.suffix = "txt";
    record.filePath = "/home/user/docs/report.txt";
    record.fileSize = "1024";
    return record;
}

KTagJsonContext shownAndOpen()
{
    KTagJsonContext context;
    context.activeItemId = "report-id";
    context.areaVisible = true;
    context.isOpen = true;
    return context;
}

struct TagCase
{
    const char* name;
    void (*change)(KVelkaWorkAreaRecoverItem&, KTagJsonContext&);
    const char* expected;
};

const TagCase kTagCases[] = {
    {"a shown document", [](KVelkaWorkAreaRecoverItem&, KTagJsonContext&) {},
     R"({"tagId":"report-id","name":"report.txt","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"no suffix takes the widget type's and the plug-in icon",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext&) { record.suffix.clear(); },
     R"({"tagId":"report-id","name":"report.txt","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"workarea_pageQor","pluginIcon":true,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a web suffix names the tab and wins over the record's suffix",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.title = "report";
         record.suffix = "html";
         context.webSuffix = "pdf";
     },
     R"({"tagId":"report-id","name":"report.pdf","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"pdf","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a web suffix takes the plug-in icon away",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.suffix.clear();
         context.webSuffix = "pdf";
     },
     R"({"tagId":"report-id","name":"report.txt.pdf","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"pdf","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a title holding a placeholder stays as it is",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.title = "a%2b";
         context.webSuffix = "pdf";
     },
     R"({"tagId":"report-id","name":"a%2b.pdf","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"pdf","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a url wins over the virtual path and the file",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext&) {
         record.extendMap["url"] = "https://example.org/report";
         record.extendMap["virtualPath"] = "cloud/docs";
     },
     R"({"tagId":"report-id","name":"report.txt","path":"https://example.org/report","size":"1024","isActive":true,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a virtual path wins over the file",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext&) {
         record.extendMap["url"] = "";
         record.extendMap["virtualPath"] = "cloud/docs";
     },
     R"({"tagId":"report-id","name":"report.txt","path":"cloud/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"a document without a file has no path, not the working directory",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext&) {
         record.filePath.clear();
         record.fileSize.clear();
     },
     R"({"tagId":"report-id","name":"report.txt","path":"","size":"","isActive":true,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":true})"},
    {"stored flags as text, another active tab",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.extendMap["isDirty"] = "true";
         record.bLock = true;
         context.activeItemId = "other-id";
     },
     R"({"tagId":"report-id","name":"report.txt","path":"/home/user/docs","size":"1024","isActive":false,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":true,"lock":true,"isOpen":true})"},
    {"an open tab of a hidden area is not open",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.extendMap["isDirty"] = "false";
         context.areaVisible = false;
     },
     R"({"tagId":"report-id","name":"report.txt","path":"/home/user/docs","size":"1024","isActive":true,
         "type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":false})"},
    {"skipping the path leaves out path and size",
     [](KVelkaWorkAreaRecoverItem& record, KTagJsonContext& context) {
         record.pageType = KVelkaPluginWidget::pagePdf;
         context.skipPath = true;
         context.isOpen = false;
     },
     R"({"tagId":"report-id","name":"report.txt","isActive":true,
         "type":"pagePdf","suffix":"txt","pluginIcon":false,"isDirty":false,"lock":false,"isOpen":false})"},
};

using TagJson = StartedFrame;

} // namespace

TEST(TagJsonWithoutThePanel, HasTheElevenKeysOfEachCase)
{
    for (const TagCase& tagCase : kTagCases) {
        KVelkaWorkAreaRecoverItem record = report();
        KTagJsonContext context = shownAndOpen();
        tagCase.change(record, context);
        EXPECT_EQ(text(tagToJson(record, context)), literal(tagCase.expected)) << tagCase.name;
    }
}

TEST(TagJsonWithoutThePanel, TagListWithoutAManagerIsEmptyAndLogged)
{
    ASSERT_EQ(KVelkaWorkAreaManager::instance(), nullptr);
    EXPECT_TRUE(getTagListJson("any").isEmpty());
    EXPECT_EQ(logLinesWith("KVelkaWorkAreaManager::instance() is nullptr").size(), 1);
}

TEST_F(TagJson, WithTheOpenTabPanelATagCarriesTheCallersPlaceAndTime)
{
    plx::config::setValue("crossTerminalPanel/openTabManagerPanelEnabled", true);
    KVelkaWorkAreaRecoverItem record = report();
    record.extendMap["isResidual"] = "true";
    record.itemType = 1;
    record.itemCount = 3;
    KTagJsonContext context = shownAndOpen();
    context.lastAccessTime = 1767000000123;
    context.workAreaId = "area-7";

    for (const auto& [status, name] : {std::pair{0, "current"}, {1, "other"}, {2, "none"}, {-1, "none"}}) {
        context.status = status;
        EXPECT_EQ(text(tagToJson(record, context)),
                  literal(QString(R"({"tagId":"report-id","name":"report.txt","path":"/home/user/docs","size":"1024",
                          "isActive":true,"type":"pageQor","suffix":"txt","pluginIcon":false,"isDirty":false,
                          "lock":false,"isOpen":true,"lastAccessTime":1767000000123,"isResidual":true,
                          "workAreaId":"area-7","status":"%1","itemType":1,"itemCount":3})")
                              .arg(name)));
    }
}

TEST_F(TagJson, AnAreaListsItsTagsNewestFirstAndOpenOnlyWhileShown)
{
    const QString first = writeDocument("a.txt");
    openDocuments({first});
    const qint64 firstMade = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > firstMade; }));
    const QString second = writeDocument("b.txt");
    auto* subPage = openDocuments({second}).value(0);
    ASSERT_TRUE(subPage);
    subPage->setProperty("webSuffix", "pdf");
    auto* area = currentArea();
    auto* active = area->getItem(subPage->getWorkAreaItemId());
    ASSERT_TRUE(active);
    ASSERT_TRUE(waitUntil([&] { return !active->getRecoverItem().filePath.isEmpty(); }));
    area->setActiveItemId(active->getItemId());

    const QJsonObject json = workAreaToJson(area);
    const KVelkaWorkAreaData& data = area->getData();
    const QString folder = QFileInfo(first).absolutePath();
    const QJsonArray tags = json.value("Tags").toArray();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].toObject().value("name").toString(), "b.txt.pdf");
    EXPECT_EQ(tags[0].toObject().value("path").toString(), folder);
    EXPECT_TRUE(tags[0].toObject().value("isActive").toBool());
    EXPECT_EQ(tags[1].toObject().value("name").toString(), "a.txt");
    EXPECT_FALSE(tags[1].toObject().value("isActive").toBool());
    for (const auto& tag : tags)
        EXPECT_TRUE(tag.toObject().value("isOpen").toBool());

    QJsonObject withoutTags = json;
    withoutTags.remove("Tags");
    EXPECT_EQ(text(withoutTags),
              literal(QString(R"({"workAreaId":"%1","name":"%2","type":"%3","deviceName":"%4","tagNum":2,
                      "activeTagName":"b.txt","customColor":"%5","status":"current","isDefault":%6,
                      "isVisible":true,"forceSave":false})")
                          .arg(data.id, data.name, data.deviceType, data.deviceName, data.color,
                               data.isDefault ? "true" : "false")));

    auto* hidden = addHiddenArea();
    containerOf(window())->setCurrentWorkArea(hidden, /*force=*/false, /*notify=*/true);
    ASSERT_TRUE(waitUntil([&] { return !area->isVisible(); }));
    for (const auto& tag : getTagListJson(data.id))
        EXPECT_FALSE(tag.toObject().value("isOpen").toBool());
}

TEST_F(TagJson, AnAreaWithoutItsActiveItemNamesTheRecordedTabAndAnUnknownAreaHasNoTags)
{
    auto* area = addHiddenArea();
    KVelkaWorkAreaData data = area->getData();
    data.activeItemId = "gone";
    data.activeItemName = "closed.txt";
    area->setData(data);

    const QJsonObject json = workAreaToJson(area);
    EXPECT_EQ(json.value("activeTagName").toString(), "closed.txt");
    EXPECT_EQ(json.value("tagNum").toInt(-1), 0);
    EXPECT_FALSE(json.value("isVisible").toBool());
    EXPECT_TRUE(getTagListJson("no-such-area").isEmpty());
}
