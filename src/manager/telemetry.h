#pragma once

#include <QString>
#include <QVariantMap>

/// The work-area telemetry events.
enum class WorkAreaEvent {
    Click = 0,           ///< "workspace_click"
    PanelShow = 1,       ///< "workspace_panelshow"
    CloseWorkspace = 2,  ///< "workspace_closeworkspace", value: seconds the popup was open
    OperationResult = 3, ///< "workspace_operationresult"
    RightMenuClick = 4,  ///< "workspace_rightmenuclick", extra: "component", "file_type", "suffix"
    CloseAllWindows = 5, ///< "workspace_closeallwindows", value: stored areas; only while its switch is on
};

void postWorkAreaEvent(WorkAreaEvent kind, const QString& value = {}, const QVariantMap& extra = {});
/// A tab-menu action by its object name; an empty name posts nothing.
void postTabMenuActionEvent(const QString& actionName, const QVariantMap& extra);
/// The plug-in setting "eventswitch/<name>", read once per event name.
bool isEventSwitchEnabled(const QString& eventName);

void postManuRelayChangeLogin();
void postManuRelayLoginShow();
void postManuRelayLoginSuccess();
void postManuRelaySingleDocs(bool type, const QString& state);
