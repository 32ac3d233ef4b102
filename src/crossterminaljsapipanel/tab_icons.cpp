#include "crossterminaljsapipanel/tab_icons.h"

#include "frame/page.h"
#include "frame/plugin_widget.h"
#include "frame/sub_page.h"
#include "uikit/lite_style.h"

#include <QBuffer>
#include <QIcon>
#include <QSize>
#include <QUrl>
#include <QVariantMap>

namespace {

// Kinds of pages that the frame draws with an icon of their own.
constexpr int kIconPage = 2;
constexpr int kPluginPages[] = {76, 78, 79, 84};
constexpr QSize kIconSize{28, 28};

bool isPluginPage(int type)
{
    return std::find(std::begin(kPluginPages), std::end(kPluginPages), type) != std::end(kPluginPages);
}

/// What the page answers to an invokable of that name, or nothing when it has none.
template<typename T>
std::optional<T> ask(KVelkaPage* page, const char* method)
{
    T answer;
    if (!page || !QMetaObject::invokeMethod(page, method, Qt::DirectConnection, Q_RETURN_ARG(T, answer)))
        return std::nullopt;
    return answer;
}

QByteArray toPng(const QIcon& icon)
{
    const QPixmap pixmap = icon.pixmap(KLiteStyle::dpiScaledSize(kIconSize));
    QByteArray bytes;
    if (pixmap.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

QString getPageTabFileType(KVelkaPage* page)
{
    if (!page || page->type() != kIconPage)
        return {};
    return ask<QVariantMap>(page, "getPageTabFileType").value_or(QVariantMap()).value("fileType").toString();
}

QByteArray getPageTabIconData(KVelkaPage* page)
{
    if (!page || page->type() != kIconPage)
        return {};
    const QVariantMap info = ask<QVariantMap>(page, "getPageTabIconInfo").value_or(QVariantMap());
    const QSize size = info.value("icon_size").toSize();
    const QString defaultName = info.value("icon_default_name").toString();
    if (defaultName.isEmpty() || size.isNull())
        return {};
    const QIcon icon(QStringLiteral(":/icons_svg/%1x%2/%3.svg")
                         .arg(QString::number(size.width()), QString::number(size.height()), defaultName));
    return icon.isNull() ? QByteArray() : toPng(icon);
}

QString getPageCurrentUrlHost(KVelkaPage* page)
{
    if (!page || page->type() != KVelkaPluginWidget::pageBrowser)
        return {};
    const QString address = ask<QString>(page, "getCurrentUrl").value_or(QString());
    return address.isEmpty() ? QString() : QUrl(address).host(QUrl::FullyDecoded);
}

} // namespace

bool KTabIcons::hasExtraTabIcon(int pageType)
{
    return pageType == kIconPage || pageType == KVelkaPluginWidget::pageBrowser || isPluginPage(pageType);
}

QString KTabIcons::iconKey(KVelkaSubPage* subPage)
{
    if (!subPage)
        return {};
    const int type = subPage->widgetType();
    if (type == kIconPage)
        return getPageTabFileType(subPage->page());
    if (type == KVelkaPluginWidget::pageBrowser)
        return getPageCurrentUrlHost(subPage->page());
    if (isPluginPage(type))
        return KVelkaPluginWidget::convertWidgetType(type);
    return {};
}

std::optional<QByteArray> KTabIcons::iconData(KVelkaSubPage* subPage)
{
    // Browser and plug-in pages show the icon of their site, which this frame's browser tabs do not offer.
    if (!subPage || subPage->widgetType() != kIconPage)
        return std::nullopt;
    // Kept even when empty: the page has said what it has.
    return getPageTabIconData(subPage->page());
}
