#include "labelsync/work_area_label_sync.h"
#include "manager/work_area_manager.h"
#include "manager/work_area_popup.h"

#include "frame_with_cloud.h"
#include "support/display.h"
#include "support/page_driver.h"
#include "support/wait.h"

#include "frame/browser_widget.h"
#include "frame/main_window.h"
#include "runtime/config.h"
#include "uikit/dc_info.h"
#include "uikit/web_view_container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWebEngineView>

namespace {

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject device(const QString& id, const QString& name)
{
    return {{"identify_info",
             QJsonObject{{"app_id", "qor-dedivo"}, {"user_id", "u1"}, {"device_id", id}, {"device_name", name}}},
            {"status", 1}};
}

/// The work-area popup of the first window, with label sync's devices in its page.
class PopupDevices : public FrameWithCloud
{
protected:
    void SetUp() override
    {
        useRealDisplay();
        plx::config::setValue("switch/VelkaWorkAreaSendPanelCloseStatus", true);
        // Without the cross-terminal feature the popup is the page that shows the devices.
        plx::config::setValue("switch/VelkaWorkAreaCrossTerminal", false);
        FrameWithCloud::SetUp();
    }

    KWorkAreaLabelSync& engine = *KWorkAreaLabelSync::instance();

    KVelkaWorkAreaWidget* open()
    {
        QObject* shown = nullptr;
        const QRect anchor(window()->mapToGlobal(QPoint(window()->width() - 100, 30)), QSize(90, 24));
        QMetaObject::invokeMethod(KVelkaWorkAreaManager::instance(), "notifyPopup", Q_RETURN_ARG(QObject*, shown),
                                  Q_ARG(KVelkaMainWindow*, window()), Q_ARG(QRect, anchor));
        auto* popup = qobject_cast<KVelkaWorkAreaWidget*>(shown);
        EXPECT_TRUE(popup && waitUntil([&] { return popup->isVisible(); }));
        return popup;
    }

    static QWebEngineView* view(KVelkaWorkAreaWidget* popup)
    {
        KVelkaBrowserWidgetBase* browser = popup->browser()->webView();
        return browser ? engineView(browser->container()) : nullptr;
    }

    /// The document names that the page lists for a device.
    static QStringList documentsOf(QWebEngineView* view, const QString& deviceId)
    {
        return evaluate(view, QStringLiteral("Array.from(document.querySelectorAll('#device-list [data-id=\"%1\"] "
                                             ".device-tag'), e => e.textContent)")
                                  .arg(deviceId))
            .toStringList();
    }

    void push(const QString& deviceId, const QStringList& names)
    {
        QJsonArray labels;
        for (const QString& name : names)
            labels.append(QJsonObject{
                {"ftype", 1}, {"fid", ""}, {"uuid", "writer_1_" + name}, {"fname", name}, {"fformat", "writer"}});
        const QByteArray body =
            QJsonDocument(QJsonObject{{"cmd", "push_labels"}, {"data", labels}}).toJson(QJsonDocument::Compact);
        engine.pushSoftbussDeviceTags({"qor-dedivo", "u1", deviceId, "push_labels", body.toBase64()});
    }

    bool sentLabelCommand(const std::string& cmd)
    {
        for (const auto& arguments : callsOf("sendFileLabelOnlineMsg"))
            if (arguments.at("data") == R"({"cmd":")" + cmd + R"("})")
                return true;
        return false;
    }
};

TEST_F(PopupDevices, PageListsTheDocumentsOfOtherDevicesAsText)
{
    const QString name = QStringLiteral("<b>a&b|c%2</b> 报告.docx");
    engine.getSoftBussDeviceListCallBack(compact(
        {{"msg", "success"},
         {"data",
          QJsonObject{{"devices", QJsonArray{device("D1", "Phone"), device(KDcInfoCDetail::getHdid3(), "PC")}}}}}));
    push("D1", {name});

    KVelkaWorkAreaWidget* popup = open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(sentLabelCommand("get_labels")) << "the devices are asked for their labels while the page shows";
    QWebEngineView* page = view(popup);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return documentsOf(page, "D1") == QStringList{name}; }));
    EXPECT_EQ(evaluate(page, QStringLiteral("document.querySelectorAll('#device-list .device').length")), 1)
        << "this PC is not listed";
    EXPECT_EQ(evaluate(page, QStringLiteral("document.querySelectorAll('#device-list b').length")), 0);

    // A later push reaches the open page.
    push("D1", {name, "notes.docx"});
    EXPECT_TRUE(waitUntil([&] { return documentsOf(page, "D1") == QStringList({name, "notes.docx"}); }));

    // Choosing a document closes the popup, whose hiding stops the pushes, and starts its relay here, which this
    // phone refuses: it cannot hand over a local document.
    bool refused = false;
    DialogAnswer refusal([&](QDialog* dialog) {
        refused = true;
        dialog->reject();
    });
    const QVariant clicked = evaluate(page, QStringLiteral("document.querySelector('.device-tag').click(), true"));
    ASSERT_EQ(clicked, true);
    EXPECT_TRUE(waitUntil([&] { return !popup->isVisible(); }));
    EXPECT_TRUE(sentLabelCommand("stop_sync_label"));
    EXPECT_TRUE(waitUntil([&] { return refused; }));
}

} // namespace
