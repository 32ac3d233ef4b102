#include "workarea/cross_terminal_util.h"

#include "platform/paths.h"

#include "frame/work_area_records.h"

#include <algorithm>

bool KCrossTerminalUtil::isSamePath(const QString& first, const QString& second)
{
    return ::isSamePath(first, second);
}

bool KCrossTerminalUtil::isRecoverItemInList(const KVelkaWorkAreaRecoverItem& item,
                                             const QList<KVelkaWorkAreaRecoverItem>& list)
{
    const QString& path = item.filePath;
    const QString fileId = item.fileId();
    return std::any_of(list.begin(), list.end(), [&](const KVelkaWorkAreaRecoverItem& entry) {
        if (entry.pageType != item.pageType)
            return false;
        return (!entry.id.isEmpty() && entry.id == item.id) || (!path.isEmpty() && ::isSamePath(path, entry.filePath))
               || (!fileId.isEmpty() && fileId == entry.fileId());
    });
}
