#include "workarea/log.h"
#include "workarea/work_area_helper.h"

#include "frame/startup.h"

#include <QDateTime>

namespace {

constexpr auto kCheckGroupFunction = "KVelkaWorkAreaHelper::checkSettingDataGroupId";
constexpr auto kIndependentDefaultGroup = "IndependentDefault";
// The kinds of process that may have a group of their own in the "workarea" record.
constexpr int kIndependentAppTypeCount = 8;

const QStringList& independentGroups()
{
    static const QStringList groups = [] {
        QStringList names;
        for (int type = 0; type < kIndependentAppTypeCount; ++type) {
            const QString name = KVelkaStartup::independentAppTypeToString(type);
            if (!name.isEmpty())
                names.append(name);
        }
        names.append(kIndependentDefaultGroup);
        return names;
    }();
    return groups;
}

// Written straight under the frame's tag, like the frame's own checks of its records.
template<typename... Values>
void logCheck(const char* format, const Values&... values)
{
    logInfo(kFrameLog, format, kCheckGroupFunction, values...);
}

} // namespace

bool KVelkaWorkAreaHelper::checkSettingDataGroupId(const QString& group)
{
    if (group.isEmpty()) {
        logCheck("%1, error, group is empty");
        return false;
    }
    if (independentGroups().contains(group, Qt::CaseInsensitive))
        return true;

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString nowText = QString::number(now);
    if (group.size() < nowText.size()) {
        logCheck("%1, error, group size error, group=%2, nowtimeGroupString=%3", group, nowText);
        return false;
    }
    const QString head = group.left(nowText.size());
    bool isNumber = false;
    const qint64 time = head.toLongLong(&isNumber, 10);
    if (!isNumber) {
        logCheck("%1, error, group not number, group=%2", head);
        return false;
    }
    if (now >= time) {
        logCheck("%1, valid group=%2", group);
        return true;
    }
    logCheck("%1, error, group time over, group=%2, currentMaxGroup=%3", group, nowText);
    return false;
}
