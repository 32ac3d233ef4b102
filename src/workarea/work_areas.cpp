#include "workarea/work_areas.h"

#include "frame/main_window.h"
#include "workarea/work_area.h"

KVelkaWorkAreas::KVelkaWorkAreas(QObject* parent)
    : QObject(parent)
{
    connect(this, &KVelkaWorkAreas::currentWorkAreaChanged, this, &KVelkaWorkAreas::onCurrentWorkAreaChanged);
}

void KVelkaWorkAreas::addWorkArea(KVelkaWorkArea* area)
{
    if (!area)
        return;
    area->setMainWindow(m_mainWindow);
    area->setWorkAreas(this);
    m_workAreas.insert(area->getUid(), area);
}

void KVelkaWorkAreas::removeWorkArea(KVelkaWorkArea* area)
{
    if (!area)
        return;
    area->setWorkAreas(nullptr);
    area->setMainWindow(nullptr);
    area->setVisible(false);
    if (m_currentWorkArea == area)
        m_currentWorkArea = nullptr;
    const auto entry = m_workAreas.constFind(area->getUid());
    if (entry != m_workAreas.cend() && (!*entry || *entry == area))
        m_workAreas.erase(entry);
}

void KVelkaWorkAreas::setCurrentWorkArea(KVelkaWorkArea* area, bool force, bool notify)
{
    if (!area || (area == m_currentWorkArea && !force) || !m_workAreas.contains(area->getUid()))
        return;
    m_currentWorkArea = area;
    if (notify)
        emit currentWorkAreaChanged(area);
}

KVelkaWorkArea* KVelkaWorkAreas::getCurrentWorkArea() const
{
    return m_currentWorkArea;
}

KVelkaMainWindow* KVelkaWorkAreas::getMainWindow() const
{
    return m_mainWindow;
}

void KVelkaWorkAreas::setMainWindow(KVelkaMainWindow* window)
{
    m_mainWindow = window;
}

QList<KVelkaWorkArea*> KVelkaWorkAreas::getWorkAreaList() const
{
    QList<KVelkaWorkArea*> areas;
    areas.reserve(m_workAreas.size());
    for (const auto& area : m_workAreas) {
        if (area)
            areas.append(area);
    }
    return areas;
}

bool KVelkaWorkAreas::hasWorkArea(KVelkaWorkArea* area) const
{
    return area && m_workAreas.contains(area->getUid());
}

void KVelkaWorkAreas::updateWorkAreaVisible(KVelkaWorkArea* area, bool visible)
{
    if (area)
        area->setVisibleFlag(visible);
}

void KVelkaWorkAreas::onCurrentWorkAreaChanged(KVelkaWorkArea* area)
{
    // A snapshot: hiding and showing move tabs, and the frame's signals may add or drop areas meanwhile.
    const auto areas = m_workAreas;
    for (const auto& other : areas) {
        if (other && other != area)
            other->setVisible(false);
    }
    if (area && areas.value(area->getUid()) == area)
        area->setVisible(true);
}
