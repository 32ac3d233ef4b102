#include "workarea/records.h"

#include "frame/plugin_widget.h"
#include "frame/sync_settings_store.h"
#include "frame/work_area_records.h"
#include "manager/work_area_manager.h"
#include "support/temporary_home.h"
#include "workarea/group_guard.h"
#include "workarea/work_area.h"

#include <QCoreApplication>
#include <QDir>

#include <gmock/gmock.h>

#include <limits>

using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

int argumentCount = 1;
char programName[] = "records_test";
char* arguments[] = {programName, nullptr};

class RecordTest : public testing::Test
{
protected:
    /// The record, in a top-level group of that name; the group entered before is left.
    ISyncSettingsData* group(const QString& name)
    {
        m_guard.reset();
        m_guard = std::make_unique<KSyncSettingsGroupGuard>(record, name);
        return record;
    }

    QCoreApplication application{argumentCount, arguments};
    KSyncSettingsStore store{temporaryPath("sync")};
    ISyncSettingsData* record = store.getUserSettings("42", "workarea")->data();

private:
    std::unique_ptr<KSyncSettingsGroupGuard> m_guard;
};

KVelkaWorkAreaData sampleArea()
{
    KVelkaWorkAreaData area;
    area.id = "17000000001";
    area.name = "Plans %2 and %1";
    area.deviceType = "PC";
    area.deviceName = "desk";
    area.color = "#3366ff";
    area.activeItemId = "17000000002";
    area.activeItemName = "notes.txt";
    area.pid = "4242";
    area.lastPid = "4100";
    area.createDateTime = 4'000'000'000u; // beyond the signed range
    area.lastRunDateTime = 1'700'000'000u;
    area.posIndex = 3;
    area.newWorkAreaNumber = 2;
    area.isDefault = true;
    area.isNewCreate = true;
    area.forceSave = true;
    return area;
}

TEST_F(RecordTest, AnAreaReadBackKeepsEverythingButWhatNamesTheReadingProcess)
{
    const KVelkaWorkAreaData written = sampleArea();
    ISyncSettingsData* data = group(written.id);
    Serialize(data, &written);

    KVelkaWorkAreaData read;
    read.id = "given by the group name";
    read.pid = "the reading process";
    UnSerialize(data, &read);

    KVelkaWorkAreaData expected = written;
    expected.id = "given by the group name";
    expected.pid = "the reading process";
    expected.lastPid = written.pid;
    EXPECT_EQ(read, expected);
}

TEST_F(RecordTest, OnlyTheTextOneReadsAsTrue)
{
    for (const auto& [text, expected] : std::vector<std::pair<QString, bool>>{
             {"1", true}, {"true", false}, {"", false}, {" 1", false}, {"0", false}, {"01", false}}) {
        ISyncSettingsData* data = group("area " + text);
        data->setValue("isDefault", text);
        KVelkaWorkAreaData read;
        UnSerialize(data, &read);
        EXPECT_EQ(read.isDefault, expected) << text.toStdString();
    }
}

TEST_F(RecordTest, AnItemReadBackKeepsItsFieldsAndItsExtensionValuesAsText)
{
    KVelkaWorkAreaRecoverItem written;
    written.id = "17000000002";
    written.title = "100%2 done.txt";
    written.pageType = KVelkaPluginWidget::pageVek;
    written.tabIndex = 2;
    written.suffix = "vek";
    written.filePath = QDir::homePath() + "/docs/budget.vek";
    written.fileSize = "2048";
    written.extendMap.insert("lastClosedDateTime", qint64(1'700'000'000'123));
    written.extendMap.insert("isResidual", true);
    written.bCrash = true;
    written.bLock = true;
    written.itemType = 0;
    written.itemCount = 3;

    ISyncSettingsData* data = group("item");
    serializeRecoverItem(data, &written);
    EXPECT_EQ(data->value("extend_lastClosedDateTime"), "1700000000123");

    KVelkaWorkAreaRecoverItem read;
    unSerializeRecoverItem(data, &read);
    EXPECT_THAT(read.extendMap, IsEmpty()) << "the item reader leaves extension values to their own reader";
    readRecoverItemExtends(data, data->childKeys(), &read);

    KVelkaWorkAreaRecoverItem expected = written;
    expected.extendMap = {{"lastClosedDateTime", QString("1700000000123")}, {"isResidual", QString("true")}};
    EXPECT_EQ(read, expected);
}

