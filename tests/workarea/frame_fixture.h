#pragma once

#include "manager/frame_run.h"

#include <QStringList>

class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaWorkArea;
class KVelkaWorkAreaItem;

/// A test of work areas in the running frame's windows: the frame has started, its first main window shows its work
/// area, and further windows, areas and tabs come and go.
class WithWindows : public FrameRun
{
protected:
    void SetUp() override;

    /// The first main window.
    KVelkaMainWindow* window();
    /// The current work area of the window, the first one by default.
    KVelkaWorkArea* currentArea(KVelkaMainWindow* window = nullptr);
    /// A new area held by the window's container, not shown.
    KVelkaWorkArea* addHiddenArea(KVelkaMainWindow* window = nullptr);
    /// Adds an item for the document at `path` without opening it; its id is the file's base name and "-item".
    static KVelkaWorkAreaItem* addStoredItem(KVelkaWorkArea* area, const QString& path, int tabIndex = -1);
    /// Opens the files as tabs of the window, the first one by default, and waits until each tab has its item.
    QList<KVelkaSubPage*> openDocuments(const QStringList& paths, KVelkaMainWindow* window = nullptr);
    /// The file names of the area's items, by recorded tab position.
    static QStringList itemFileNames(KVelkaWorkArea* area);
};

/// The name under which other folders' tests know this fixture.
using WithFrame = WithWindows;
