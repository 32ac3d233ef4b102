/*
 * Builds the JSON that pages receive for a work area and its documents. workAreaToJson writes the
 * area's own fields and has getTagListJson add the documents, which loads the area if needed,
 * refreshes its items and passes each record to tagToJson. Whatever a record cannot tell, such as
 * which tag is active or whether its tab is open, travels in a KTagJsonContext.
 */
#include "workarea/work_area_json.h"

#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "frame/work_area_records.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "workarea/item_order.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include <QDir>
#include <QFileInfo>

QString workAreaStatusText(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("current");
    case 1:
        return QStringLiteral("other");
    default:
        return QStringLiteral("none");
    }
}

namespace {

/// The page's "url", else its "virtualPath", else the folder of its file. A record without a file has no folder:
/// the folder of an empty path would be the process's working directory.
QString tagPath(const KVelkaWorkAreaRecoverItem& record)
{
    for (const char* key : {"url", "virtualPath"}) {
        // An empty value counts as absent, so the next key is tried.
        QString value = record.extendMap.value(QString::fromLatin1(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    if (record.filePath.isEmpty())
        return {};
    // For "/docs/a/report.docx" this gives "/docs/a", without the file name.
    return QFileInfo(record.filePath).dir().absolutePath();
}

} // namespace

QJsonObject createdWorkAreaToJson(KVelkaWorkArea* area)
{
    // The area is used unchecked, so callers must pass one that exists, unlike with
    // workAreaToJson.
    const KVelkaWorkAreaData& data = area->getData();
    return {
        {QStringLiteral("isSuccess"), true},
        {QStringLiteral("workAreaId"), data.id},
        {QStringLiteral("name"), data.name},
        {QStringLiteral("type"), data.deviceType},
        {QStringLiteral("tagNum"), area->getItems().size()},
        {QStringLiteral("customColor"), data.color},
        {QStringLiteral("status"), workAreaStatusText(area->getStatus())},
        {QStringLiteral("isDefault"), data.isDefault},
    };
}

QJsonObject workAreaToJson(KVelkaWorkArea* area)
{
    if (!area)
        return {};
    // A copy, because getTagListJson below may load the area and read its stored data anew; the
    // values used here stay as they were.
    const KVelkaWorkAreaData data = area->getData();
    QString activeTagName = data.activeItemName;
    // The live item's title wins; the stored name serves while the active item is not among the
    // area's items, as before a load.
    if (KVelkaWorkAreaItem* active = area->getItem(data.activeItemId))
        activeTagName = active->getRecoverItem().title;

    QJsonObject object;
    object.insert("workAreaId", data.id);
    object.insert("name", data.name);
    object.insert("type", data.deviceType);
    object.insert("deviceName", data.deviceName);
    object.insert("tagNum", area->getItemCount());
    object.insert("activeTagName", activeTagName);
    object.insert("customColor", data.color);
    object.insert("status", workAreaStatusText(area->getStatus()));
    object.insert("isDefault", data.isDefault);
    object.insert("isVisible", area->isVisible());
    object.insert("forceSave", data.forceSave);
    // Goes by id through the manager, so an area the manager does not find gets an empty array.
    object.insert("Tags", getTagListJson(data.id));
    return object;
}

QJsonArray getTagListJson(const QString& workAreaId)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager) {
        logError("%1 : KVelkaWorkAreaManager::instance() is nullptr", KVELKA_DECORATED_NAME);
        return {};
    }
    KVelkaWorkArea* area = manager->getWorkArea(workAreaId);
    if (!area)
        return {};
    // Needed for hidden areas, since updateItemsDocInfo returns before loading when the area is
    // not visible. Both calls can change items or records, so they come before the list is taken.
    area->ensureLoaded(/*useSettingsUser=*/false, QString());
    area->updateItemsDocInfo();

    const QList<KVelkaWorkAreaItem*> items = liveItemsSorted(*area, lessByCreateTime);

    KTagJsonContext context;
    context.activeItemId = area->getActiveItemId();
    context.areaVisible = area->isVisible();
    QJsonArray tags;
    for (KVelkaWorkAreaItem* item : items) {
        KVelkaSubPage* subPage = item->getSubPage();
        // One context serves all items, so both of these are set on every pass; a value left over
        // would describe the previous document.
        context.isOpen = subPage && subPage->isOpened();
        context.webSuffix = subPage ? subPage->property("webSuffix").toString() : QString();
        tags.append(tagToJson(item->getRecoverItem(), context));
    }
    return tags;
}

QJsonObject tagToJson(const KVelkaWorkAreaRecoverItem& record, const KTagJsonContext& context)
{
    const bool web = !context.webSuffix.isEmpty();
    const QString type = KVelkaPluginWidget::convertWidgetType(record.pageType);
    // With no suffix in the record and no web suffix, a type "abc" gives the suffix "workarea_abc"
    // and pluginIcon true. A web suffix overrides both: title "Plan" with web suffix "docx" gives
    // the name "Plan.docx", suffix "docx" and pluginIcon false.
    const bool pluginIcon = record.suffix.isEmpty() && !web;
    QString suffix = record.suffix.isEmpty() ? formatText("workarea_%1", type) : record.suffix;
    if (web)
        suffix = context.webSuffix;

    QJsonObject object;
    object.insert("tagId", record.id);
    object.insert("name", web ? formatText("%1.%2", record.title, context.webSuffix) : record.title);
    if (!context.skipPath) {
        object.insert("path", tagPath(record));
        object.insert("size", record.fileSize);
    }
    object.insert("isActive", record.id == context.activeItemId);
    object.insert("type", type);
    object.insert("suffix", suffix);
    object.insert("pluginIcon", pluginIcon);
    // A record without this key counts as not dirty.
    object.insert("isDirty", record.extendMap.value("isDirty").toBool());
    object.insert("lock", record.bLock);
    // A tab that is open in an area not shown is reported as not open.
    object.insert("isOpen", context.areaVisible && context.isOpen);
    // These keys are absent, not empty, while the panel is disabled, so a reader must treat them
    // as optional.
    if (KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled()) {
        object.insert("lastAccessTime", context.lastAccessTime);
        object.insert("isResidual", record.extendMap.value("isResidual").toBool());
        object.insert("workAreaId", context.workAreaId);
        object.insert("status", workAreaStatusText(context.status));
        object.insert("itemType", record.itemType);
        object.insert("itemCount", record.itemCount);
    }
    return object;
}
