/*
 * Keeps the items, the record and the flags of a work area, and decides which changes make it
 * dirty. Items sit in a hash by id as guarded pointers; addItem and removeItem keep it in step
 * with each item's link back to its area and with the id lists that a later write uses. An item
 * belongs to the area its getWorkArea() names, so being listed here is not enough for it to be
 * deleted. Setters such as setData compare first and call setDirty(true) only for a real change,
 * while the residual, loading, closing and recovery setters do not mark the area dirty.
 */
#include "workarea/work_area.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "frame/plugin_widget.h"
#include "manager/work_area_manager.h"
#include "workarea/blocker.h"
#include "workarea/panel_config.h"
#include "workarea/records.h"
#include "workarea/work_area_item.h"

#include <utility>

KVelkaWorkAreaAbility::KVelkaWorkAreaAbility(QObject* parent)
    : QObject(parent)
{
}

bool KVelkaWorkAreaAbility::isSwitchable() const
{
    return m_switchable;
}

KVelkaWorkArea::KVelkaWorkArea(QObject* parent)
    : QObject(parent)
    , m_activateBlocker(new KVelkaWorkareaBlocker(this))
    , m_dirtyBlocker(new KVelkaWorkareaBlocker(this))
    , m_ability(new KVelkaWorkAreaAbility(this))
{
}

KVelkaWorkArea::~KVelkaWorkArea()
{
    // An item may have been handed on to another area (a closed tab to the residual area) while this one still
    // lists it; that area keeps it. Backups belong to no area until they are taken.
    const auto items = m_items;
    // The guarded pointers read null once their item is deleted elsewhere, so such entries are
    // passed over.
    for (const auto& item : items) {
        if (item && item->getWorkArea() == this)
            delete item.data();
    }
    const auto backups = m_backupItems;
    for (const auto& item : backups) {
        // An item listed in both hashes was deleted by the loop above and reads null here, so it
        // is not deleted twice.
        if (item && (!item->getWorkArea() || item->getWorkArea() == this))
            delete item.data();
    }
}

KVelkaWorkAreaItem* KVelkaWorkArea::createItem()
{
    return new KVelkaWorkAreaItem(KVelkaWorkAreaManager::instance());
}

void KVelkaWorkArea::addItem(KVelkaWorkAreaItem* item, bool pending)
{
    if (!item)
        return;
    // An item entering an ordinary area is no longer a recently closed document; a residual area
    // keeps the marks.
    if (!m_residual)
        clearItemResidualMarks(item);

    const QString id = item->getItemId();
    m_items.insert(id, item);
    // Takes back an earlier removal of the same id. Without this, removing and re-adding an item
    // would leave its id noted for deletion in the next write.
    if (!pending)
        m_removedItemIds.removeAll(id);

    item->setWorkArea(this);
    // Unique connections let the same item be added again, say first as pending and later for
    // good, without its signals being handled twice.
    connect(item, &KVelkaWorkAreaItem::activated, this, &KVelkaWorkArea::onItemActivated, Qt::UniqueConnection);
    connect(item, &KVelkaWorkAreaItem::beforeActivate, this, &KVelkaWorkArea::onItemBeforeActivate,
            Qt::UniqueConnection);
    connect(item, &KVelkaWorkAreaItem::persistCache, this, &KVelkaWorkArea::onSyncWorkArea, Qt::UniqueConnection);

    if (pending) {
        if (!m_pendingItemIds.contains(id))
            m_pendingItemIds.append(id);
        // Leaves before the dirty check: a pending add alone does not cause a write.
        return;
    }
    if (isUsableRecoverItem(item->getRecoverItem()))
        setDirty(true);
}

