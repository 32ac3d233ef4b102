#include "labelsync/work_area_label_sync.h"

#include "labelsync/label_sync_internal.h"

#include "manager/work_area_manager.h"
#include "workarea/work_area.h"
#include "workarea/work_area_item.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/qor_page.h"
#include "frame/sub_page.h"
#include "frame/work_area_records.h"
#include "runtime/config.h"
#include "runtime/settings.h"
#include "uikit/json_helper.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

bool isWebPage(int pageType)
{
    return pageType == KVelkaPluginWidget::pagePavoPreview || pageType == KVelkaPluginWidget::pageBrowser;
}

/// The file id that follows the server's address in a web document's address, up to its path, query or fragment.
QString webFileIdOf(const QString& address, const QString& server)
{
    if (server.isEmpty() || !address.startsWith(server))
        return {};
    const QString rest = address.mid(server.size());
    const int end = rest.indexOf(QRegularExpression("[/?#]"));
    return end < 0 ? rest : rest.left(end);
}

bool isWebDocumentOf(KVelkaSubPage* subPage, const QString& fileId)
{
    const QString pageFileId = LabelSync::callPageMethod(subPage->page(), "getPageProperty", QStringLiteral("fileId"));
    const QString decoded = QUrl::fromPercentEncoding(fileId.toUtf8());
    if (!decoded.startsWith(QLatin1String("https")))
        return !pageFileId.isEmpty() && pageFileId.compare(fileId, Qt::CaseInsensitive) == 0;
    // A whole id: an empty one would name the server itself, and "ab" must not find "abc".
    const QString server = plx::tovc::value("pavoHttpsServer", "url");
    if (!pageFileId.isEmpty() && webFileIdOf(decoded, server) == pageFileId)
        return true;
    const QString url = KWorkAreaLabelSync::getSubPageUrl(subPage);
    return !url.isEmpty() && url.compare(decoded, Qt::CaseInsensitive) == 0;
}

bool isRecordedDocumentOf(const KVelkaWorkAreaItem& item, const QString& fileId)
{
    const QString recorded = item.getRecoverItem().extendMap.value("fileId").toString();
    return !recorded.isEmpty() && recorded.compare(fileId, Qt::CaseInsensitive) == 0;
}

} // namespace

bool KWorkAreaLabelSync::isRelaying()
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    if (!application)
        return false;
    for (KVelkaMainWindow* window : application->mainWindows()) {
        const KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
        for (int index = 0; area && index < area->pageCount(); ++index) {
            const auto* page = qobject_cast<KVelkaQorPage*>(area->pageAt(index));
            if (page && page->isLabelRelaying())
                return true;
        }
    }
    return false;
}

bool KWorkAreaLabelSync::isLocalLabelSyncEnabled()
{
    plx::KPluginsSettings settings;
    settings.beginGroup("kvelkaworkarea");
    return settings.value("local_label_sync", true).toBool();
}

bool KWorkAreaLabelSync::isFileOpened(const QString& fileId, QString* workAreaId, QString* itemId)
{
    const KVelkaWorkAreaManager* manager = KVelkaWorkAreaManager::instance();
    if (!manager)
        return false;
    for (const QPointer<KVelkaWorkArea>& area : manager->getWorkAreaList()) {
        if (!area)
            continue;
        for (const QPointer<KVelkaWorkAreaItem>& item : area->getItems()) {
            KVelkaSubPage* subPage = item ? item->getSubPage() : nullptr;
            if (!subPage)
                continue;
            const bool found = isWebPage(subPage->widgetType()) && isWebDocumentOf(subPage, fileId);
            if (!found && !isRecordedDocumentOf(*item, fileId))
                continue;
            if (workAreaId)
                *workAreaId = area->getData().id;
            if (itemId)
                *itemId = item->getItemId();
            return true;
        }
    }
    return false;
}

QString KWorkAreaLabelSync::getSubPageUrl(KVelkaSubPage* subPage)
{
    KVelkaPage* page = subPage ? subPage->page() : nullptr;
    if (!page)
        return {};
    QString url = LabelSync::callPageMethod(page, "getWorkAreaRecoverUrl");
    if (!url.isEmpty() && subPage->widgetType() == KVelkaPluginWidget::pageBrowser) {
        const QJsonObject recovered = JsonHelper::convertStringToQJson(url);
        url = recovered.isEmpty() ? QString() : recovered.value("url").toString();
    }
    if (url.isEmpty())
        url = LabelSync::callPageMethod(page, "startupUrl");
    if (url.isEmpty())
        url = LabelSync::callPageMethod(page, "notifyUrl");
    return url;
}

QString KWorkAreaLabelSync::getRelayFileName(const QString& name)
{
    static const QStringList markers{tr("(Encrypted)"), tr("(BackupFile)")};
    const QFileInfo file(name);
    QString suffix = file.suffix();
    for (const QString& marker : markers) {
        if (suffix.contains(marker)) {
            suffix.remove(marker);
            return file.completeBaseName() + '.' + suffix;
        }
    }
    return name;
}
