#pragma once

#include <QStringList>

class ISyncSettingsData;
struct KVelkaWorkAreaData;
struct KVelkaWorkAreaRecoverItem;

// The text form of work areas and items in the sync-settings store. Each function works in the record's current
// group and never enters or leaves one; callers bracket them with a KSyncSettingsGroupGuard.

/// Writes the area's keys. A null argument writes nothing and logs an error.
void Serialize(ISyncSettingsData* record, const KVelkaWorkAreaData* area);
/// Reads them back, except "id" and "lastPid": the stored "pid" becomes lastPid, and pid keeps its value. A read
/// "newWorkAreaNumber" raises the manager's next number for new areas, never lowers it.
void UnSerialize(ISyncSettingsData* record, KVelkaWorkAreaData* area);

/// Writes the item's keys and one "extend_" key per extension value.
void serializeRecoverItem(ISyncSettingsData* record, const KVelkaWorkAreaRecoverItem* item);
/// Reads the item's keys, not its extension values. A record without a suffix takes one from a stored "fileName" or
/// from its page type.
void unSerializeRecoverItem(ISyncSettingsData* record, KVelkaWorkAreaRecoverItem* item);
/// Whether a record stands for a stored document: a window entry always does, any other record needs an id and a
/// page type. Areas neither keep nor write the others.
bool isUsableRecoverItem(const KVelkaWorkAreaRecoverItem& item);
/// Reads the extension values from `keys`, which must be the current group's own child keys.
void readRecoverItemExtends(ISyncSettingsData* record, const QStringList& keys, KVelkaWorkAreaRecoverItem* item);
