#include "labelsync/document_label_sync.h"
#include "labelsync/work_area_label_sync.h"

#include "frame_with_service.h"
#include "support/wait.h"

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "uikit/dc_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <memory>

namespace {

class LabelSyncWithService : public FrameWithService
{
protected:
    /// The names of the labels that the phone was last pushed from this PC.
    QStringList pushedToPhone() const
    {
        QStringList names;
        for (const QJsonObject& message : phone->labelMessages("push_labels")) {
            if (message.value("device_id").toString() != KDcInfoCDetail::getHdid3())
                continue;
            names.clear();
            const QByteArray body = QByteArray::fromBase64(message.value("data").toString().toLatin1());
            for (const QJsonValue label : QJsonDocument::fromJson(body).object().value("data").toArray())
                names << label.toObject().value("fname").toString();
        }
        return names;
    }

    QStringList tagNamesOf(const QString& deviceId) const
    {
        KLabelSyncDevice device;
        QStringList names;
        if (engine.getDevice(deviceId, &device))
            for (const KLabelSyncTag& tag : device.tags)
                names << tag.name;
        return names;
    }

    KWorkAreaLabelSync& engine = *KWorkAreaLabelSync::instance();
};

TEST_F(LabelSyncWithService, DocumentsOpenHereReachAPhoneThatFollows)
{
    const QString name = QStringLiteral("a & b|%2 報告");
    ASSERT_TRUE(openDocument(name, "text"));
    ASSERT_EQ(phone->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    EXPECT_TRUE(waitUntil([&] { return pushedToPhone() == QStringList{name + ".docx"}; }))
        << pushedToPhone().join(',').toStdString();

    QPointer<KVelkaSubPage> page = window()->centralArea()->subPages()->currentSubPage();
    page->tryClose();
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return pushedToPhone().isEmpty(); })) << "the close reaches the phone";
}

// A browser tab reaches a phone that asks for every label, with its address as the file id.
TEST_F(LabelSyncWithService, BrowserTabReachesAPhoneThatAsksForAllLabels)
{
    KVelkaPage* page = window()->centralArea()->addPage(KVelkaPluginWidget::pageBrowser, "https://example.test/a");
    ASSERT_TRUE(page);
    // The phone follows this PC's labels, then asks it for all of them.
    ASSERT_EQ(phone->sendLabelMessage({}, {{"cmd", "get_labels"}}), 0);
    ASSERT_EQ(phone->sendLabelMessage(KDcInfoCDetail::getHdid3(), {{"cmd", "get_all_labels"}}), 0);
    ASSERT_TRUE(waitUntil([&] { return pushedToPhone() == QStringList{page->subPage()->windowTitle()}; }))
        << pushedToPhone().join(',').toStdString();
    const QJsonObject push = phone->labelMessages("push_labels").last();
    const QByteArray body = QByteArray::fromBase64(push.value("data").toString().toLatin1());
    const QJsonObject label = QJsonDocument::fromJson(body).object().value("data").toArray().at(0).toObject();
    EXPECT_EQ(label.value("fid"), "https://example.test/a");
    EXPECT_EQ(label.value("ftype"), 3);
    EXPECT_EQ(label.value("fformat"), "web");
}

TEST_F(LabelSyncWithService, LabelsOfThePhoneBecomeItsTagsHere)
{
    ASSERT_EQ(phone
                  ->call("updateFileLabelStatus", {{"cmd", "open"},
                                                   {"fileType", "2"},
                                                   {"fileId", "F1"},
                                                   {"uuid", "writer_7_1"},
                                                   {"name", "plan.docx"},
                                                   {"format", "writer"},
                                                   {"pid", "7"}})
                  .state,
              0);
    engine.getSoftBussDeviceList();
    ASSERT_TRUE(waitUntil([&] { return engine.getDevices().contains("phone"); }));
    engine.sendPanelOpenStatus();
    EXPECT_TRUE(waitUntil([&] { return tagNamesOf("phone") == QStringList{"plan.docx"}; }));
    EXPECT_EQ(engine.getFileTagCount("f1"), 1);
    KLabelSyncDevice self;
    ASSERT_TRUE(engine.getDevice(KDcInfoCDetail::getHdid3(), &self));
    EXPECT_TRUE(self.isLocal);
}

TEST_F(LabelSyncWithService, PhoneIsRenamedAndTheStorageRead)
{
    engine.getSoftBussDeviceList();
    ASSERT_TRUE(waitUntil([&] { return engine.getDevices().contains("phone"); }));
    QSignalSpy renamed(&engine, &KWorkAreaLabelSync::sigNotifyRenameResult);
    ASSERT_TRUE(engine.renameSoftbussDevice("phone", "Pocket"));
    ASSERT_TRUE(waitUntil([&] { return renamed.count() == 1; }));
    EXPECT_EQ(renamed[0], (QVariantList{"phone", true}));

    engine.getSoftBussDeviceList();
    EXPECT_TRUE(waitUntil([&] {
        KLabelSyncDevice device;
        return engine.getDevice("phone", &device) && device.deviceName == "Pocket";
    })) << "the service keeps the new name";

    QSignalSpy storage(&engine, &KWorkAreaLabelSync::sigNotifyCloudStorageData);
    EXPECT_EQ(engine.getCloudStorage().value("callStatus"), "ok");
    ASSERT_TRUE(waitUntil([&] { return storage.count() == 1; }));
    EXPECT_EQ(QJsonDocument::fromJson(storage[0][0].toString().toUtf8()).object().value("callStatus"), "ok");
}

} // namespace
