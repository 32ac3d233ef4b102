#include "workarea/cross_terminal_util.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"

#include <QCoreApplication>

namespace {

QString addressText(const void* object)
{
    return QString::number(reinterpret_cast<qint64>(object));
}

QString processText()
{
    return QString::number(QCoreApplication::applicationPid());
}

bool sameUuid(const QString& first, const QString& second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

} // namespace

QString KCrossTerminalUtil::mainWindowUuid(KVelkaMainWindow* window)
{
    return window ? processText() + '_' + addressText(window) : QString();
}

QString KCrossTerminalUtil::getMainWindowUuid(QObject* object)
{
    auto* application = KVelkaApplication::instance();
    if (!application)
        return {};
    KVelkaMainWindow* window = application->findRelativeVelkaMainWindow(object);
    return mainWindowUuid(window ? window : application->currentMainWindow());
}

KVelkaMainWindow* KCrossTerminalUtil::findMainWindowByUuid(const QString& uuid)
{
    auto* application = KVelkaApplication::instance();
    if (uuid.isEmpty() || !application)
        return nullptr;
    for (KVelkaMainWindow* window : application->mainWindows()) {
        if (sameUuid(mainWindowUuid(window), uuid))
            return window;
    }
    return nullptr;
}

QString KCrossTerminalUtil::subPageUuid(KVelkaSubPage* subPage)
{
    if (!subPage || !isValidWorkAreaDocItem(subPage->widgetType()))
        return {};
    return pageTypeName(subPage->widgetType()) + '_' + processText() + '_' + addressText(subPage);
}

KVelkaSubPage* KCrossTerminalUtil::findSubPageByUuid(const QString& uuid)
{
    auto* application = KVelkaApplication::instance();
    if (uuid.isEmpty() || !application)
        return nullptr;
    for (KVelkaMainWindow* window : application->mainWindows()) {
        KVelkaCentralArea* area = window->centralArea();
        KVelkaSubPages* subPages = area ? area->subPages() : nullptr;
        if (!subPages)
            continue;
        for (const QPointer<KVelkaSubPage>& subPage : subPages->subPageList(KVelkaSubPages::TabOrder)) {
            if (subPage && sameUuid(subPageUuid(subPage), uuid))
                return subPage;
        }
    }
    return nullptr;
}
