#include "workarea/frame_fixture.h"

#include "manager/work_area_manager.h"
#include "support/wait.h"
#include "workarea/item_order.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include <QFileInfo>

#include <algorithm>

void WithWindows::SetUp()
{
    start();
    ASSERT_TRUE(waitUntil([this] { return currentArea() != nullptr; }));
    drainEvents();
}

KVelkaMainWindow* WithWindows::window()
{
    return windows().value(0);
}

KVelkaWorkArea* WithWindows::currentArea(KVelkaMainWindow* window)
{
    return FrameRun::currentArea(window ? window : this->window());
}

KVelkaWorkArea* WithWindows::addHiddenArea(KVelkaMainWindow* window)
{
    auto* area = manager().createWorkArea(/*isDefault=*/false);
    containerOf(window ? window : this->window())->addWorkArea(area);
    return area;
}

KVelkaWorkAreaItem* WithWindows::addStoredItem(KVelkaWorkArea* area, const QString& path, int tabIndex)
{
    auto* item = KVelkaWorkArea::createItem();
    item->setRecoverItem(storedDocument(QFileInfo(path).baseName() + "-item", path, tabIndex));
    area->addItem(item, false);
    return item;
}

QList<KVelkaSubPage*> WithWindows::openDocuments(const QStringList& paths, KVelkaMainWindow* window)
{
    return FrameRun::openDocuments(paths, window ? window : this->window());
}

QStringList WithWindows::itemFileNames(KVelkaWorkArea* area)
{
    auto items = area->getItems();
    std::stable_sort(items.begin(), items.end(), lessByTabIndex);
    QStringList names;
    for (const auto& item : items) {
        if (item)
            names.append(QFileInfo(item->getRecoverItem().filePath).fileName());
    }
    return names;
}
