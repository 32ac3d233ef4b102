#include "workarea/work_area_helper.h"

#include "manager/toast.h"

#include "frame/application.h"
#include "frame/backup_manager.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/multi_control_bool.h"
#include "frame/qor_sub_page.h"
#include "frame/startup.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "uikit/draw_helper.h"
#include "uikit/lite_style.h"

namespace {

constexpr auto kSubPageControlName = "workareaSubPage";
constexpr auto kToastIcon = "reminder_surface_information_l_24";
constexpr int kToastShowUpMs = 1000;
constexpr int kToastStayMs = 2000;

} // namespace

bool KVelkaWorkAreaHelper::hasBackupRecoverItems()
{
    auto* application = KVelkaApplication::instance();
    KVelkaBackupManager* backup = application ? application->getBackupMgr() : nullptr;
    return backup && backup->recoverCount() != 0;
}

bool KVelkaWorkAreaHelper::isStartupNeedOpenFile()
{
    auto* application = KVelkaApplication::instance();
    KVelkaStartup* startup = application ? application->startupInfo() : nullptr;
    return startup && startup->isNeedOpenFile();
}

bool KVelkaWorkAreaHelper::isPrintTempDocument(KVelkaSubPage* subPage)
{
    auto* document = qobject_cast<KVelkaQorSubPage*>(subPage);
    return document && isPrintTempPath(document->getDocPath());
}

bool KVelkaWorkAreaHelper::isWorkAreaSubPageType(KVelkaSubPage* subPage)
{
    return !subPage || isWorkAreaPageType(subPage->widgetType());
}

int KVelkaWorkAreaHelper::getWorkAreaSubPageControlType()
{
    static const int controlType = KVelkaMultiControlBool::registerControlType(kSubPageControlName);
    return controlType;
}

void KVelkaWorkAreaHelper::showToast(QWidget* parent, const QString& text)
{
    if (!parent || text.isEmpty())
        return;
    auto* toast = new KToast(parent, Qt::Tool);
    toast->setDefaultText(text);
    toast->setDefaultIcon(KDrawHelper::loadIcon(kToastIcon));
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setShowUpDuration(kToastShowUpMs);
    toast->setStayDuration(kToastStayMs);
    toast->setShowOffDuration(kToastShowUpMs);
    toast->showToast(nullptr, Qt::AlignCenter);
}

int KVelkaWorkAreaHelper::scaled(double value)
{
    return int(KLiteStyle::dpiScaled(value));
}

KCloudSvrProxy* KVelkaWorkAreaHelper::cloudProxy()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->cloudSvrProxy() : nullptr;
}

KVelkaMainWindow* KVelkaWorkAreaHelper::mainWindowOf(QWidget* widget)
{
    auto* application = KVelkaApplication::instance();
    return application && widget ? application->findRelativeVelkaMainWindow(widget) : nullptr;
}

KVelkaSubPage* KVelkaWorkAreaHelper::currentSubPage(KVelkaMainWindow* window)
{
    KVelkaCentralArea* centralArea = window ? window->centralArea() : nullptr;
    return centralArea ? centralArea->subPages()->currentSubPage() : nullptr;
}

void KVelkaWorkAreaHelper::moveTabToEnd(KVelkaTabBar* tabBar, KVelkaSubPage* subPage)
{
    KVelkaTab* tab = subPage ? subPage->getTab() : nullptr;
    if (tabBar && tab && tabBar->indexOf(tab) >= 0)
        tabBar->moveTab(tabBar->indexOf(tab), tabBar->count() - 1);
}
