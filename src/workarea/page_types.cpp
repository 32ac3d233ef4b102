#include "workarea/cross_terminal_util.h"

#include "frame/plugin_widget.h"

#include <array>
#include <cstdint>

namespace {

using W = KVelkaPluginWidget;

constexpr std::uint64_t maskOf(std::initializer_list<int> types)
{
    std::uint64_t mask = 0;
    for (const int type : types)
        mask |= std::uint64_t{1} << type;
    return mask;
}

constexpr std::uint64_t kDocumentTypes =
    maskOf({W::pageQor, W::pageVek, W::pageDax, W::pageBrowser, W::pagePdf, W::pageOfd, W::pagePavoPreview});
constexpr std::uint64_t kOtherTypes =
    maskOf({W::pageHome, W::pageBrowser, W::pageDiagram, W::pageMind, W::pagePavoPreview});

// Negative types read as huge unsigned numbers and so fall outside the 64 bits like any type above 48.
bool inMask(std::uint64_t mask, int pageType)
{
    const auto bit = static_cast<unsigned int>(pageType);
    return bit < 64 && (mask >> bit) & 1;
}

struct AppType
{
    const char* appType;
    int pageType;
    const char* suffix;
};

// In the order in which app types are matched.
constexpr std::array kAppTypes{
    AppType{"writer", W::pageQor, "qor"}, AppType{"vek", W::pageVek, "vek"}, AppType{"ppt", W::pageDax, "pptx"},
    AppType{"pdf", W::pagePdf, "pdf"},    AppType{"ofd", W::pageOfd, "ofd"}, AppType{"web", W::pageBrowser, "url"},
};

} // namespace

QString KCrossTerminalUtil::pageTypeName(int pageType)
{
    switch (pageType) {
    case W::pageQor:
        return QStringLiteral("writer");
    case W::pageVek:
        return QStringLiteral("vek");
    case W::pageDax:
        return QStringLiteral("ppt");
    case W::pageBrowser:
    case W::pagePavoPreview:
        return QStringLiteral("web");
    case W::pagePdf:
        return QStringLiteral("pdf");
    case W::pageOfd:
        return QStringLiteral("ofd");
    default:
        return QStringLiteral("unknown");
    }
}

void KCrossTerminalUtil::appTypeToWidgetType(const QString& appType, QString& widgetType, QString& suffix)
{
    for (const AppType& known : kAppTypes) {
        if (appType.compare(QLatin1String(known.appType), Qt::CaseInsensitive) == 0) {
            widgetType = KVelkaPluginWidget::convertWidgetType(known.pageType);
            suffix = QString::fromLatin1(known.suffix);
            return;
        }
    }
    widgetType = QStringLiteral("invalidWidgetType");
    suffix = QStringLiteral("invalidSuffix");
}

bool KCrossTerminalUtil::isValidWorkAreaDocItem(int pageType)
{
    return inMask(kDocumentTypes, pageType);
}

bool KCrossTerminalUtil::isOtherWorkAreaPageType(int pageType)
{
    return inMask(kOtherTypes, pageType);
}

bool KCrossTerminalUtil::isRecordedPageType(int pageType)
{
    return isValidWorkAreaDocItem(pageType) || isOtherWorkAreaPageType(pageType);
}
