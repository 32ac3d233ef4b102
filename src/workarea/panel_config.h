#pragma once

#include <QString>

class KVelkaCrossTerminalPanel;
class QObject;

/// Whether closed tabs become recently closed documents, how many are kept and for how long, read from the frame's
/// panel configuration. Every value is off (false or 0) while the frame's open-tab-manager panel is off, and is
/// asked afresh on each call.
namespace KCrossTerminalPanelConfig {
bool isOpenTabManagerPanelEnabled();
/// The switch of all residual persistence.
bool isResidualSettingSaveEnabled();
/// Days after which a recently closed document is dropped.
int maxResidualDateTimeRange();
/// Recently closed documents kept, newest first.
int maxResidualVisibilityNum();
/// Tabs of a closed window that its record keeps.
int maxWindowResidualVisibilityNum();
bool isNewJsonParamFormat();
bool isResidualMMapEnabled();
/// Read once per process.
int maxMMapFileSize();
/// The application id of the shared residual record.
QString residualAppId();
/// The first-generation panel window that holds the object: the object itself or its nearest such ancestor, else
/// null.
KVelkaCrossTerminalPanel* findCrossTerminalPanel(QObject* object);
} // namespace KCrossTerminalPanelConfig
