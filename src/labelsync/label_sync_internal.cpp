#include "labelsync/label_sync_internal.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"
#include "runtime/settings.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QObject>

namespace LabelSync {

namespace {

constexpr auto kBroadcastPrefix = "act=broadcast&";

QString invokePageMethod(QObject* page, const char* method, const QString* argument)
{
    QString result;
    const QByteArray signature = QByteArray(method) + (argument ? "(QString)" : "()");
    if (!page || page->metaObject()->indexOfMethod(signature) < 0)
        return result;
    if (argument)
        QMetaObject::invokeMethod(page, method, Qt::DirectConnection, Q_RETURN_ARG(QString, result),
                                  Q_ARG(QString, *argument));
    else
        QMetaObject::invokeMethod(page, method, Qt::DirectConnection, Q_RETURN_ARG(QString, result));
    return result;
}

} // namespace

bool forEachBroadcastItem(const QString& text,
                          const std::function<void(const QString& key, const QString& value)>& visit)
{
    const QLatin1String prefix(kBroadcastPrefix);
    if (!text.startsWith(prefix, Qt::CaseInsensitive) || text.size() == prefix.size())
        return false;
    const QStringList items = text.mid(prefix.size()).split('&');
    for (const QString& item : items) {
        const int equals = item.indexOf('=');
        if (equals < 0 || equals == item.size() - 1)
            continue;
        visit(item.left(equals), item.mid(equals + 1));
    }
    return true;
}

QJsonObject parseJsonText(const QString& text, const QString& context, LogTag tag)
{
    if (text.isEmpty()) {
        logInfo(tag, "empty content for parsing: %1", context);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        logInfo(tag, "(errorCode:%1) %2", int(error.error), error.errorString());
        return {};
    }
    if (document.isEmpty() || document.isNull() || !document.isObject()) {
        logInfo(tag, "empty or invalid json content: %1", context);
        return {};
    }
    return document.object();
}

KVelkaSubPage* findSubPage(const std::function<bool(KVelkaSubPage*)>& match)
{
    const KVelkaApplication* application = KVelkaApplication::instance();
    if (!application)
        return nullptr;
    for (KVelkaMainWindow* window : application->mainWindows()) {
        KVelkaCentralArea* area = window ? window->centralArea() : nullptr;
        KVelkaSubPages* subPages = area ? area->subPages() : nullptr;
        if (!subPages)
            continue;
        for (const QPointer<KVelkaSubPage>& subPage : subPages->subPageList(KVelkaSubPages::TabOrder)) {
            if (subPage && match(subPage))
                return subPage;
        }
    }
    return nullptr;
}

QString callPageMethod(QObject* page, const char* method)
{
    return invokePageMethod(page, method, nullptr);
}

QString callPageMethod(QObject* page, const char* method, const QString& argument)
{
    return invokePageMethod(page, method, &argument);
}

bool isFileLabelSyncEnabled()
{
    static const bool enabled = [] {
        plx::KQORCloudSettings settings;
        settings.beginGroup("usercenter");
        settings.beginGroup("devices");
        return settings.value("softbuss_file_label", true).toBool();
    }();
    return enabled;
}

} // namespace LabelSync

QString LabelSync::textOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

bool LabelSync::sameCommand(const QString& cmd, const char* name)
{
    return cmd.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
