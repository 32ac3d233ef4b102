#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/page.h"
#include "frame/sub_page.h"
#include "manager/work_area_manager.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"

#include <QFileInfo>

namespace {

/// Whether the tab is in the window of the item's area; an item of no area is where its tab is.
bool isInAreaWindow(KVelkaWorkArea* area, KVelkaSubPage* subPage)
{
    if (!area)
        return true;
    auto* app = KVelkaApplication::instance();
    return app && area->getMainWindow() == app->findRelativeVelkaMainWindow(subPage);
}

} // namespace

void KVelkaWorkAreaItem::onQueryDocInfoUpdated(const QMap<QString, QString>& /*info*/)
{
    auto* manager = KVelkaWorkAreaManager::instance();
    if (!manager || !m_subPage)
        return;

    const bool sameWindow = isInAreaWindow(m_workArea, m_subPage);
    // A tab in another window has no place in this area's tab order.
    if (!m_subPage->getWorkAreaRecoverItem(m_record) || !sameWindow)
        m_record.tabIndex = -1;
    if (manager->isCrashed())
        m_record.bCrash = true;

    // Entered even when absent, so that the next write records the document as not embedded.
    auto ole = m_record.extendMap.find(RecordKey::kIsOleDocument);
    if (ole == m_record.extendMap.end())
        ole = m_record.extendMap.insert(RecordKey::kIsOleDocument, QVariant(QString()));
    if (ole->toBool())
        m_ability->setSerializable(false);

    if (KVelkaPage::isDocumentPage(m_subPage->widgetType()))
        m_record.title = QFileInfo(m_record.title).fileName();

    if (m_record.bLock)
        manager->addFixedItem(m_record.id, this);
    else
        manager->removeFixedItem(m_record.id);
}
