// A work-area record file as another writer, a crash or a damaged disk may leave it. Reading it through the store
// and the records' readers may not crash, and the file's bytes are never lost: an unreadable file is moved aside
// whole, a readable one stays as it was.

#include "checks.h"
#include "qt_application.h"

#include "frame/sync_settings_store.h"
#include "frame/work_area_records.h"
#include "workarea/group_guard.h"
#include "workarea/records.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

void readAreas(ISyncSettingsData* record)
{
    for (const QString& areaId : record->childGroups()) {
        KSyncSettingsGroupGuard areaGroup(record, areaId);
        KVelkaWorkAreaData area;
        UnSerialize(record, &area);
        for (const QString& itemId : record->childGroups()) {
            KSyncSettingsGroupGuard itemGroup(record, itemId);
            KVelkaWorkAreaRecoverItem item;
            unSerializeRecoverItem(record, &item);
            readRecoverItemExtends(record, record->childKeys(), &item);
            isUsableRecoverItem(item);
        }
    }
}

bool someFileHolds(const QString& folder, const QByteArray& bytes)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QTemporaryDir root;
    check(root.isValid());
    {
        KSyncSettingsStore store(root.path());
        const QString path = store.getDefaultSyncCfgFilePath("42", "workarea");
        check(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        readAreas(store.getUserSettings("42", "workarea")->data());
    }
    check(bytes.isEmpty() || someFileHolds(root.path(), bytes));
    return 0;
}
