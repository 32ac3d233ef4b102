/*
 * Calls the page methods of the panel and of its child view by name, without a web page, and
 * checks both their JSON answers and what they do to windows, work areas and settings. Each call
 * wraps its parameters in a script context, invokes the method through Qt's meta-object system and
 * reads the answer from that same context. PanelMethods keeps one wrapper for the length of a
 * test, while ChildMethods is handed the object to call. Effects that come later than the answer
 * are waited for.
 */
#include "crossterminaljsapipanel/panel_js_api.h"
#include "crossterminaljsapipanel/panel_js_wrapper.h"
#include "crossterminaljsapipanel/panel_sub_widget.h"
#include "manager/frame_run.h"
#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "runtime/settings.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/content_dialog.h"
#include "uikit/web_view_js_context.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

/// The page methods of "crossterminal.common" called directly, the way the bridge calls them, against the frame's
/// windows and work areas.
class PanelMethods : public StartedFrame
{
protected:
    void SetUp() override
    {
        StartedFrame::SetUp();
        wrapper = new KVelkaCrossTerminalJsWrapper(nullptr, nullptr);
        // The handlers are set up before the API object is asked for; the tests below call
        // straight into it, so a null one has to stop them here.
        wrapper->initHandlers();
        ASSERT_TRUE(wrapper->jsApi());
    }

    void TearDown() override
    {
        // The wrapper goes while the frame still runs, because its methods work on the frame's
        // windows and areas. Deleting it is harmless if SetUp stopped before creating it.
        delete wrapper;
        StartedFrame::TearDown();
    }

    /// The call's whole answer.
    Json::Value call(const char* method, const QJsonObject& params = {})
    {
        KxWebViewJSContext context(QString::fromLatin1(method), params);
        // The lookup is by name and argument type, so a misspelt or unregistered method fails here
        // at run time, not when compiling. On the same thread the call is direct, so the context
        // holds the answer on return.
        EXPECT_TRUE(QMetaObject::invokeMethod(wrapper->jsApi(), method, Q_ARG(KxWebViewJSContext&, context))) << method;
        return context.result();
    }

    /// The answer's "result" text read as JSON.
    QJsonObject resultOf(const char* method, const QJsonObject& params = {})
    {
        // These methods answer with JSON inside a string, so the text is parsed a second time. A
        // missing "result" becomes empty text and then an empty object.
        const Json::Value answer = call(method, params);
        return QJsonDocument::fromJson(QByteArray::fromStdString(answer["result"].asString())).object();
    }

    bool succeeded(const char* method, const QJsonObject& params = {})
    {
        // A missing or non-boolean "isSuccess" counts as false.
        return resultOf(method, params).value("isSuccess").toBool();
    }

    static QStringList idsIn(const QJsonArray& areas)
    {
        QStringList ids;
        for (const QJsonValue& area : areas)
            ids.append(area.toObject().value("workAreaId").toString());
        return ids;
    }

    static void setPosition(KVelkaWorkArea* area, int position)
    {
        // The whole record is read, changed in one field and set again, which leaves the area's
        // other data as it was.
        KVelkaWorkAreaData data = area->getData();
        data.posIndex = position;
        area->setData(data);
    }

    KVelkaCrossTerminalJsWrapper* wrapper = nullptr;
};

TEST_F(PanelMethods, TheListShowsShownAreasFirstAndDropsHiddenEmptyOnesThatAreNotTheDefault)
{
    KVelkaWorkArea* shown = currentArea();
    KVelkaWorkArea* second = addHiddenArea();
    KVelkaWorkArea* first = addHiddenArea();
    KVelkaWorkArea* empty = addHiddenArea();
    addStoredItem(second, writeDocument(QStringLiteral("a.txt")));
    addStoredItem(first, writeDocument(QStringLiteral("b.txt")));
    // The positions run against the order of creation: the area created first gets 2 and the next
    // gets 0. The expected list, first before second, therefore shows sorting by position.
    setPosition(second, 2);
    setPosition(first, 0);
    // The id is kept because listing removes the empty area, after which its pointer must not be
    // followed.
    const QString emptyId = empty->getUid();

    const QJsonObject lists = resultOf("getWorkareaAndTagsList");
    EXPECT_EQ(idsIn(lists.value("open").toArray()), QStringList{shown->getUid()});
    EXPECT_EQ(idsIn(lists.value("close").toArray()), (QStringList{first->getUid(), second->getUid()}));
    EXPECT_TRUE(waitUntil([&] { return !manager().getWorkArea(emptyId); }));
}

