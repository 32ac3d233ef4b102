#include "frame/page.h"

#include "frame/application.h"
#include "frame/browser_sub_page.h"
#include "frame/central_area.h"
#include "frame/frame_log.h"
#include "frame/plugin_widget.h"
#include "frame/qor_sub_page.h"
#include "frame/recent_file_proxy.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/work_area_records.h"

#include <QFileInfo>

#include <algorithm>

namespace {

struct SuffixType
{
    const char* suffix;
    int type;
};

constexpr SuffixType kSuffixTypes[] = {
    {"qor", KVelkaPluginWidget::pageQor},  {"doc", KVelkaPluginWidget::pageQor}, {"docx", KVelkaPluginWidget::pageQor},
    {"vek", KVelkaPluginWidget::pageVek},  {"xls", KVelkaPluginWidget::pageVek}, {"xlsx", KVelkaPluginWidget::pageVek},
    {"csv", KVelkaPluginWidget::pageVek},  {"dax", KVelkaPluginWidget::pageDax}, {"ppt", KVelkaPluginWidget::pageDax},
    {"pptx", KVelkaPluginWidget::pageDax}, {"pdf", KVelkaPluginWidget::pagePdf}, {"ofd", KVelkaPluginWidget::pageOfd},
};

struct AppType
{
    const char* name;
    int type;
};

constexpr AppType kAppTypes[] = {
    {"qor", KVelkaPluginWidget::pageQor}, {"vek", KVelkaPluginWidget::pageVek}, {"dax", KVelkaPluginWidget::pageDax},
    {"pdf", KVelkaPluginWidget::pagePdf}, {"ofd", KVelkaPluginWidget::pageOfd},
};

constexpr int kDocumentTypes[] = {
    KVelkaPluginWidget::pageQor,    KVelkaPluginWidget::pageVek,     KVelkaPluginWidget::pageDax,
    KVelkaPluginWidget::pagePdf,    KVelkaPluginWidget::pageDiagram, KVelkaPluginWidget::pageMind,
    KVelkaPluginWidget::pageDesign, KVelkaPluginWidget::pageOfd,
};

/// The page types whose files this frame opens.
constexpr int kFileTypes[] = {
    KVelkaPluginWidget::pageQor, KVelkaPluginWidget::pageVek, KVelkaPluginWidget::pageDax,
    KVelkaPluginWidget::pagePdf, KVelkaPluginWidget::pageOfd,
};

template<typename Range>
bool holds(const Range& types, int type)
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

} // namespace

KVelkaPage::KVelkaPage(int type, KVelkaCentralArea* area)
    : QObject(area)
    , m_type(type)
    , m_area(area)
    , m_subPages(new KVelkaSubPages(this))
{
}

KVelkaPage::~KVelkaPage() = default;

bool KVelkaPage::staysWhileEmpty() const
{
    return false;
}

int KVelkaPage::type() const
{
    return m_type;
}

KVelkaCentralArea* KVelkaPage::centralArea() const
{
    return m_area;
}

KVelkaMainWindow* KVelkaPage::mainWindow() const
{
    return m_area ? m_area->mainWindow() : nullptr;
}

KVelkaSubPages* KVelkaPage::subPages() const
{
    return m_subPages;
}

KVelkaSubPage* KVelkaPage::subPage() const
{
    const auto list = m_subPages->subPageList(KVelkaSubPages::OpenOrder);
    return list.isEmpty() ? nullptr : list.constFirst().data();
}

bool KVelkaPage::isDocumentPage(int type)
{
    return holds(kDocumentTypes, type);
}

bool KVelkaPage::isFilePage(int type)
{
    return holds(kFileTypes, type);
}

int KVelkaPage::appNameToPageType(const QString& name)
{
    for (const auto& entry : kAppTypes)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.type;
    return kUnknownApp;
}

int KVelkaPage::pageTypeForSuffix(const QString& suffix)
{
    for (const auto& entry : kSuffixTypes)
        if (suffix.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return entry.type;
    return KVelkaPluginWidget::pageQor;
}

bool KVelkaPage::recoverFiles(const QVector<KVelkaWorkAreaRecoverItem>& items, int mode, int)
{
    KVelkaSubPage* first = nullptr;
    KVelkaPage* target = subPage() ? nullptr : this;
    for (const KVelkaWorkAreaRecoverItem& item : items) {
        if (item.filePath.isEmpty()) {
            frame_log::warning(frame_log::format("reopen: \"%1\" has no file to open", item.title));
            continue;
        }
        KVelkaPage* page = target;
        target = nullptr;
        if (!page && m_area)
            page = m_area->addPage(isFilePage(item.pageType) ? item.pageType : pageTypeForSuffix(item.suffix));
        if (!page)
            continue;
        KVelkaSubPage* opened = page->openDocument(item, item.filePath);
        if (!first)
            first = opened;
    }
    if (!first)
        return false;
    auto* app = KVelkaApplication::instance();
    if (mode != RecoverInBackground && (!app || app->isActivateOpenedPages()))
        first->activate(QStringLiteral("reopened"), true);
    return true;
}

void KVelkaPage::executeCommand(const QString& command)
{
    emit commandReceived(command);
}

bool KVelkaPage::openFile(const QString& path)
{
    if (subPage() || !isFilePage(m_type))
        return false;
    KVelkaWorkAreaRecoverItem item;
    item.pageType = m_type;
    openDocument(item, path);
    return true;
}

KVelkaSubPage* KVelkaPage::openDocument(const KVelkaWorkAreaRecoverItem& item, const QString& path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    auto* subPage = new KVelkaQorSubPage(m_type, absolute, item.title, this);
    if (KVelkaApplication* application = KVelkaApplication::instance(); application && !absolute.isEmpty())
        static_cast<KVelkaRecentFileProxy*>(application->recentFileProxy())->addRecentFileRecord(absolute);
    subPage->setWorkAreaItemId(item.id);
    subPage->setRelativeWorkAreaId(item.relativeWorkAreaId());
    adopt(subPage);
    if (item.bLock && subPage->getTab())
        subPage->getTab()->setLock(true);
    return subPage;
}

void KVelkaPage::adopt(KVelkaSubPage* subPage)
{
    subPage->setPage(this);
    m_subPages->add(subPage);
    if (m_area)
        m_area->subPageAdded(subPage);
}

void KVelkaPage::release(KVelkaSubPage* subPage)
{
    if (m_area)
        m_area->subPageRemoved(subPage);
    m_subPages->remove(subPage);
    if (m_subPages->count() == 0 && m_area)
        m_area->dropEmptyPageSoon(this);
}

void KVelkaPage::moveTo(KVelkaCentralArea* area, int index)
{
    if (!area || area == m_area)
        return;
    if (m_area)
        m_area->takePage(this);
    m_area = area;
    setParent(area);
    area->insertPage(this, index);
}

QString KVelkaPage::startupUrl() const
{
    const auto* browser = qobject_cast<KVelkaBrowserSubPage*>(subPage());
    return browser ? browser->url().toString() : QString();
}