bool KVelkaWorkArea::removeItem(const QString& itemId)
{
    // Read before the entry goes, since the steps below still need the item. It may be null: an
    // entry whose item is gone can still be removed and have its id noted.
    const QPointer<KVelkaWorkAreaItem> item = m_items.value(itemId);
    if (!m_items.remove(itemId))
        return false;
    // The group of a window's closed tab lives in that window's own record, which is rewritten whole.
    if (!isWindowResidual() && !itemId.isEmpty())
        m_removedItemIds.append(itemId);
    if (item) {
        // An item already handed to another area keeps that link. The item itself is not deleted
        // here; that is left to the caller.
        if (item->getWorkArea() == this)
            item->setWorkArea(nullptr);
        disconnect(item, &KVelkaWorkAreaItem::beforeActivate, this, &KVelkaWorkArea::onItemBeforeActivate);
        disconnect(item, &KVelkaWorkAreaItem::activated, this, &KVelkaWorkArea::onItemActivated);
    }
    // Removing an item listed as unstored changes nothing in the record, so it needs no write.
    if (!m_unstoredItemIds.contains(itemId))
        setDirty(true);
    return true;
}

bool KVelkaWorkArea::removeItemObject(KVelkaWorkAreaItem* item)
{
    return item && removeItem(item->getItemId());
}

KVelkaWorkAreaItem* KVelkaWorkArea::getItem(const QString& itemId) const
{
    // Null both for an unknown id and for an entry whose item has been deleted; containsItem()
    // tells the two apart.
    return m_items.value(itemId);
}

bool KVelkaWorkArea::containsItem(const QString& itemId) const
{
    return m_items.contains(itemId);
}

QList<QPointer<KVelkaWorkAreaItem>> KVelkaWorkArea::getItems() const
{
    return m_items.values();
}

int KVelkaWorkArea::getItemCount() const
{
    return m_items.size();
}

QList<QPointer<KVelkaWorkAreaItem>> KVelkaWorkArea::getBackupItems() const
{
    return m_backupItems.values();
}

void KVelkaWorkArea::takeBackupItems()
{
    // Emptying the member first lets addItem() below fill a fresh hash while the old items are
    // deleted from the local one.
    const auto items = std::exchange(m_items, {});
    for (const auto& item : items) {
        if (item && item->getWorkArea() == this)
            delete item.data();
    }
    const auto backups = std::exchange(m_backupItems, {});
    for (const auto& item : backups) {
        // Added as a normal item, so the area becomes its owner and any usable record marks the
        // area dirty.
        if (item)
            addItem(item, /*pending=*/false);
    }
}

bool KVelkaWorkArea::isRecoverFileType(const KVelkaWorkAreaRecoverItem& record)
{
    switch (record.pageType) {
    case KVelkaPluginWidget::pageQor:
    case KVelkaPluginWidget::pageVek:
    case KVelkaPluginWidget::pageDax:
    case KVelkaPluginWidget::pagePdf:
        return true;
    default:
        return false;
    }
}

QString KVelkaWorkArea::getUid() const
{
    return m_data.id;
}

const KVelkaWorkAreaData& KVelkaWorkArea::getData() const
{
    return m_data;
}

void KVelkaWorkArea::setData(const KVelkaWorkAreaData& data)
{
    if (m_data == data)
        return;
    m_data = data;
    setDirty(true);
}

QString KVelkaWorkArea::getActiveItemId() const
{
    return m_data.activeItemId;
}

void KVelkaWorkArea::setActiveItemId(const QString& itemId)
{
    if (m_data.activeItemId == itemId)
        return;
    m_data.activeItemId = itemId;
    setDirty(true);
}

void KVelkaWorkArea::setActiveItemName(const QString& name)
{
    if (m_data.activeItemName == name)
        return;
    m_data.activeItemName = name;
    setDirty(true);
}

bool KVelkaWorkArea::isNewCreate() const
{
    return m_data.isNewCreate;
}

void KVelkaWorkArea::setNewCreate(bool newCreate)
{
    if (m_data.isNewCreate == newCreate)
        return;
    m_data.isNewCreate = newCreate;
    setDirty(true);
}

bool KVelkaWorkArea::isForceSave() const
{
    return m_data.forceSave;
}

