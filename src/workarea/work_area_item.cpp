/*
 * Ties a work-area item to the sub-page showing its document and turns that sub-page's signals
 * into record refreshes and save requests. attach makes the connections; the handlers for path,
 * title, save and reading mode refresh the record first and then emit persistCache, so a directly
 * connected receiver finds the new values. The activation handlers forward a signal only after
 * checking its sender and the window's tabs. With no sub-page bound, the item answers from its
 * stored record.
 */
#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/common_event.h"
#include "frame/main_window.h"
#include "frame/qor_sub_page.h"
#include "platform/decorated_name.h"
#include "runtime/product.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"
#include "workarea/work_area.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

constexpr auto kCloudReadingModeSwitch = "QorCloudDocReadingMode";

bool isCloudReadingModeOn()
{
    return plx::product::getFuncSwitchState(kCloudReadingModeSwitch, PLXRegInfo{});
}

// Looks the window up on each call, since a tab can move between windows. Null when the
// application, window or central area is missing, which callers take as a reason not to emit.
KVelkaSubPages* windowSubPages(KVelkaSubPage* subPage)
{
    auto* app = KVelkaApplication::instance();
    auto* window = app ? app->findRelativeVelkaMainWindow(subPage) : nullptr;
    auto* central = window ? window->centralArea() : nullptr;
    return central ? central->subPages() : nullptr;
}

} // namespace

KVelkaWorkAreaItemAbility::KVelkaWorkAreaItemAbility(QObject* parent)
    : QObject(parent)
{
}

bool KVelkaWorkAreaItemAbility::isSerializable() const
{
    return m_serializable;
}

void KVelkaWorkAreaItemAbility::setSerializable(bool serializable)
{
    m_serializable = serializable;
}

// The access time starts as a copy of the creation time, which relies on m_createTime being
// declared before m_lastAccessTime. The ability is a child object and is deleted with the item.
KVelkaWorkAreaItem::KVelkaWorkAreaItem(QObject* parent)
    : QObject(parent)
    , m_ability(new KVelkaWorkAreaItemAbility(this))
    , m_createTime(QDateTime::currentMSecsSinceEpoch())
    , m_lastAccessTime(m_createTime)
{
}

KVelkaWorkAreaItem::~KVelkaWorkAreaItem() = default;

QString KVelkaWorkAreaItem::getItemId() const
{
    return m_subPage ? m_subPage->getWorkAreaItemId() : m_record.id;
}

const KVelkaWorkAreaRecoverItem& KVelkaWorkAreaItem::getRecoverItem() const
{
    return m_record;
}

void KVelkaWorkAreaItem::setRecoverItem(const KVelkaWorkAreaRecoverItem& record)
{
    m_record = record;
}

void KVelkaWorkAreaItem::attach(KVelkaSubPage* subPage)
{
    // Without this an earlier sub-page would go on changing the record, and attaching the same one
    // twice would run each handler twice. A destroyed sub-page reads as null here and has already
    // lost its connections.
    if (m_subPage)
        disconnect(m_subPage, nullptr, this, nullptr);
    m_subPage = subPage;
    if (!subPage)
        return;

    if (auto* qorSubPage = qobject_cast<KVelkaQorSubPage*>(subPage)) {
        connect(qorSubPage, &KVelkaQorSubPage::newDocumentFinished, this, &KVelkaWorkAreaItem::onOpenFinished);
        connect(qorSubPage, &KVelkaQorSubPage::openFilesFinished, this, &KVelkaWorkAreaItem::onOpenFinished);
        connect(qorSubPage, &KVelkaQorSubPage::sigDocPathChanged, this, &KVelkaWorkAreaItem::onDocPathChanged);
        connect(qorSubPage, &KVelkaQorSubPage::docInfoUpdated, this, &KVelkaWorkAreaItem::onQueryDocInfoUpdated);
        connect(qorSubPage, &KVelkaQorSubPage::afterSave, this, &KVelkaWorkAreaItem::onAfterSave);
        // The switch is read at binding and again in the handler: turning it off later silences
        // the handler, while turning it on later has no effect until the next attach.
        if (isCloudReadingModeOn())
            connect(qorSubPage, &KVelkaQorSubPage::sigCloudFileOnReadingModeChanged, this,
                    &KVelkaWorkAreaItem::onCloudFileOnReadingModeChanged);
    }
    connect(subPage, &KVelkaSubPage::beforeActivated, this, &KVelkaWorkAreaItem::onSubPageBeforeActivate);
    connect(subPage, &KVelkaSubPage::activated, this, &KVelkaWorkAreaItem::onSubPageActivated);
    // Qt clears guarded pointers before it emits destroyed, so m_subPage is already null in the
    // handler and only the record's id is left to name the document.
    connect(subPage, &QObject::destroyed, this, &KVelkaWorkAreaItem::onSubPageDestroy);
    connect(subPage, &KVelkaSubPage::windowTitleChanged, this, &KVelkaWorkAreaItem::onWindowTitleChanged);

    // Comes after the connections, so that the signals of this activation reach the item. The flag
    // is cleared first, so an attach made during activation does not activate again.
    if (m_delayActivate) {
        m_delayActivate = false;
        subPage->activate({}, true);
        logInfo("%1 : subPage title: %2, dalay active subPage", KVELKA_DECORATED_NAME, subPage->windowTitle());
    }
}

