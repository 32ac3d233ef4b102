#include "uikit/skin_image_scheme_handler.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

const std::map<QString, QByteArray> kImageTypes = {
    {QStringLiteral("png"), "image/png"},    {QStringLiteral("svg"), "image/svg+xml"},
    {QStringLiteral("jpg"), "image/jpeg"},   {QStringLiteral("jpeg"), "image/jpeg"},
    {QStringLiteral("gif"), "image/gif"},    {QStringLiteral("webp"), "image/webp"},
    {QStringLiteral("ico"), "image/x-icon"},
};

} // namespace

QString KSkinImageSchemeHandler::schemeName()
{
    return QStringLiteral("velkaimg");
}

bool KSkinImageSchemeHandler::resolve(const QUrl& url, QByteArray& mimeType, QByteArray& content)
{
    const QString path =
        QLatin1String(":/") + url.path(QUrl::FullyDecoded).section(u'/', 0, -1, QString::SectionSkipEmpty);
    const auto type = kImageTypes.find(QFileInfo(path).suffix().toLower());
    if (type == kImageTypes.end())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    mimeType = type->second;
    content = file.readAll();
    return true;
}
