#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"

namespace {

constexpr int kStartPageType = 0;

bool showsStartPage(const QWidget* widget)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    const KVelkaMainWindow* window =
        application ? application->findRelativeVelkaMainWindow(const_cast<QWidget*>(widget)) : nullptr;
    const KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
    const KVelkaPage* page = area ? area->currentPage() : nullptr;
    return page && page->type() == kStartPageType;
}

} // namespace

SyncFileAttachWidget::SyncFileAttachWidget()
    : KLiteButton(nullptr, KLiteButton::ContentSize)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The frame's button beneath takes the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(SoftbusCenterManager::instance(), &SoftbusCenterManager::sigActivateSyncFileTagChange, this,
            &SyncFileAttachWidget::onSyncFileTagChange);
}

SyncFileAttachWidget::~SyncFileAttachWidget() = default;

void SyncFileAttachWidget::attach(QPointer<SoftbusCenterHostAttacher> attacher, const QPointer<QObject>& host)
{
    m_attacher = std::move(attacher);
    if (host) {
        KVelkaApplication* application = KVelkaApplication::instance();
        KVelkaMainWindow* window = application ? application->findRelativeVelkaMainWindow(host) : nullptr;
        if (KVelkaTabBar* tabBar = window ? window->tabBar() : nullptr)
            connect(tabBar, &KVelkaTabBar::currentTabChanged, this, &SyncFileAttachWidget::onTabChange);
    }
    initUi();
    refresh(JustAttached);
    m_attached = true;
}

void SyncFileAttachWidget::refresh(int reason)
{
    const bool viewed = m_attacher && m_attacher->isViewed();
    LastestActivateTagInfo tag;
    const bool present = SoftbusCenterManager::instance()->getLastestActivateTagInfo(tag) && tag.tag.isPresent();
    showTag(present && !viewed ? &tag : nullptr, reason, showsStartPage(this));
}

void SyncFileAttachWidget::onSyncFileTagChange(const QString& /*tagJson*/)
{
    refresh(TagChanged);
}

void SyncFileAttachWidget::onTabChange(KVelkaTab* /*tab*/)
{
    refresh(TabChanged);
}
