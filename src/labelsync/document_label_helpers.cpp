#include "labelsync/document_label_sync.h"

#include "labelsync/label_sync_internal.h"
#include "workarea/log.h"

#include "frame/qor_sub_page.h"

KVelkaQorSubPage* KDocumentLabelSync::findSubPageByUuid(const QString& uuid)
{
    if (uuid.isEmpty())
        return nullptr;
    return qobject_cast<KVelkaQorSubPage*>(LabelSync::findSubPage([&](KVelkaSubPage* page) {
        return qobject_cast<KVelkaQorSubPage*>(page) && isDocumentPage(page->widgetType())
               && makeFileUuid(page->widgetType(), page) == uuid;
    }));
}

KVelkaQorSubPage* KDocumentLabelSync::findSubPageByFileId(const QString& fileId)
{
    if (fileId.isEmpty())
        return nullptr;
    return qobject_cast<KVelkaQorSubPage*>(LabelSync::findSubPage([&](KVelkaSubPage* page) {
        auto* document = qobject_cast<KVelkaQorSubPage*>(page);
        const QString pageFileId = document ? document->getClouldFileInfo().value("fileId").toString() : QString();
        return !pageFileId.isEmpty() && pageFileId.compare(fileId, Qt::CaseInsensitive) == 0;
    }));
}

QJsonObject KDocumentLabelSync::parseJsonText(const QString& text, const QString& context)
{
    return LabelSync::parseJsonText(text, context, kFrameLog);
}

void KDocumentLabelSync::writeCommand(const QString& cmd, QJsonObject& out)
{
    out.insert("cmd", cmd);
}

void KDocumentLabelSync::writeIdentity(const QString& appId, const QString& userId, const QString& deviceId,
                                       QJsonObject& out)
{
    out.insert("app_id", appId);
    out.insert("user_id", userId);
    out.insert("device_id", deviceId);
}

void KDocumentLabelSync::writeLabelHead(double ftype, const QString& fid, const QString& uuid, QJsonObject& out)
{
    out.insert("ftype", ftype);
    out.insert("fid", fid);
    out.insert("uuid", uuid);
}
