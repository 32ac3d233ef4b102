#include "labelsync/work_area_label_sync.h"

// The first-generation cross-terminal panel is not part of this build, so the feature reads as unavailable and the
// devices go to the work-area popup alone.

bool KWorkAreaLabelSync::isCrossTerminalAvailable()
{
    return false;
}

bool KWorkAreaLabelSync::isCrossTerminalPanelVisible()
{
    return false;
}

bool KWorkAreaLabelSync::isCrossTerminalPanelCreated()
{
    return false;
}

void KWorkAreaLabelSync::refreshPanelDevices(const QString&)
{
}

void KWorkAreaLabelSync::refreshPanelTags(const QString&)
{
}

void KWorkAreaLabelSync::connectPanelBadge()
{
}
