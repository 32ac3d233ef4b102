#include "workarea/group_guard.h"

#include "frame/sync_settings.h"

KSyncSettingsGroupGuard::KSyncSettingsGroupGuard(ISyncSettingsData* data)
    : m_data(data)
{
}

KSyncSettingsGroupGuard::KSyncSettingsGroupGuard(ISyncSettingsData* data, const QString& group)
    : m_data(data)
{
    beginGroup(group);
}

KSyncSettingsGroupGuard::~KSyncSettingsGroupGuard()
{
    if (!m_data)
        return;
    for (; m_opened > 0; --m_opened)
        m_data->endGroup();
}

void KSyncSettingsGroupGuard::beginGroup(const QString& group)
{
    if (group.isEmpty() || !m_data)
        return;
    ++m_opened;
    m_data->beginGroup(group);
}

ISyncSettingsData* KSyncSettingsGroupGuard::data() const
{
    return m_data;
}

int KSyncSettingsGroupGuard::openedGroups() const
{
    return m_opened;
}
