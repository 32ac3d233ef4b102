#include "labelsync/label_message.h"

#include "labelsync/document_label_sync.h"

#include <QJsonDocument>
#include <QJsonObject>

bool parseNoticeCmd(QString& cmd, const QJsonObject& object)
{
    const QJsonValue value = object.value(QStringLiteral("cmd"));
    if (!value.isString())
        return false;
    cmd = value.toString();
    return true;
}

QString compactJsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString labelMessageText(const QString& cmd, const QJsonObject& data)
{
    QJsonObject message;
    KDocumentLabelSync::writeCommand(cmd, message);
    message.insert(QStringLiteral("data"), data);
    return compactJsonText(message);
}
