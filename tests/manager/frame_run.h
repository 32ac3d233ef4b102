#pragma once

#include "frame/work_area_records.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <memory>

class ISyncSettingsData;
class KVelkaApplication;
class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaManager;
class KVelkaWorkAreas;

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
    KVelkaWorkAreaManager& manager() const;
    /// The main windows in the order of their making.
    QList<KVelkaMainWindow*> windows();
    /// A further main window, shown and settled.
    KVelkaMainWindow* newWindow();
    static KVelkaWorkAreas* containerOf(KVelkaMainWindow* window);
    static KVelkaWorkArea* currentArea(KVelkaMainWindow* window);
    static QString currentAreaId(KVelkaMainWindow* window);

    /// A text file below the temporary home, written now.
    static QString writeDocument(const QString& name, const QString& text = QStringLiteral("text"));
    /// Opens the files as tabs of the window and waits until each tab has its item.
    QList<KVelkaSubPage*> openDocuments(const QStringList& paths, KVelkaMainWindow* window);
    static KVelkaSubPage* subPageOf(KVelkaMainWindow* window, const QString& path);
    /// The file names of the window's document tabs that are shown, in tab order.
    static QStringList shownDocuments(KVelkaMainWindow* window);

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

private:
    int m_argc = 1;
    char m_name[16] = "manager_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<KVelkaApplication> m_application;
};

/// Answers each "Save Changes" prompt that shows while it lives, with the same button.
class SavePromptAnswer
{
public:
    explicit SavePromptAnswer(QMessageBox::StandardButton button);

    int answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};
