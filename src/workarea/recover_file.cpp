#include "workarea/work_area_helper.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/collect_info.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/work_area_records.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/log.h"
#include "workarea/record_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVector>

namespace {

// A page kind of the frame that a record cannot bring back.
constexpr int kUnrecoverablePageType = 68;
// A cloud id that names no file, which the page must not be told.
constexpr auto kNoCloudFile = "-1";
constexpr auto kRoamingFlag = "1";

constexpr auto kFileIdProperty = "File_ID";
constexpr auto kFileNameProperty = "fileName";
constexpr auto kSuffixProperty = "suffix";

constexpr auto kResponseEntry = "response";
constexpr auto kTagFilesKey = "tagfiles";
constexpr auto kTagFileIdKey = "fileid";
constexpr auto kTagStatusKey = "status";
constexpr auto kTagStatusOpen = "open";

constexpr auto kOnlineMode = "online";
constexpr auto kOpenSourceKey = "openSource";
constexpr auto kRecoverSource = "recoverSource";

// The page learns who the document is before it loads it. A roaming document is found by the page through its
// cloud id alone, so the record's own "fileId" is cleared.
void describeCloudDocument(KVelkaPage* page, KVelkaWorkAreaRecoverItem& record, const QString& fileId)
{
    if (record.extendMap.value(RecordKey::kIsRoaming).toString() == kRoamingFlag)
        record.extendMap[RecordKey::kFileId] = QString();
    if (fileId != kNoCloudFile)
        page->setProperty(kFileIdProperty, fileId);
    logInfo("%1, fileId: %2, title: %3, url: %4", "KVelkaWorkAreaHelper::recoverFile", fileId, record.title,
            record.extendMap.value(RecordKey::kUrl).toString());
}

// Cloud pages of the kinds that are not the suite's own documents count where they were opened from.
void reportCloudReopening(int pageType)
{
    auto* application = KVelkaApplication::instance();
    auto* collector = application ? application->getOpenFileSourceInfoCollectMgr() : nullptr;
    if (!collector || !KCrossTerminalUtil::isOtherWorkAreaPageType(pageType))
        return;
    collector->sendDocOpenSourceInfo(KVelkaPluginWidget::convertWidgetType(pageType), kOnlineMode,
                                     {{kOpenSourceKey, kRecoverSource}});
}

} // namespace

namespace KVelkaWorkAreaHelper {

bool recoverFile(KVelkaMainWindow* window, const KVelkaWorkAreaRecoverItem& record, int mode, bool flag)
{
    auto* centralArea = window ? window->centralArea() : nullptr;
    if (!centralArea || record.pageType == kUnrecoverablePageType)
        return false;
    const QPointer<KVelkaPage> page = centralArea->addPage(record.pageType);
    if (!page)
        return false;
    if (mode != kRecoverInBackground)
        centralArea->setCurrentPage(page);

    KVelkaWorkAreaRecoverItem copy = record;
    const QString fileId = copy.fileId();
    if (!fileId.isEmpty())
        describeCloudDocument(page, copy, fileId);
    if (!copy.title.isEmpty() && !copy.suffix.isEmpty()) {
        page->setProperty(kFileNameProperty, formatText("%1.%2", copy.title, copy.suffix));
        page->setProperty(kSuffixProperty, copy.suffix);
    }
    if (!fileId.isEmpty())
        reportCloudReopening(copy.pageType);
    copy.bNoFocus = flag;
    const bool recovered = page->recoverFiles({copy}, mode, 0);
    // A document that could not be opened leaves no empty tab behind.
    if (!recovered && page)
        delete page.data();
    return recovered;
}

bool isFileOpenInTagResponse(const QString& fileId, const std::map<std::string, std::string>& reply)
{
    if (fileId.isEmpty())
        return false;
    const auto response = reply.find(kResponseEntry);
    if (response == reply.end())
        return false;
    const QJsonObject content =
        KCrossTerminalUtil::parseJsonObject(QString::fromStdString(response->second), "isFileOpenInTagResponse");
    for (const auto& entry : content.value(kTagFilesKey).toArray()) {
        const QJsonObject tagFile = entry.toObject();
        if (tagFile.value(kTagFileIdKey).toString().compare(fileId, Qt::CaseInsensitive) == 0)
            return tagFile.value(kTagStatusKey).toString().compare(kTagStatusOpen, Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace KVelkaWorkAreaHelper
