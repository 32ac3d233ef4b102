#include "labelsync/notice_cmd.h"

#include <QJsonObject>

bool parseNoticeCmd(QString& cmd, const QJsonObject& object)
{
    const QJsonValue value = object.value(QStringLiteral("cmd"));
    if (!value.isString())
        return false;
    cmd = value.toString();
    return true;
}
