#pragma once

#include "frame/work_area_records.h"
#include "support/save_prompt_answer.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class ISyncSettingsController;
class ISyncSettingsData;
class KVelkaApplication;
class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
class KVelkaWorkAreaManager;
class KVelkaWorkAreas;

/// An id of a stored area as the add-on makes them: the seconds of the area's making, an hour ago, followed by a
/// counter.
QString storedAreaId(int counter);

/// A test that runs the real frame with the add-on in the temporary home, offscreen. The application is made on
/// first use and started by the test, which may first set the scene of an earlier run: stored work areas, a run
/// that crashed, settings.
class FrameRun : public testing::Test
{
protected:
    FrameRun();
    ~FrameRun() override;

    void TearDown() override;

    KVelkaApplication& application();
    /// Starts the frame and waits until its first window has settled.
    KVelkaMainWindow* start(const QStringList& files = {});
    /// Starts the frame and shows its first window, as a user sees it.
    KVelkaMainWindow* startShown();
    KVelkaWorkAreaManager& manager() const;
    /// The main windows in the order of their making.
    QList<KVelkaMainWindow*> windows();
    /// The first main window.
    KVelkaMainWindow* window();
    /// A further main window, shown and settled.
    KVelkaMainWindow* newWindow();
    /// A further main window with new documents of these file names open.
    KVelkaMainWindow* windowWith(const QStringList& names);
    /// Closes the window as its close button does, and waits until it is gone.
    void closeWindow(KVelkaMainWindow* closing);
    static KVelkaWorkAreas* containerOf(KVelkaMainWindow* window);
    static KVelkaWorkArea* currentArea(KVelkaMainWindow* window);
    /// The current work area of the first main window.
    KVelkaWorkArea* currentArea() { return currentArea(window()); }
    static QString currentAreaId(KVelkaMainWindow* window);
    /// The manager's area of that name; null for none.
    KVelkaWorkArea* areaNamed(const QString& name);
    /// A new area held by the window's container, the first window's by default, not shown.
    KVelkaWorkArea* addHiddenArea(KVelkaMainWindow* window = nullptr);
    /// A new, loaded area that belongs to the manager and to no window.
    KVelkaWorkArea* newArea();
    /// A residual area of that id, not loaded yet.
    KVelkaWorkArea* residualArea(const QString& id);

    /// A text file below the temporary home, written now.
    static QString writeDocument(const QString& name, const QString& text = QStringLiteral("text"));
    /// Opens the files as tabs of the window, the first one by default, and waits until each tab has its item.
    QList<KVelkaSubPage*> openDocuments(const QStringList& paths, KVelkaMainWindow* window = nullptr);
    static KVelkaSubPage* subPageOf(KVelkaMainWindow* window, const QString& path);
    /// The file names of the window's document tabs that are shown, in tab order.
    static QStringList shownDocuments(KVelkaMainWindow* window);

    /// Adds an item for the document at `path` without opening it; its id is the file's base name and "-item".
    static KVelkaWorkAreaItem* addStoredItem(KVelkaWorkArea* area, const QString& path, int tabIndex = -1);
    /// The record of a document that has no tab.
    static KVelkaWorkAreaRecoverItem documentRecord(const QString& id);
    static KVelkaWorkAreaItem* documentItem(const QString& id);
    /// The file names of the area's items, by recorded tab position.
    static QStringList itemFileNames(KVelkaWorkArea* area);
    /// True once the area's next delayed write has run.
    [[nodiscard]] static bool waitForWrite(KVelkaWorkArea* area);
    static bool isWritePending(KVelkaWorkArea* area);
    /// Delivers an event of the frame's close machinery.
    static void deliver(KVelkaWorkArea* area, int eventType);

    // The scene of an earlier run. The records are those of the signed-out user, in the application's store.

    ISyncSettingsData* workAreaRecord();
    ISyncSettingsData* activeRecord();
    /// An area as an earlier run of process `pid` wrote it `age` seconds ago, with documents of these file names.
    static KVelkaWorkAreaData storedArea(const QString& id, const QString& pid = {}, int age = 0);
    static KVelkaWorkAreaRecoverItem storedDocument(const QString& id, const QString& path, int tabIndex);
    static void storeArea(ISyncSettingsData* record, const KVelkaWorkAreaData& area,
                          const QList<KVelkaWorkAreaRecoverItem>& items = {}, bool visible = true);
    void storeLastActiveArea(const QString& id);
    /// Leaves the run marker of a process that ended without stopping, as a crash does; answers its pid.
    static QString leaveCrashedRun();
    static void setAutoRecover(bool on);
    static void setPluginSetting(const QString& key, const QVariant& value);
    /// The open-tab panel and with it the keeping of closed documents; asked afresh at each use.
    static void switchResidualSaving(bool on);

    // The records as the running manager keeps them.

    ISyncSettingsController* workAreaSettings();
    /// The item groups that the area's own record holds: "workarea", or the residual record.
    QStringList storedItemIds(KVelkaWorkArea* area);
    /// Writes an area group of "workarea" (or of `settings`) with item groups of these keys, as another writer would.
    void storeGroups(const QString& id, const QMap<QString, QMap<QString, QString>>& items,
                     const QMap<QString, QString>& areaKeys = {}, ISyncSettingsController* settings = nullptr);

private:
    int m_argc = 1;
    char m_name[16] = "manager_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<KVelkaApplication> m_application;
};

/// A test in the running frame from its start: its first main window shows its work area, and further windows, areas
/// and tabs come and go.
class StartedFrame : public FrameRun
{
protected:
    void SetUp() override;
};