TEST_F(PanelMethods, OpenTagRefusesWhatNamesNoTabAndActivatesOneOfAHiddenAreaInANewWindow)
{
    KVelkaWorkArea* hidden = addHiddenArea();
    KVelkaWorkAreaItem* stored = addStoredItem(hidden, writeDocument(QStringLiteral("later.txt")));
    const int windowCount = windows().size();
    // Each row spoils one thing: an empty area id, an empty tab id, an unknown area, then an
    // unknown tab of a real area. None may open a window, which the count afterwards confirms.
    const struct
    {
        QString workAreaId;
        QString tagId;
    } refused[] = {{{}, stored->getRecoverItem().id},
                   {hidden->getUid(), {}},
                   {QStringLiteral("no-such-area"), stored->getRecoverItem().id},
                   {hidden->getUid(), QStringLiteral("no-such-tab")}};
    for (const auto& ids : refused)
        EXPECT_FALSE(succeeded("openTag", {{"workAreaId", ids.workAreaId}, {"tagId", ids.tagId}}))
            << ids.workAreaId.toStdString() << " " << ids.tagId.toStdString();
    EXPECT_EQ(windows().size(), windowCount);

    // The spy is attached before the call, so that no request to close can be missed.
    QSignalSpy closing(wrapper, &KVelkaCrossTerminalJsWrapper::queryClose);
    EXPECT_TRUE(succeeded("openTag", {{"workAreaId", hidden->getUid()}, {"tagId", stored->getRecoverItem().id}}));
    ASSERT_EQ(windows().size(), windowCount + 1);
    EXPECT_EQ(currentArea(windows().last()), hidden);
    // The document of the new window's tab comes forward once its tab is there.
    EXPECT_TRUE(waitUntil([&] {
        // There may be no current page yet while the window is being filled, so null means keep
        // waiting.
        KVelkaSubPage* current = windows().last()->centralArea()->subPages()->currentSubPage();
        return current && current->getWorkAreaItemId() == stored->getRecoverItem().id;
    }));
    EXPECT_TRUE(closing.wait());
}

TEST_F(PanelMethods, ANewAreaAnswersItsRecordAndTheOrderFollowsTheDraggedList)
{
    const QJsonObject created = resultOf("createWorkArea");
    EXPECT_TRUE(created.value("isSuccess").toBool());
    EXPECT_EQ(created.value("tagNum").toInt(), 0);
    EXPECT_EQ(created.value("status").toString(), "none");
    KVelkaWorkArea* area = manager().getWorkArea(created.value("workAreaId").toString());
    ASSERT_TRUE(area);

    // The list is one string with "||" between the ids. The first area gets position 0 and the
    // second gets 2, not 1: positions give the order but need not be consecutive.
    const QString text = area->getUid() + QStringLiteral("||") + currentArea()->getUid();
    EXPECT_TRUE(succeeded("dragWorkarea", {{"workAreaIdList", text}}));
    EXPECT_EQ(area->getData().posIndex, 0);
    EXPECT_EQ(currentArea()->getData().posIndex, 2);
}

TEST_F(PanelMethods, WithoutThePanelWindowTheHeightAndSwitchesAnswerFalse)
{
    EXPECT_FALSE(call("modifyPanelHeight", {{"height", 700}})["result"].asBool());
    // A missing value would also read as false above, so this makes sure that a real boolean was
    // answered.
    EXPECT_TRUE(call("modifyPanelHeight", {{"height", 700}})["result"].isBool());
    EXPECT_FALSE(call("getRemoteAddMobileDeviceEmergencySwitch")["result"].asBool());
    EXPECT_FALSE(succeeded("showSubWidget", {{"data", QJsonObject{{"name", "x"}}}, {"height", 200}}));
    // The refused request must not leave a child widget behind.
    EXPECT_FALSE(wrapper->jsApi()->getSubWidget());
}

TEST_F(PanelMethods, AFolderOfAnotherDeviceIsAskedForOnlyWithAnId)
{
    EXPECT_FALSE(succeeded("openRoamingDeviceDir", {{"uuid", ""}}));
    EXPECT_TRUE(succeeded("openRoamingDeviceDir", {{"uuid", "device-1"}}));
}

