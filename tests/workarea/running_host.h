#pragma once

#include "frame/application.h"
#include "frame/sync_settings.h"
#include "frame/work_area_records.h"

#include <QMap>
#include <QStringList>

class KVelkaWorkArea;
class KVelkaWorkAreaItem;
class KVelkaWorkAreaManager;

/// The frame as it runs, in the temporary home, with the add-on that this program holds: the application, started
/// with its first main window, and the work-area manager that the window brought up.
class RunningHost
{
public:
    /// `residualSaving` switches on the open-tab panel and the keeping of closed documents before the start.
    explicit RunningHost(bool residualSaving = false);
    ~RunningHost();

    KVelkaApplication& application() { return m_application; }
    KVelkaWorkAreaManager* manager() const;
    KVelkaMainWindow* window() const;

    /// A new, loaded area of the manager that belongs to no window.
    KVelkaWorkArea* newArea() const;
    /// The record of a document that has no tab, under the temporary home.
    static KVelkaWorkAreaRecoverItem documentRecord(const QString& id, const QString& title = {});
    /// A new item of that record.
    static KVelkaWorkAreaItem* documentItem(const QString& id, const QString& title = {});

    /// The item groups that the area's own record holds for it: "workarea", or its residual record.
    QStringList storedItemIds(KVelkaWorkArea* area) const;
    ISyncSettingsController* workAreaSettings() const;
    /// The open-tab panel and with it the keeping of closed documents; read afresh at each use.
    static void switchResidualSaving(bool on);

    /// A residual area of that id that is not loaded yet.
    KVelkaWorkArea* residualArea(const QString& id) const;
    /// Writes an area group of the "workarea" record (`settings`, when given) with item groups of these keys.
    void storeArea(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                   const QMap<QString, QString>& areaKeys = {}, ISyncSettingsController* settings = nullptr) const;

    /// True once the area's next delayed write has run, false when it did not come.
    [[nodiscard]] static bool waitForWrite(KVelkaWorkArea* area);
    static bool isWritePending(KVelkaWorkArea* area);
    /// Delivers a close event of the frame's close machinery.
    static void deliver(KVelkaWorkArea* area, int eventType);

private:
    int m_argc = 1;
    char m_name[9] = "workarea";
    char* m_argv[2] = {m_name, nullptr};
    KVelkaApplication m_application{m_argc, m_argv};
};
