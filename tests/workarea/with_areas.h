#pragma once

#include "manager/frame_run.h"

#include <QMap>
#include <QStringList>

class ISyncSettingsController;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;

/// A test of work areas and their items in the running frame, which has started with its first main window. The
/// areas it makes belong to the manager and to no window.
class WithAreas : public FrameRun
{
protected:
    void SetUp() override;

    KVelkaMainWindow* window();
    /// A new, loaded area.
    KVelkaWorkArea* newArea();
    /// A residual area of that id, not loaded yet.
    KVelkaWorkArea* residualArea(const QString& id);
    /// The record of a document that has no tab.
    static KVelkaWorkAreaRecoverItem documentRecord(const QString& id);
    static KVelkaWorkAreaItem* documentItem(const QString& id);

    ISyncSettingsController* workAreaSettings();
    /// The item groups that the area's own record holds: "workarea", or the residual record.
    QStringList storedItemIds(KVelkaWorkArea* area);
    /// Writes an area group of "workarea" (or of `settings`) with item groups of these keys, as another writer would.
    void storeGroups(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                     const QMap<QString, QString>& areaKeys = {}, ISyncSettingsController* settings = nullptr);

    /// The open-tab panel and with it the keeping of closed documents; asked afresh at each use.
    static void switchResidualSaving(bool on);
    /// True once the area's next delayed write has run.
    [[nodiscard]] static bool waitForWrite(KVelkaWorkArea* area);
    static bool isWritePending(KVelkaWorkArea* area);
    /// Delivers an event of the frame's close machinery.
    static void deliver(KVelkaWorkArea* area, int eventType);
};