KVelkaSubPage* KVelkaWorkAreaItem::getSubPage() const
{
    return m_subPage;
}

KVelkaWorkArea* KVelkaWorkAreaItem::getWorkArea() const
{
    return m_workArea;
}

void KVelkaWorkAreaItem::setWorkArea(KVelkaWorkArea* area)
{
    m_workArea = area;
}

KVelkaWorkAreaItemAbility* KVelkaWorkAreaItem::getAbility() const
{
    return m_ability;
}

qint64 KVelkaWorkAreaItem::getCreateTime() const
{
    return m_createTime;
}

qint64 KVelkaWorkAreaItem::getLastAccessTime() const
{
    return m_lastAccessTime;
}

void KVelkaWorkAreaItem::setLastAccessTime(qint64 time)
{
    if (time > 0)
        m_lastAccessTime = time;
}

qint64 KVelkaWorkAreaItem::getLastClosedDateTime() const
{
    const auto closed = m_record.extendMap.constFind(RecordKey::kLastClosedDateTime);
    // A stored "1700000000000" gives that number. Only a missing key falls back to the access
    // time; a value that is not a number gives 0.
    return closed == m_record.extendMap.cend() ? m_lastAccessTime : closed->toLongLong();
}

bool KVelkaWorkAreaItem::getSaveStatus() const
{
    return m_saveStatus;
}

void KVelkaWorkAreaItem::setSaveStatus(bool save)
{
    m_saveStatus = save;
}

bool KVelkaWorkAreaItem::isResidualSaved() const
{
    return m_residualSaved;
}

void KVelkaWorkAreaItem::setResidualSaved(bool saved)
{
    m_residualSaved = saved;
}

void KVelkaWorkAreaItem::setDelayActivate(bool delay)
{
    m_delayActivate = delay;
}

void KVelkaWorkAreaItem::postDelayUpdateEvent()
{
    // The event queue owns the event and drops it if the item is destroyed before delivery.
    QCoreApplication::postEvent(this, new KCommonEvent(KCommonEvent::DelayUpdateEvent));
}

bool KVelkaWorkAreaItem::event(QEvent* event)
{
    // The id is read at delivery, so it is that of whatever sub-page is bound by then.
    if (static_cast<int>(event->type()) == KCommonEvent::DelayUpdateEvent)
        emit delayUpdateCacheFinished(getItemId());
    return QObject::event(event);
}

void KVelkaWorkAreaItem::onSubPageActivated()
{
    // sender() is null on a direct call, so this slot acts only when the bound sub-page itself
    // signals.
    if (!m_subPage || sender() != m_subPage)
        return;
    auto* subPages = windowSubPages(m_subPage);
    if (subPages && subPages->currentSubPage() == m_subPage)
        emit activated(this);
}

void KVelkaWorkAreaItem::onSubPageBeforeActivate()
{
    if (!m_subPage || sender() != m_subPage)
        return;
    auto* subPages = windowSubPages(m_subPage);
    // The tab need not be the current one yet, so belonging to the window is enough here, unlike
    // in onSubPageActivated.
    if (subPages && subPages->contains(m_subPage))
        emit beforeActivate(this);
}

void KVelkaWorkAreaItem::onOpenFinished()
{
    emit delayUpdateCacheFinished(getItemId());
}

void KVelkaWorkAreaItem::onAfterSave(bool success, const QString& /*path*/)
{
    // A failed save still refreshes the record but asks for no write.
    onQueryDocInfoUpdated();
    if (success)
        emit persistCache();
}

void KVelkaWorkAreaItem::onWindowTitleChanged(const QString& /*title*/)
{
    onDocPathChanged();
}

void KVelkaWorkAreaItem::onDocPathChanged()
{
    onQueryDocInfoUpdated();
    emit persistCache();
}

void KVelkaWorkAreaItem::onCloudFileOnReadingModeChanged(bool /*readingMode*/)
{
    if (!isCloudReadingModeOn())
        return;
    onQueryDocInfoUpdated();
    emit persistCache();
}
