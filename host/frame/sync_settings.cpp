#include "frame/sync_settings.h"

namespace {

KSyncSettingsManager* g_instance = nullptr;

} // namespace

KSyncSettingsManager* KSyncSettingsManager::instance()
{
    return g_instance;
}

KSyncSettingsManager::KSyncSettingsManager(QObject* parent)
    : QObject(parent)
{
    if (!g_instance)
        g_instance = this;
}

KSyncSettingsManager::~KSyncSettingsManager()
{
    if (g_instance == this)
        g_instance = nullptr;
}