TEST_F(RecordTest, AnItemWithoutSuffixTakesOneFromItsFileNameOrElseItsPageType)
{
    struct Case
    {
        QString suffix;
        QString fileName;
        int pageType;
        QString expected;
    };
    const std::vector<Case> cases{
        {"", "", KVelkaPluginWidget::pageVek, "vek"},
        {"", "", KVelkaPluginWidget::pagePavoPreview, "url"},
        {"", "", KVelkaPluginWidget::pageHome, ""},
        {"", "report.final.docx", KVelkaPluginWidget::pageQor, "docx"},
        {"", "README", KVelkaPluginWidget::pagePdf, "pdf"},
        {"", "trailing.", KVelkaPluginWidget::pageOfd, "ofd"},
        {"txt", "other.docx", KVelkaPluginWidget::pageQor, "txt"},
    };
    int groupNumber = 0;
    for (const Case& c : cases) {
        KVelkaWorkAreaRecoverItem written;
        written.id = "1";
        written.pageType = c.pageType;
        written.suffix = c.suffix;
        ISyncSettingsData* data = group(QString::number(++groupNumber));
        serializeRecoverItem(data, &written);
        if (!c.fileName.isEmpty())
            data->setValue("fileName", c.fileName);

        KVelkaWorkAreaRecoverItem read;
        unSerializeRecoverItem(data, &read);
        EXPECT_EQ(read.suffix, c.expected) << c.fileName.toStdString() << " of page type " << c.pageType;
    }
}

TEST_F(RecordTest, EveryOtherKeyOfAnItemGroupBecomesAnExtensionValue)
{
    ISyncSettingsData* data = group("item");
    data->setValue("title", "a field");
    data->setValue("fileType", "never read");
    data->setValue("extend_fileId", "cloud-7");
    data->setValue("extend_", "only the prefix");
    data->setValue("isOleDocument", "written by an older version");

    KVelkaWorkAreaRecoverItem read;
    readRecoverItemExtends(data, data->childKeys(), &read);
    EXPECT_THAT(read.extendMap.keys(), UnorderedElementsAre("fileId", "extend_", "isOleDocument"));
    EXPECT_EQ(read.extendMap.value("fileId"), "cloud-7");
    EXPECT_EQ(read.extendMap.value("extend_"), "only the prefix");
}

TEST_F(RecordTest, StoredNumbersOnlyEverRaiseTheNumberOfTheNextNewArea)
{
    KVelkaWorkAreaManager manager;
    const auto nextNumberAfterReading = [&](int stored) {
        ISyncSettingsData* data = group(QString::number(stored));
        data->setValue("newWorkAreaNumber", QString::number(stored));
        KVelkaWorkAreaData read;
        UnSerialize(data, &read);
        std::unique_ptr<KVelkaWorkArea> area(manager.createWorkArea(/*isDefault=*/false));
        return area->getData().newWorkAreaNumber;
    };
    EXPECT_EQ(nextNumberAfterReading(7), 8);
    EXPECT_GE(nextNumberAfterReading(5), 8) << "a lower stored number must not lower it";
    EXPECT_EQ(nextNumberAfterReading(8), 9);
    EXPECT_EQ(nextNumberAfterReading(std::numeric_limits<int>::max()), std::numeric_limits<int>::max())
        << "a damaged record must not wrap the number around";
}

} // namespace
