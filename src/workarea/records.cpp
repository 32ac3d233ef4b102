#include "workarea/records.h"

#include "frame/plugin_widget.h"
#include "frame/sync_settings.h"
#include "frame/work_area_records.h"
#include "manager/work_area_manager.h"
#include "platform/decorated_name.h"
#include "runtime/dirs.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"
#include "workarea/work_area_helper.h"

#include <limits>

namespace {

namespace AreaKey {
constexpr auto kId = "id";
constexpr auto kName = "name";
constexpr auto kDeviceType = "deviceType";
constexpr auto kDeviceName = "deviceName";
constexpr auto kColor = "color";
constexpr auto kActiveItemId = "activeItemId";
constexpr auto kActiveItemName = "activeItemName";
constexpr auto kPid = "pid";
constexpr auto kLastPid = "lastPid";
constexpr auto kCreateDateTime = "createDateTime";
constexpr auto kLastRunDateTime = "lastRunDateTime";
constexpr auto kPosIndex = "posIndex";
constexpr auto kNewWorkAreaNumber = "newWorkAreaNumber";
constexpr auto kIsDefault = "isDefault";
constexpr auto kIsNewCreate = "isNewCreate";
constexpr auto kForceSave = "forceSave";
} // namespace AreaKey

// Texts without allocation of their own: an area of many documents writes each of them once per document.
namespace ItemKey {
const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kPageType = QStringLiteral("pageType");
const QString kTabIndex = QStringLiteral("tabIndex");
const QString kSuffix = QStringLiteral("suffix");
const QString kFilePath = QStringLiteral("filePath");
const QString kFileSize = QStringLiteral("fileSize");
// Never written; older records may hold it, and it is read into nothing.
const QString kFileType = QStringLiteral("fileType");
const QString kLock = QStringLiteral("bLock");
const QString kCrash = QStringLiteral("bCrash");
const QString kItemType = QStringLiteral("itemType");
const QString kItemCount = QStringLiteral("itemCount");
} // namespace ItemKey

const auto kExtendPrefix = QLatin1String("extend_");

using KVelkaWorkAreaHelper::boolToString;
using KVelkaWorkAreaHelper::stringToBool;

// The highest "newWorkAreaNumber" read so far, plus one. Only ever rises.
int g_nextNewWorkAreaNumber = 0;

void raiseNewWorkAreaNumber(int stored)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || stored < g_nextNewWorkAreaNumber)
        return;
    // A damaged record may hold the largest number; the next one then stays there rather than wrapping to the
    // smallest.
    const int next = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    if (next <= g_nextNewWorkAreaNumber)
        return;
    g_nextNewWorkAreaNumber = next;
    manager->setNewWorkAreaNumber(next);
}

QString convertPageTypeToSuffix(int pageType)
{
    switch (pageType) {
    case KVelkaPluginWidget::pageQor:
        return "qor";
    case KVelkaPluginWidget::pageVek:
        return "vek";
    case KVelkaPluginWidget::pageDax:
        return "pptx";
    case KVelkaPluginWidget::pageBrowser:
    case KVelkaPluginWidget::pagePavoPreview:
        return "url";
    case KVelkaPluginWidget::pagePdf:
        return "pdf";
    case KVelkaPluginWidget::pageDiagram:
        return "vsd";
    case KVelkaPluginWidget::pageMind:
        return "mnd";
    case KVelkaPluginWidget::pageDesign:
        return "dsn";
    case KVelkaPluginWidget::pageOfd:
        return "ofd";
    default:
        logWarning("%1 : %2 has no suffix", KVELKA_DECORATED_NAME, pageType);
        return {};
    }
}

