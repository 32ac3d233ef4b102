#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class KVelkaWorkArea;
struct KVelkaWorkAreaRecoverItem;

/// What a tag object says about its document beyond the record.
struct KTagJsonContext
{
    QString activeItemId;
    bool areaVisible = false;
    bool isOpen = false;
    QString webSuffix;
    qint64 lastAccessTime = 0;
    QString workAreaId;
    int status = 2;
    /// Leaves out "path" and "size".
    bool skipPath = false;
};

/// "current", "other" or "none": how the pages name an area's status.
QString workAreaStatusText(int status);

/// The JSON objects through which the pages see a work area and its documents (tags).
QJsonObject workAreaToJson(KVelkaWorkArea* area);
/// The answer to a page that created `area`: "isSuccess" true and the area's own keys.
QJsonObject createdWorkAreaToJson(KVelkaWorkArea* area);
QJsonArray getTagListJson(const QString& workAreaId);
QJsonObject tagToJson(const KVelkaWorkAreaRecoverItem& record, const KTagJsonContext& context);
