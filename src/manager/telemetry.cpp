/*
 * Builds the telemetry events and hands them over for posting. A work-area event takes its name
 * and value key from a table indexed by the enum, gets its values in a hash and goes out through
 * KVelkaWorkAreaHelper. A tab-menu action is first translated from object name to reported value
 * and then takes the same path as a RightMenuClick. The manual-relay functions bypass that path
 * and post through the application's KDcInfoC object.
 */
#include "manager/telemetry.h"

#include "manager/plugin_settings.h"
#include "workarea/work_area_helper.h"

#include "uikit/core_application.h"
#include "uikit/dc_info.h"

#include <QHash>
#include <array>

namespace {

constexpr auto kComponent = "component";
constexpr auto kFileType = "file_type";
constexpr auto kSuffix = "suffix";
constexpr auto kEventSwitchGroup = "eventswitch";

struct EventName
{
    const char* name;
    const char* valueKey; ///< null: the event has no value
};

// Indexed by the numeric value of WorkAreaEvent, so the rows must stay in the order of the enum:
// OperationResult is 3 and picks the fourth row, whose value goes under "result".
constexpr std::array<EventName, 6> kWorkAreaEvents{{
    {"workspace_click", "click"},
    {"workspace_panelshow", nullptr},
    {"workspace_closeworkspace", "usedtime"},
    {"workspace_operationresult", "result"},
    {"workspace_rightmenuclick", "menuclick"},
    {"workspace_closeallwindows", "window_num"},
}};

struct ActionValue
{
    const char* objectName;
    const char* value;
};

constexpr ActionValue kTabMenuActions[] = {
    {"renameAction", "tabmenu_rename"},
    {"saveAction", "save"},
    {"saveAsAction", "save_as"},
    {"shareFileAction", "share"},
    {"saveToCloudAction", "saveToCloudAction"},
    {"openFileFolderAction", "openFileFolderAction"},
    {"propertyAction", "property"},
    {"fixedAction", "s_fixed_label"},
    {"cancelFixedAction", "s_cancel_fixed_label"},
    {"stand alone window", "stand_alone_window"},
    {"moveToWorkAreaAction", "move_to_workspace"},
    {"createWorkAreaAction", "open_in_new_window"},
    {"closeAction", "close"},
    {"closeOtherWidgetAction", "close_others"},
    {"refreshAction", "refresh"},
    {"refreshPageAction", "refresh"},
    {"sendToMyDeviceAction", "sendtomydevice"},
    {"historyVersionAction", "history"},
    {"showInformationAction", "fileinfo "}, // Peers read it with the blank.
    {"standAloneWindowAction", "standalonewindow"},
    {"transferToMyDevice", "sendtomydevice"},
    {"copyLinkAction", "copylink"},
    {"copylink", "copylink"},
};

// Several object names may share one value: refreshAction and refreshPageAction both give
// "refresh". A name without a row is reported as it is.
QString tabMenuValue(const QString& objectName)
{
    for (const ActionValue& action : kTabMenuActions) {
        if (objectName == QLatin1String(action.objectName))
            return QString::fromLatin1(action.value);
    }
    return objectName;
}

// Manual-relay events go out as an ordered map, and not at once, unlike the work-area ones.
void postManuRelayEvent(const char* name, QMap<QString, QString> values = {})
{
    auto* application = KCoreApplication::instance();
    KDcInfoC* dcInfo = application ? application->getDcInfo() : nullptr;
    if (!dcInfo)
        return;
    // insert replaces an existing key, so these two win over a "source" or "brand" in the caller's
    // map.
    values.insert("source", "1");
    values.insert("brand", "1");
    dcInfo->postGeneralEvent(name, values, 0, 0, 1.0);
}

} // namespace

void postWorkAreaEvent(WorkAreaEvent kind, const QString& value, const QVariantMap& extra)
{
    const auto index = static_cast<std::size_t>(kind);
    // Drops a number outside the enum; a negative one becomes a huge index in the cast and fails
    // the same test.
    if (index >= kWorkAreaEvents.size())
        return;
    const EventName& event = kWorkAreaEvents[index];
    if (kind == WorkAreaEvent::CloseAllWindows && !isEventSwitchEnabled(event.name))
        return;

    QHash<QString, QString> values;
    if (kind == WorkAreaEvent::RightMenuClick) {
        // These keys describe the clicked document and come from `extra`; a missing one goes out
        // as an empty string. The other kinds ignore `extra`.
        for (const char* key : {kComponent, kFileType, kSuffix})
            values.insert(key, extra.value(key).toString());
    } else {
        values.insert(kComponent, QCoreApplication::applicationName());
    }
    // PanelShow has no value key, so a value passed with it is dropped.
    if (event.valueKey)
        values.insert(event.valueKey, value);
    KVelkaWorkAreaHelper::postGeneralEvent(event.name, values);
}

void postTabMenuActionEvent(const QString& actionName, const QVariantMap& extra)
{
    if (actionName.isEmpty())
        return;
    postWorkAreaEvent(WorkAreaEvent::RightMenuClick, tabMenuValue(actionName), extra);
}

bool isEventSwitchEnabled(const QString& eventName)
{
    // Read once per name: a changed switch counts from the next start.
    static QHash<QString, bool> switches;
    const auto known = switches.constFind(eventName);
    if (known != switches.constEnd())
        return *known;
    KVelkaWorkAreaSettings settings;
    settings.beginGroup(kEventSwitchGroup);
    // insert returns an iterator to the new entry, so the answer is stored and returned in one
    // step. A setting that is absent counts as off.
    return *switches.insert(eventName, settings.value(eventName, false).toBool());
}

void postManuRelayChangeLogin()
{
    postManuRelayEvent("manurelay_changelogin");
}

void postManuRelayLoginShow()
{
    postManuRelayEvent("manurelay_loginshow");
}

void postManuRelayLoginSuccess()
{
    postManuRelayEvent("manurelay_loginsuccess");
}

void postManuRelaySingleDocs(bool type, const QString& state)
{
    postManuRelayEvent("manurelay_singledocs", {{"type", type ? "1" : "0"}, {"state", state}, {"reason", "0"}});
}