/// The part after the last dot of a stored file name, for records written without a suffix.
QString suffixOfFileName(const QString& fileName)
{
    const int dot = fileName.lastIndexOf('.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

bool isItemFieldKey(const QString& key)
{
    static const QStringList fieldKeys{ItemKey::kId,       ItemKey::kTitle,    ItemKey::kPageType,  ItemKey::kLock,
                                       ItemKey::kCrash,    ItemKey::kTabIndex, ItemKey::kFilePath,  ItemKey::kFileSize,
                                       ItemKey::kFileType, ItemKey::kSuffix,   ItemKey::kItemCount, ItemKey::kItemType};
    return fieldKeys.contains(key);
}

} // namespace

void Serialize(ISyncSettingsData* record, const KVelkaWorkAreaData* area)
{
    if (!record || !area) {
        logError("%1 : parameters error", KVELKA_DECORATED_NAME);
        return;
    }
    record->setValue(AreaKey::kId, area->id);
    record->setValue(AreaKey::kName, area->name);
    record->setValue(AreaKey::kColor, area->color);
    record->setValue(AreaKey::kDeviceType, area->deviceType);
    record->setValue(AreaKey::kDeviceName, area->deviceName);
    record->setValue(AreaKey::kIsDefault, boolToString(area->isDefault));
    record->setValue(AreaKey::kActiveItemId, area->activeItemId);
    record->setValue(AreaKey::kActiveItemName, area->activeItemName);
    record->setValue(AreaKey::kCreateDateTime, QString::number(area->createDateTime));
    record->setValue(AreaKey::kLastRunDateTime, QString::number(area->lastRunDateTime));
    record->setValue(AreaKey::kPosIndex, QString::number(area->posIndex));
    record->setValue(AreaKey::kIsNewCreate, boolToString(area->isNewCreate));
    record->setValue(AreaKey::kPid, area->pid);
    record->setValue(AreaKey::kLastPid, area->lastPid);
    record->setValue(AreaKey::kNewWorkAreaNumber, QString::number(area->newWorkAreaNumber));
    record->setValue(AreaKey::kForceSave, boolToString(area->forceSave));
}

void UnSerialize(ISyncSettingsData* record, KVelkaWorkAreaData* area)
{
    if (!record || !area) {
        logError("%1 : parameters error", KVELKA_DECORATED_NAME);
        return;
    }
    area->name = record->value(AreaKey::kName, {});
    area->color = record->value(AreaKey::kColor, {});
    area->deviceType = record->value(AreaKey::kDeviceType, {});
    area->deviceName = record->value(AreaKey::kDeviceName, {});
    area->isDefault = stringToBool(record->value(AreaKey::kIsDefault, {}));
    area->forceSave = stringToBool(record->value(AreaKey::kForceSave, {}));
    area->activeItemId = record->value(AreaKey::kActiveItemId, {});
    area->activeItemName = record->value(AreaKey::kActiveItemName, {});
    area->createDateTime = record->value(AreaKey::kCreateDateTime, {}).toUInt(nullptr, 10);
    area->lastRunDateTime = record->value(AreaKey::kLastRunDateTime, {}).toUInt(nullptr, 10);
    area->posIndex = record->value(AreaKey::kPosIndex, {}).toInt(nullptr, 10);
    area->isNewCreate = stringToBool(record->value(AreaKey::kIsNewCreate, {}));
    // The process that wrote the record; the area's own pid is set when a window of this process shows it.
    area->lastPid = record->value(AreaKey::kPid, {});
    area->newWorkAreaNumber = record->value(AreaKey::kNewWorkAreaNumber, {}).toInt(nullptr, 10);
    raiseNewWorkAreaNumber(area->newWorkAreaNumber);
}

void serializeRecoverItem(ISyncSettingsData* record, const KVelkaWorkAreaRecoverItem* item)
{
    if (!record || !item)
        return;
    record->setValue(ItemKey::kId, item->id);
    record->setValue(ItemKey::kTitle, item->title);
    record->setValue(ItemKey::kPageType, KVelkaPluginWidget::convertWidgetType(item->pageType));
    record->setValue(ItemKey::kLock, boolToString(item->bLock));
    record->setValue(ItemKey::kCrash, boolToString(item->bCrash));
    record->setValue(ItemKey::kTabIndex, QString::number(item->tabIndex));
    record->setValue(ItemKey::kFilePath, plx::path::toNSHomePath(item->filePath));
    record->setValue(ItemKey::kFileSize, item->fileSize);
    record->setValue(ItemKey::kSuffix, item->suffix);
    record->setValue(ItemKey::kItemType, QString::number(item->itemType));
    record->setValue(ItemKey::kItemCount, QString::number(item->itemCount));
    for (auto it = item->extendMap.cbegin(); it != item->extendMap.cend(); ++it)
        record->setValue(kExtendPrefix + it.key(), it.value().toString());
}

void unSerializeRecoverItem(ISyncSettingsData* record, KVelkaWorkAreaRecoverItem* item)
{
    if (!record || !item)
        return;
    item->id = record->value(ItemKey::kId, {});
    item->title = record->value(ItemKey::kTitle, {});
    item->pageType = KVelkaPluginWidget::convertWidgetType(record->value(ItemKey::kPageType, {}));
    item->bLock = stringToBool(record->value(ItemKey::kLock, {}));
    item->bCrash = stringToBool(record->value(ItemKey::kCrash, {}));
    item->tabIndex = record->value(ItemKey::kTabIndex, {}).toInt(nullptr, 10);
    item->filePath = plx::path::fromNSHomePath(record->value(ItemKey::kFilePath, {}));
    item->fileSize = record->value(ItemKey::kFileSize, {});
    item->suffix = record->value(ItemKey::kSuffix, {});
    item->itemType = record->value(ItemKey::kItemType, {}).toInt(nullptr, 10);
    item->itemCount = record->value(ItemKey::kItemCount, {}).toInt(nullptr, 10);
    if (!item->suffix.isEmpty())
        return;
    item->suffix = suffixOfFileName(record->value(RecordKey::kFileName, {}));
    if (item->suffix.isEmpty())
        item->suffix = convertPageTypeToSuffix(item->pageType);
}

void readRecoverItemExtends(ISyncSettingsData* record, const QStringList& keys, KVelkaWorkAreaRecoverItem* item)
{
    if (!record || !item)
        return;
    for (const QString& key : keys) {
        if (isItemFieldKey(key))
            continue;
        const bool prefixed = key.size() > kExtendPrefix.size() && key.startsWith(kExtendPrefix);
        const QString name = prefixed ? key.mid(kExtendPrefix.size()) : key;
        item->extendMap.insert(name, QVariant(record->value(key, {})));
    }
}

bool isUsableRecoverItem(const KVelkaWorkAreaRecoverItem& item)
{
    return item.itemType == 1 || (!item.id.isEmpty() && item.pageType != KVelkaPluginWidget::InvalidType);
}