void KVelkaWorkArea::setForceSave(bool forceSave)
{
    // Unlike setNewCreate(), this does not mark the area dirty, so changing the flag does not by
    // itself lead to a write.
    m_data.forceSave = forceSave;
}

bool KVelkaWorkArea::isDefault() const
{
    return m_data.isDefault;
}

const KVelkaWorkAreaData& KVelkaWorkArea::getBackupData() const
{
    return m_backupData;
}

QString KVelkaWorkArea::getResidualUuid() const
{
    return m_residualUuid.isEmpty() ? m_data.id : m_residualUuid;
}

void KVelkaWorkArea::setResidualUuid(const QString& uuid)
{
    m_residualUuid = uuid;
}

// The window's own residual uuid for a closed window, or the one shared id for the user's list.
// The residual flag is tested first because the type defaults to UserResidual, even for an
// ordinary area.
QString KVelkaWorkArea::getResidualCfgId() const
{
    if (!m_residual)
        return {};
    switch (m_residualType) {
    case WindowResidual:
        return getResidualUuid();
    case UserResidual:
        return KCrossTerminalPanelConfig::residualAppId();
    default:
        return {};
    }
}

bool KVelkaWorkArea::isResidual() const
{
    return m_residual;
}

void KVelkaWorkArea::setResidual(bool residual)
{
    m_residual = residual;
}

bool KVelkaWorkArea::isWindowResidual() const
{
    // Looks at the type alone; isResidual() is a separate flag, and setting one does not set the
    // other.
    return m_residualType == WindowResidual;
}

int KVelkaWorkArea::getResidualType() const
{
    return m_residualType;
}

void KVelkaWorkArea::setResidualType(int type)
{
    m_residualType = type;
}

QString KVelkaWorkArea::getResidualUserId() const
{
    return m_residualUserId;
}

void KVelkaWorkArea::setResidualUserId(const QString& userId)
{
    m_residualUserId = userId;
}

bool KVelkaWorkArea::isResidualRefreshed() const
{
    return m_residualRefreshed;
}

bool KVelkaWorkArea::isLoaded() const
{
    return m_loaded;
}

void KVelkaWorkArea::setLoaded(bool loaded)
{
    m_loaded = loaded;
}

bool KVelkaWorkArea::isVisible() const
{
    return m_visible;
}

bool KVelkaWorkArea::isDoClosing() const
{
    return m_doClosing;
}

void KVelkaWorkArea::setDoClosing(bool closing)
{
    // The force-save flag is cleared for a close; a cancelled close gives back the value it had before.
    if (closing && !m_doClosing)
        m_forceSaveBeforeClose = m_data.forceSave;
    // Assigned after the test above, which needs the old value: a second call with true does not
    // overwrite the remembered flag with the one already cleared for the close.
    m_doClosing = closing;
}

bool KVelkaWorkArea::isUseBackupItems() const
{
    return m_useBackupItems;
}

void KVelkaWorkArea::setUseBackupItems(bool use)
{
    m_useBackupItems = use;
}

int KVelkaWorkArea::getRecoverMode() const
{
    return m_recoverMode;
}

void KVelkaWorkArea::setRecoverMode(int mode)
{
    // An area in RecoverDone therefore ignores a new RecoverPending until it has been set back to
    // RecoverNone; the other modes are taken at any time.
    if (mode == RecoverPending && m_recoverMode != RecoverNone)
        return;
    m_recoverMode = mode;
}

int KVelkaWorkArea::getStatus() const
{
    // The window pointer is guarded, so an area still flagged visible counts as not shown once its
    // window is destroyed.
    if (!m_visible || !m_mainWindow)
        return StatusNone;
    auto* app = KVelkaApplication::instance();
    // Without an application object there is no current window to compare with, and a shown area
    // answers StatusOther.
    return app && app->currentMainWindow() == m_mainWindow ? StatusCurrent : StatusOther;
}

KVelkaWorkAreaAbility* KVelkaWorkArea::getAbility() const
{
    return m_ability;
}
