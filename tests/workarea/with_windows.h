#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <memory>

class KVelkaApplication;
class KVelkaMainWindow;
class RunningHost;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;
class KVelkaWorkAreaManager;
class KVelkaWorkAreas;

/// A test of work areas in the running frame's windows: the first main window shows its work area, and further
/// windows, areas and tabs come and go.
class WithWindows : public testing::Test
{
protected:
    WithWindows();
    ~WithWindows() override;

    void SetUp() override;
    void TearDown() override;

    KVelkaApplication& application() const;
    KVelkaWorkAreaManager& manager() const;
    /// The first main window.
    KVelkaMainWindow* window() const;
    KVelkaWorkAreas* containerOf(KVelkaMainWindow* window) const;
    /// The current work area of the window, the first one by default.
    KVelkaWorkArea* currentArea(KVelkaMainWindow* window = nullptr) const;
    /// A further main window, shown, with a work area of its own.
    KVelkaMainWindow* newWindow();
    /// A new area held by the window's container, not shown.
    KVelkaWorkArea* addHiddenArea(KVelkaMainWindow* window = nullptr);

    /// A text file below the temporary home, written now.
    static QString writeDocument(const QString& name, const QString& text = QStringLiteral("text"));
    /// Opens the files as tabs of the window and waits until each tab has settled in a work area.
    QList<KVelkaSubPage*> openDocuments(const QStringList& paths, KVelkaMainWindow* window = nullptr);
    /// The document tab of that file in the window, or null.
    static KVelkaSubPage* subPageOf(KVelkaMainWindow* window, const QString& path);
    /// The file names of the window's document tabs that are shown, in tab order.
    static QStringList shownDocuments(KVelkaMainWindow* window);
    /// The file names of the area's items, by recorded tab position.
    static QStringList itemFileNames(KVelkaWorkArea* area);

private:
    std::unique_ptr<RunningHost> m_host;
};
