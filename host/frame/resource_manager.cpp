#include "frame/resource_manager.h"

#include "uikit/task_poster.h"

KVelkaResourceManager::KVelkaResourceManager(QObject* parent)
    : QObject(parent)
    , m_taskPoster(new KThreadTaskPoster(this))
{
}

KThreadTaskPoster* KVelkaResourceManager::taskPoster() const
{
    return m_taskPoster;
}
