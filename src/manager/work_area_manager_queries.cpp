#include "manager/work_area_manager.h"

#include "workarea/work_area.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"
#include "workarea/work_area_item.h"
#include "workarea/work_areas.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "frame/sync_settings.h"
#include "uikit/logger.h"

namespace {

constexpr auto kSubPageAboutActiveTag = L"KVelkaWorkAreaManager::notifySubPageAboutActive";

// The start page asks again and again; once there is something to offer, the answer stays for the process.
struct RecoverFileCounts
{
    int total = 0;
    int active = 0;
};

RecoverFileCounts& recoverFileCounts()
{
    static RecoverFileCounts counts;
    return counts;
}

bool isRecoverableDocument(const KVelkaWorkAreaRecoverItem& record)
{
    return KVelkaWorkArea::isRecoverFileType(record) && (!record.filePath.isEmpty() || !record.title.isEmpty());
}

void logSubPageAboutActive(const wchar_t* message)
{
    KxLoggerLite::writeInfo(kSubPageAboutActiveTag, message);
}

} // namespace

int KVelkaWorkAreaManager::getAllRecoverFileCount(int* activeCount)
{
    if (m_lastActiveWorkAreaId.isEmpty() && isNeedRestoreLastWorkArea())
        m_lastActiveWorkAreaId = getLastActiveWorkAreaId();

    RecoverFileCounts& counts = recoverFileCounts();
    if (counts.total == 0 && !m_lastActiveWorkAreaId.isEmpty()) {
        init();
        reloadWorkAreas();
        for (const QPointer<KVelkaWorkArea>& area : getWorkAreaList()) {
            if (!area)
                continue;
            area->ensureLoaded(false, {});
            area->backupItems();
            const bool isLastActive = area->getUid() == m_lastActiveWorkAreaId;
            for (const QPointer<KVelkaWorkAreaItem>& item : area->getBackupItems()) {
                if (!item || !isRecoverableDocument(item->getRecoverItem()))
                    continue;
                ++counts.total;
                if (isLastActive)
                    ++counts.active;
            }
        }
    }
    if (activeCount)
        *activeCount = counts.active;
    return counts.total;
}

QStringList KVelkaWorkAreaManager::getAllRecoverFileList(int pageType)
{
    init();
    reloadWorkAreas();
    QStringList files;
    for (const QPointer<KVelkaWorkArea>& area : getWorkAreaList()) {
        if (!area)
            continue;
        area->ensureLoaded(false, {});
        for (const QPointer<KVelkaWorkAreaItem>& item : area->getItems()) {
            if (!item || item->getRecoverItem().pageType != pageType)
                continue;
            const KVelkaWorkAreaRecoverItem& record = item->getRecoverItem();
            if (!record.filePath.isEmpty())
                files.append(record.filePath);
            else if (!record.title.isEmpty())
                files.append(record.title);
        }
    }
    return files;
}

KVelkaWorkAreaData KVelkaWorkAreaManager::getWorkAreaData(KVelkaMainWindow* window)
{
    KVelkaWorkAreas* container = getWorkAreas(window);
    KVelkaWorkArea* area = container ? container->getCurrentWorkArea() : nullptr;
    return area ? area->getData() : KVelkaWorkAreaData();
}

bool KVelkaWorkAreaManager::isDefaultWorkAreaWindow(KVelkaMainWindow* window)
{
    const KVelkaWorkAreaData data = getWorkAreaData(window);
    return data.isDefault && data.deviceType == getDeviceType();
}

void KVelkaWorkAreaManager::notifySubPageAboutActive(KVelkaSubPage* subPage)
{
    if (!m_initialized || !subPage)
        return;
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findWorkAreaByItemId(subPage->getWorkAreaItemId());
    if (!area)
        return;

    KVelkaWorkAreas* container = nullptr;
    if (KVelkaMainWindow* window = area->getMainWindow()) {
        container = getWorkAreas(window);
    } else {
        auto* app = KVelkaApplication::instance();
        KVelkaMainWindow* related = app ? app->findRelativeVelkaMainWindow(subPage) : nullptr;
        if (!related) {
            logSubPageAboutActive(L"subPageRleativeMainWindow empty");
            return;
        }
        container = getWorkAreas(related);
        if (!container) {
            logSubPageAboutActive(L"workAreas empty");
            return;
        }
        container->addWorkArea(area);
    }
    if (!area->getAbility()->isSwitchable())
        return;
    if (!container) {
        logSubPageAboutActive(L"setCurrentWorkArea not triggered when workAreas empty");
        return;
    }
    // The tab that is being activated is already the one to show; the area must not pick another.
    area->blockActivate(true);
    container->setCurrentWorkArea(area, false, true);
    area->blockActivate(false);
}

void KVelkaWorkAreaManager::notifyUpdateWorkArea(KVelkaMainWindow* window, const QString& itemId)
{
    KVelkaWorkAreas* container = getWorkAreas(window);
    if (!container)
        return;
    for (KVelkaWorkArea* area : container->getWorkAreaList()) {
        if (!area->containsItem(itemId))
            continue;
        // Written at once: the change must not wait for the delayed write.
        area->updateItemsDocInfo();
        area->setDirty(true);
        area->serializeToSettings();
    }
}

void KVelkaWorkAreaManager::notifyReCreateWorkArea(KVelkaMainWindow* window)
{
    if (!window || !m_initialized)
        return;
    KVelkaWorkAreas* container = getWorkAreas(window);
    if (!container)
        container = createWorkAreas(window);
    if (!container)
        return;
    const QString id = getLastActiveWorkAreaId();
    KVelkaWorkArea* area = id.isEmpty() ? KVelkaWorkAreaFace::findLocalDeviceWorkArea() : getWorkArea(id);
    if (!area || area->getMainWindow())
        return;
    container->addWorkArea(area);
    container->setCurrentWorkArea(area, false, true);
}

void KVelkaWorkAreaManager::notifyNewDefaultWorkAreaWindow(bool noShowToFront)
{
    if (!m_initialized)
        return;
    KVelkaWorkArea* area = KVelkaWorkAreaFace::findLocalDeviceWorkArea();
    if (area) {
        area->ensureLoaded(false, {});
        if (area->isVisible() && area->getMainWindow()) {
            if (!noShowToFront)
                area->getMainWindow()->showToFront(true, true, false);
            return;
        }
    } else {
        area = createWorkArea(true);
    }

    bool placed = false;
    KVelkaMainWindow* window = KVelkaWorkAreaHelper::createNewMainWindow(nullptr, false, &placed);
    if (!window)
        return;
    KVelkaWorkAreas* container = getWorkAreas(window);
    if (!container)
        container = createWorkAreas(window);
    if (!area->getMainWindow()) {
        container->addWorkArea(area);
        container->setCurrentWorkArea(area, false, true);
    }
    recoverWorkArea(window, {}, false);
    if (auto* app = KVelkaApplication::instance())
        app->bringFrontMainWindow(window);
    if (!placed) {
        window->restoreWindowRect(false);
        return;
    }
    if (!noShowToFront)
        window->showToFront(true, true, false);
}