TEST_F(PanelMethods, TheFirstUseDialogOfDiscoveryIsOfferedOnce)
{
    // Asking does not use up the offer; showing the dialog does, which is why the same question
    // answers false afterwards.
    EXPECT_TRUE(call("isFirstEnableDiscoverService")["switch"].asBool());
    EXPECT_TRUE(succeeded("showFirstEnableDiscoverServiceDlg"));
    EXPECT_FALSE(call("isFirstEnableDiscoverService")["switch"].asBool());
    QDialog* dialog = nullptr;
    // The dialog is still open when the call returns, so it can be found among the visible
    // top-level widgets and closed by the test.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<KLiteContentDlg*>(widget); shown && shown->isVisible())
            dialog = shown;
    ASSERT_TRUE(dialog);
    dialog->reject();
}

TEST_F(PanelMethods, TheTransferHelperIsOfferedByTheCloudSettingAndNeedsTheCloudService)
{
    EXPECT_TRUE(resultOf("isTransferHelperAvailable").value("available").toBool());
    EXPECT_TRUE(resultOf("isFileLabelSyncAvailable").value("available").toBool());
    // This frame reaches no cloud service: the page is told no, the service is asked to start, and the page may
    // ask again.
    KCloudSvrProxy* proxy = KVelkaApplication::instance()->cloudSvrProxy();
    ASSERT_TRUE(proxy);
    // Listening starts before the first attempt, so exactly one start request can be counted for
    // it.
    QSignalSpy startRequests(proxy, &KCloudSvrProxy::lumoStartRequested);
    EXPECT_FALSE(succeeded("showTransferHelper"));
    EXPECT_EQ(startRequests.count(), 1);

    // The nested groups make the key usercenter/devices/softbuss_transfer_helper. Until it is
    // stored the helper is offered; sync() writes the false out before the method is asked again.
    plx::KQORCloudSettings settings;
    settings.beginGroup(QStringLiteral("usercenter"));
    settings.beginGroup(QStringLiteral("devices"));
    settings.setValue(QStringLiteral("softbuss_transfer_helper"), false);
    settings.sync();
    EXPECT_FALSE(resultOf("isTransferHelperAvailable").value("available").toBool());
    EXPECT_FALSE(succeeded("showTransferHelper"));
}

/// The methods of the child view's page object.
class ChildMethods : public StartedFrame
{
protected:
    Json::Value call(KVelkaCrossTerminalPanelSubJsApi& api, const char* method, const QJsonObject& params)
    {
        // The context lives only for this call, so the answer is returned by value.
        KxWebViewJSContext context(QString::fromLatin1(method), params);
        EXPECT_TRUE(QMetaObject::invokeMethod(&api, method, Q_ARG(KxWebViewJSContext&, context))) << method;
        return context.result();
    }
};

TEST_F(ChildMethods, UnboundTheyAnswerFalseAndOpenTagRefusesWhatNamesNoTab)
{
    // Built with null, the object has no child view behind it, so getData and resize have nothing
    // to work on.
    KVelkaCrossTerminalPanelSubJsApi api(nullptr);
    KVelkaWorkArea* hidden = addHiddenArea();
    KVelkaWorkAreaItem* stored = addStoredItem(hidden, writeDocument(QStringLiteral("kept.txt")));
    const int windowCount = windows().size();

    const Json::Value data = call(api, "getData", {});
    // A JSON null would also count as empty, so the type is checked first. The false "result"
    // stands beside an "ok" callstatus: the call went through even though there was no data.
    EXPECT_TRUE(data["data"].isObject());
    EXPECT_TRUE(data["data"].empty());
    EXPECT_FALSE(data["result"].asBool());
    EXPECT_EQ(data["callstatus"].asString(), "ok");
    EXPECT_FALSE(call(api, "resize", {{"height", 200}})["result"].asBool());
    EXPECT_FALSE(call(api, "openTag", {{"workAreaId", hidden->getUid()}, {"tagId", "no-such-tab"}})["result"].asBool());
    EXPECT_FALSE(call(api, "openTag", {{"workAreaId", "no-such-area"}, {"tagId", "x"}})["result"].asBool());
    EXPECT_EQ(windows().size(), windowCount);

    // An item without a tab goes from its area, and is deleted.
    const QString storedId = stored->getRecoverItem().id;
    // The id was copied beforehand because closing deletes the item; the lookup by id below then
    // finds nothing.
    EXPECT_TRUE(call(api, "closeTag", {{"workAreaId", hidden->getUid()}, {"tagId", storedId}})["result"].asBool());
    EXPECT_FALSE(hidden->getItem(storedId));
}

} // namespace
