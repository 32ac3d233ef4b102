#pragma once

#include <QString>

class ISyncSettingsData;

/// Enters groups of a sync-settings record and, when it goes, leaves exactly the groups it entered, so that every
/// early return keeps the record's group cursor where it was. It never owns the record. An empty group name enters
/// nothing: callers that write below a key must not pass an empty one, or they write into the enclosing group.
class KSyncSettingsGroupGuard
{
public:
    explicit KSyncSettingsGroupGuard(ISyncSettingsData* data);
    KSyncSettingsGroupGuard(ISyncSettingsData* data, const QString& group);
    ~KSyncSettingsGroupGuard();
    KSyncSettingsGroupGuard(const KSyncSettingsGroupGuard&) = delete;
    KSyncSettingsGroupGuard& operator=(const KSyncSettingsGroupGuard&) = delete;

    void beginGroup(const QString& group);
    ISyncSettingsData* data() const;
    int openedGroups() const;

private:
    ISyncSettingsData* m_data = nullptr;
    int m_opened = 0;
};
