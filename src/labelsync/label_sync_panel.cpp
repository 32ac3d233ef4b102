#include "labelsync/work_area_label_sync.h"

#include "crossterminaljsapipanel/panel_manager.h"

// The first-generation cross-terminal panel, the other page that shows the devices. While the cross-terminal
// feature is on it takes the devices and tags; otherwise the work-area popup does.

bool KWorkAreaLabelSync::isCrossTerminalAvailable()
{
    return KVelkaCrossTerminalPanelMgr::instance()->isCrossTerminalAvailable();
}

bool KWorkAreaLabelSync::isCrossTerminalPanelVisible()
{
    return KVelkaCrossTerminalPanelMgr::instance()->isCrossTerminalPanelVisible();
}

bool KWorkAreaLabelSync::isCrossTerminalPanelCreated()
{
    KVelkaCrossTerminalPanelMgr* panels = KVelkaCrossTerminalPanelMgr::instance();
    return panels->isCrossTerminalAvailable() && panels->getCrossTerminalPanel();
}

void KWorkAreaLabelSync::refreshPanelDevices(const QString& json)
{
    KVelkaCrossTerminalPanelMgr::instance()->refreshDevices(json);
}

void KWorkAreaLabelSync::refreshPanelTags(const QString& json)
{
    KVelkaCrossTerminalPanelMgr::instance()->refreshTags(json);
}

void KWorkAreaLabelSync::connectPanelBadge()
{
    KVelkaCrossTerminalPanelMgr* panels = KVelkaCrossTerminalPanelMgr::instance();
    if (panels->isCrossTerminalAvailable())
        connect(this, &KWorkAreaLabelSync::sigTotalTagsCountChanged, panels,
                &KVelkaCrossTerminalPanelMgr::sigDeviceTagsCountChanged, Qt::UniqueConnection);
}
