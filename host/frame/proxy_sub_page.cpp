/*
 * Fills the start page view from the state of the work-area proxy and passes its buttons on to the
 * main window. The refresh in polish() runs when the view is created, when the proxy reports a
 * change of the recovery state, and when polishing is switched on again with a refresh still owed.
 * A devices folder arrives by command and is kept here, since it may come before the view exists.
 */
#include "frame/proxy_sub_page.h"

#include "frame/application.h"
#include "frame/collect_info.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/start_page_view.h"
#include "frame/work_area_manager_proxy.h"

#include <QFileInfo>

namespace {

constexpr int kRecoverableTypes[] = {KVelkaPluginWidget::pageQor, KVelkaPluginWidget::pageVek,
                                     KVelkaPluginWidget::pageDax, KVelkaPluginWidget::pagePdf};

/// The names of the documents that the last session would bring back, one a line.
QString recoverableDetails(KVelkaWorkAreaManagerProxy* proxy)
{
    QStringList names;
    for (int type : kRecoverableTypes)
        for (const QString& file : proxy->getAllRecoverFileList(type))
            names.append(QFileInfo(file).fileName());
    return names.join(QLatin1Char('\n'));
}

} // namespace

KVelkaProxySubPage::KVelkaProxySubPage(KVelkaPage* page)
    : KVelkaSubPage(KVelkaPluginWidget::pageStart, page)
{
    setWindowTitle(tr("Start"));
    if (page)
        connect(page, &KVelkaPage::commandReceived, this, &KVelkaProxySubPage::onCommand);
    if (auto* proxy = KVelkaWorkAreaManagerProxy::instance())
        connect(proxy, &KVelkaWorkAreaManagerProxy::manualRecoverDoneChanged, this, &KVelkaProxySubPage::polish);
}

void KVelkaProxySubPage::setEnablePolish(bool enable)
{
    m_polishEnabled = enable;
    if (enable && m_polishPending)
        polish();
}

void KVelkaProxySubPage::polish()
{
    // A refresh that cannot be shown now is remembered, not lost: a later setEnablePolish(true)
    // makes up for it, and createWidget() polishes in any case.
    if (!m_polishEnabled || !m_view) {
        m_polishPending = true;
        return;
    }
    m_polishPending = false;
    auto* proxy = KVelkaWorkAreaManagerProxy::instance();
    if (!proxy || !proxy->isLoaded()) {
        const QString reason = proxy ? proxy->loadError() : QString();
        m_view->setAddOnMessage(tr("Work areas are not available: %1").arg(reason));
        m_view->setRecoverableCount(0, {});
        return;
    }
    m_view->setAddOnMessage({});
    int activeCount = 0;
    // Once the manual recovery is done, nothing is offered any more, whatever files the proxy
    // still lists.
    const int count = proxy->isManualRecoverDone() ? 0 : proxy->getAllRecoverFileCount(&activeCount);
    m_view->setRecoverableCount(count, count > 0 ? recoverableDetails(proxy) : QString());
}

void KVelkaProxySubPage::onCommand(const QString& command)
{
    // The path comes first and may itself hold "&"; the ids and the id that follow it do not.
    static const QString showDevicesFile = QStringLiteral("showDevicesFile&");
    if (!command.startsWith(showDevicesFile))
        return;
    QStringList fields = command.mid(showDevicesFile.size()).split(QLatin1Char('&'));
    // At least a path, the ids and the id must be there. "showDevicesFile&D:/a&b&1,2&7" splits
    // into four fields; dropping the last two and joining the rest gives back "D:/a&b".
    if (fields.size() < 3)
        return;
    fields.removeLast();
    fields.removeLast();
    m_devicesFolder = fields.join(QLatin1Char('&'));
    if (m_view)
        m_view->setDevicesFolder(m_devicesFolder);
}

QWidget* KVelkaProxySubPage::createWidget()
{
    m_view = new KVelkaStartPageView;
    m_view->setDevicesFolder(m_devicesFolder);
    connect(m_view, &KVelkaStartPageView::newDocumentClicked, this, [this] {
        if (mainWindow())
            mainWindow()->newDocument();
    });
    connect(m_view, &KVelkaStartPageView::openClicked, this, [this] {
        if (mainWindow())
            mainWindow()->openWithDialog();
    });
    connect(m_view, &KVelkaStartPageView::reopenClicked, this, [this] {
        auto* proxy = KVelkaWorkAreaManagerProxy::instance();
        if (proxy && mainWindow())
            proxy->notifyMainWindowRecover(mainWindow());
        // The offer is cleared at once, without waiting for the proxy to report the recovery as
        // done.
        m_view->setRecoverableCount(0, {});
    });
    // Needs m_view, set above; without it this would only mark the refresh as pending.
    polish();
    if (auto* app = KVelkaApplication::instance())
        app->getCloudCollectInfoMgr()->sendStartPageCollectInfo(
            QStringLiteral("cloud_clientfunctions_homepage_display"),
            {{QStringLiteral("source"), QStringLiteral("frame")}});
    return m_view;
}
