#include "uikit/file_filter.h"

#include <iterator>

namespace {

struct SuffixApp
{
    const char* suffix;
    const char* appType;
};

// The suffixes that the frame opens as documents, by the application that opens them.
constexpr SuffixApp kSuffixApps[] = {
    {"qor", "qor"}, {"doc", "qor"}, {"docx", "qor"}, {"vek", "vek"},  {"xls", "vek"}, {"xlsx", "vek"},
    {"csv", "vek"}, {"dax", "dax"}, {"ppt", "dax"},  {"pptx", "dax"}, {"pdf", "pdf"}, {"ofd", "ofd"},
};

} // namespace

KFileFilter* KFileFilter::instance()
{
    static KFileFilter filter;
    return &filter;
}

QString KFileFilter::getAppTypeFromExt(const QString& suffix) const
{
    for (const auto& entry : kSuffixApps) {
        if (suffix.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.appType);
    }
    return {};
}

bool KFileFilter::isSupportExt(const QString& suffix) const
{
    return !getAppTypeFromExt(suffix).isEmpty();
}
