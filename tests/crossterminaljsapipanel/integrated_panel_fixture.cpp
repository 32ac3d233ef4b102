/*
 * Runs the frame with the panel's two settings on and gives tests a short way to call the panel's
 * script object. A call goes through the script core and leaves its outcome in the shared result
 * and error members, which answer() then parses, so answer() always speaks of the latest call. The
 * remaining helpers build on that to read the tab list, or close a tab and wait for it.
 */
#include "crossterminaljsapipanel/integrated_panel_fixture.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "runtime/config.h"
#include "support/wait.h"
#include "uikit/js_json_object.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

constexpr auto kObjectName = "crossTerminalPanel";

void setPanel(const char* key, const QVariant& value)
{
    plx::config::setValue(QStringLiteral("crossTerminalPanel/") + key, value);
}

/// The page's object of named values.
KJSVariant objectOf(const QVariantMap& values)
{
    const auto object = KJSPtr<KJSJsonObject>::adopt(new KJSJsonObject);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Booleans alone keep their type; any other value is passed as text, so a number 5 reaches
        // the method as "5".
        if (it->userType() == QMetaType::Bool)
            object->setBool(it.key(), it->toBool());
        else
            object->setString(it.key(), it->toString());
    }
    return KJSVariant(object.get(), VT_UNKNOWN);
}

} // namespace

void IntegratedPanel::SetUp()
{
    // Both settings are written before the frame starts, so that they are already on during its
    // start.
    setPanel("openTabManagerPanelEnabled", true);
    setPanel("residualSettingSaveEnabled", true);
    StartedFrame::SetUp();
}

void IntegratedPanel::restart()
{
    // TearDown is dispatched virtually, but the SetUp below is named explicitly, so a derived
    // fixture's own SetUp does not run again and must be repeated by that fixture where needed.
    TearDown();
    StartedFrame::SetUp();
}

qint32 IntegratedPanel::call(const char* method, const QVariantMap& arguments)
{
    // Cleared first, so that a call that sets nothing cannot be mistaken for the previous answer.
    result.clear();
    error.clear();
    return zaduvor::GetVNOJSCore()->call(kObjectName, method, kPage, {objectOf(arguments)}, result, error);
}

qint32 IntegratedPanel::callWithoutArguments(const char* method)
{
    result.clear();
    error.clear();
    return zaduvor::GetVNOJSCore()->call(kObjectName, method, kPage, {}, result, error);
}

QJsonObject IntegratedPanel::answer() const
{
    const auto json = queryInterface<IJSONValue>(result.unknown(), IID_IJSONValue);
    // An answer that is no JSON value gives an empty object, as does text that does not parse.
    if (!json)
        return {};
    return QJsonDocument::fromJson(json->getString("result", {}).toUtf8()).object();
}

QJsonObject IntegratedPanel::tabList()
{
    EXPECT_EQ(callWithoutArguments("getCurrentTabList"), 0) << error.toText().toStdString();
    return answer();
}

QStringList IntegratedPanel::values(const QJsonArray& list, const char* key)
{
    QStringList texts;
    for (const auto& tag : list)
        texts.append(tag.toObject().value(key).toVariant().toString());
    return texts;
}

void IntegratedPanel::closeTab(KVelkaSubPage* subPage)
{
    // The pointer turns null when the page is destroyed, which is what the wait looks for; the
    // caller's raw pointer must not be used afterwards.
    QPointer<KVelkaSubPage> guard(subPage);
    subPage->getTab()->tryClose();
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    drainEvents();
}

QString IntegratedPanel::closedWindowId()
{
    for (const auto& tag : tabList().value("close").toArray()) {
        // The first entry of itemType 1 is taken; a missing type reads as 0 and is passed over.
        // Without a match the id is empty.
        if (tag.toObject().value("itemType").toInt() == 1)
            return tag.toObject().value("tagId").toString();
    }
    return {};
}
