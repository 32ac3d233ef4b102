/*
 * Takes small pictures of tabs as the user leaves them, holds them in a hash by item id and
 * mirrors them to PNG files. A tab change leads from onTabBeforeActive through updateSubPagePixmap
 * to a frame request whose callback ends in keepPicture, which fills the hash and may post a file
 * write. A restore goes the other way: a task reads the files, and the GUI thread merges its
 * result into the hash before the caller's callback runs. Tasks work on copies and the shared
 * ending flag. Without init() nothing is written or restored.
 */
#include "workarea/thumbnail_mgr.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/resource_manager.h"
#include "frame/sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/thumbnail_mgr.h"
#include "platform/thread_priority.h"
#include "runtime/dirs.h"
#include "runtime/perf.h"
#include "uikit/lite_style.h"
#include "uikit/task_poster.h"
#include "workarea/gui_thread.h"
#include "workarea/work_area_face.h"
#include "workarea/work_area_helper.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

constexpr double kThumbnailSide = 56.0;
constexpr auto kPreviewFolder = "workarea/preview";
constexpr auto kPictureSuffix = ".png";

using Ending = std::shared_ptr<std::atomic_bool>;

QString pictureFile(const QString& directory, const QString& itemId)
{
    return QDir(directory).filePath(itemId + kPictureSuffix);
}

// Null while the application or its resource manager does not exist; callers then skip the file
// work.
KThreadTaskPoster* taskPoster()
{
    auto* application = KVelkaApplication::instance();
    KVelkaResourceManager* resources = application ? application->resourceManager() : nullptr;
    return resources ? resources->taskPoster() : nullptr;
}

using KVelkaWorkAreaHelper::currentSubPage;

// Runs as a posted task, so it reads the shared flag and its own copies, not the manager, which
// may be gone by then.
void savePicture(const Ending& ending, const QString& directory, const QString& itemId, const QImage& picture)
{
    if (*ending)
        return;
    const KVelkaThreadPriorityGuard background;
    QDir().mkpath(directory);
    picture.save(pictureFile(directory, itemId));
}

// Filled on the GUI thread before the task is posted, so that the task needs no access to the
// manager or the work areas.
struct RestoreRequest
{
    QString directory;
    QSet<QString> requested;
    QSet<QString> kept;
};

// Loads the requested pictures of ids that are kept, and deletes the files of ids that are not.
HashImage restorePictures(const RestoreRequest& request)
{
    const KVelkaThreadPriorityGuard background;
    // Starts with every file of the folder by base name; the loop below takes out the kept ones,
    // and what remains is deleted. With files a, b and c, kept {a, b} and requested {a}, a is
    // loaded, b stays on disk unread and c is removed.
    QHash<QString, QString> stale;
    const QFileInfoList files =
        QDir(request.directory).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& file : files)
        stale.insert(file.baseName(), file.absoluteFilePath());

    HashImage pictures;
    for (auto entry = stale.begin(); entry != stale.end();) {
        if (!request.kept.contains(entry.key())) {
            ++entry;
            continue;
        }
        if (request.requested.contains(entry.key()))
            pictures.insert(entry.key(), QImage(entry.value()));
        // erase() returns the next entry, so the loop advances either here or by ++entry, not
        // both.
        entry = stale.erase(entry);
    }
    for (const QString& path : std::as_const(stale))
        QFile::remove(path);
    return pictures;
}

// Drops ids that cannot be file names, so neither set of a restore request holds one.
QSet<QString> fileIds(const QStringList& ids)
{
    QSet<QString> plain;
    for (const QString& id : ids) {
        if (KVelkaWorkAreaThumbnailMgr::isThumbnailFileId(id))
            plain.insert(id);
    }
    return plain;
}

} // namespace

KVelkaWorkAreaThumbnailMgr::KVelkaWorkAreaThumbnailMgr(QObject* parent)
    : QObject(parent)
    , m_thumbnailSize(int(KLiteStyle::dpiScaled(kThumbnailSide)), int(KLiteStyle::dpiScaled(kThumbnailSide)))
    , m_ending(std::make_shared<std::atomic_bool>(false))
{
}

KVelkaWorkAreaThumbnailMgr::~KVelkaWorkAreaThumbnailMgr()
{
    *m_ending = true;
}

void KVelkaWorkAreaThumbnailMgr::init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_cacheDirectory = QDir(plx::dirs::dedivoHome()).filePath(kPreviewFolder) + '/';
}

void KVelkaWorkAreaThumbnailMgr::addMainWindow(KVelkaMainWindow* window)
{
    init();
    // The unique connection lets a window be added twice and still have each tab change handled
    // once.
    if (KVelkaTabBar* tabBar = window ? window->tabBar() : nullptr)
        connect(tabBar, &KVelkaTabBar::tabBeforeActive, this, &KVelkaWorkAreaThumbnailMgr::onTabBeforeActive,
                Qt::UniqueConnection);
}

void KVelkaWorkAreaThumbnailMgr::onTabBeforeActive(KVelkaTab* tab)
{
    auto* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = application && tab ? application->findRelativeVelkaMainWindow(tab) : nullptr;
    if (!window || window->isClosing() || !window->tabBar())
        return;
    // The signal comes before the switch, so the current tab is still the one being left and `tab`
    // is the one about to be shown.
    KVelkaTab* leaving = window->tabBar()->currentTab();
    if (!leaving || leaving == tab)
        return;
    KVelkaSubPage* subPage = leaving->subPage();
    // The same sub-page is not captured twice in a row. Going from A to B to A to B takes A, B and
    // A again, because each capture replaces the remembered sub-page.
    if (!subPage || subPage == m_lastCapturedSubPage || subPage != currentSubPage(window))
        return;
    m_lastCapturedSubPage = subPage;
    if (!subPage->getWorkAreaItemId().isEmpty() && KVelkaWorkAreaHelper::isWorkAreaSubPageType(subPage))
        updateSubPagePixmap(subPage, /*save=*/true);
}

void KVelkaWorkAreaThumbnailMgr::updateSubPagePixmap(KVelkaSubPage* subPage, bool save)
{
    static const PerfProxy::KEnvState perf("KVelkaWorkAreaThumbnailMgr::updateSubPagePixmap");
    const PerfProxy::KPerfScope scope(perf);
    auto* application = KVelkaApplication::instance();
    KVelkaThumbnailMgr* thumbnails = application ? application->getThumbnailMgr() : nullptr;
    if (!subPage || !subPage->page() || !thumbnails)
        return;
    // The picture may arrive later, so the item id and size are fixed now and the guard covers a
    // manager deleted meanwhile. A null picture is dropped, which leaves the earlier one in place.
    // Scaling by expanding fills the square without cropping: for a 56 x 56 target, a 200 x 100
    // picture becomes 112 x 56.
    thumbnails->requestThumbnail(
        subPage,
        [guard = QPointer(this), itemId = subPage->getWorkAreaItemId(), size = m_thumbnailSize,
         save](const QImage& picture) {
            if (guard && !picture.isNull())
                guard->keepPicture(itemId, picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation),
                                   save);
        },
        /*synchronous=*/false);
}

void KVelkaWorkAreaThumbnailMgr::keepPicture(const QString& itemId, const QImage& picture, bool save)
{
    // Must come before the save, which takes the picture from this hash.
    m_cache.insert(itemId, picture);
    if (save)
        savePixmapCache(itemId);
    emit updateFinished();
}

void KVelkaWorkAreaThumbnailMgr::updateCurrentSubPagePixmap(KVelkaMainWindow* window)
{
    if (window)
        updateSubPagePixmap(currentSubPage(window), /*save=*/false);
}

void KVelkaWorkAreaThumbnailMgr::savePixmapCache(const QString& itemId)
{
    KThreadTaskPoster* poster = taskPoster();
    if (!m_initialized || !poster || !isThumbnailFileId(itemId))
        return;
    // The task holds its own QImage value, so a newer picture put into the hash meanwhile does not
    // change what this task writes.
    poster->postTask([ending = m_ending, directory = m_cacheDirectory, itemId, picture = m_cache.value(itemId)](
                         const volatile bool&) { savePicture(ending, directory, itemId, picture); },
                     KThreadTaskLocation("KVelkaWorkAreaThumbnailMgr::savePixmapCache", __FILE__, __LINE__));
}

void KVelkaWorkAreaThumbnailMgr::restoreImageListAsyn(const QStringList& itemIds,
                                                      const PRestoreFinishedCallBack& callback)
{
    KThreadTaskPoster* poster = taskPoster();
    if (!m_initialized || !poster)
        return;
    const quint64 request = ++m_lastRestore;
    m_pendingRestores.insert(request, callback);
    // The kept ids come from all work areas, not just from `itemIds`: an id missing from this set
    // loses its file.
    RestoreRequest files{m_cacheDirectory, fileIds(itemIds), fileIds(KVelkaWorkAreaFace::getAllWorkAreaItemsId())};
    poster->postTask(
        [ending = m_ending, guard = QPointer(this), request, files = std::move(files)](const volatile bool& cancelled) {
            // A task that stops here posts nothing back, so the callback of its request is not
            // run.
            if (*ending || cancelled)
                return;
            postToGuiThread(guard, [guard, request, pictures = restorePictures(files)] {
                guard->onRestoreFinished(request, pictures);
            });
        },
        KThreadTaskLocation("KVelkaWorkAreaThumbnailMgr::restoreImageListAsyn", __FILE__, __LINE__));
}

void KVelkaWorkAreaThumbnailMgr::onRestoreFinished(quint64 request, const HashImage& images)
{
    // take() removes the entry, so a callback runs at most once; an unknown number gives an empty
    // function, which is skipped.
    onRequestFinished(images, m_pendingRestores.take(request));
}

void KVelkaWorkAreaThumbnailMgr::onRequestFinished(const HashImage& images, const PRestoreFinishedCallBack& callback)
{
    for (auto picture = images.cbegin(); picture != images.cend(); ++picture)
        m_cache.insert(picture.key(), picture.value());
    // Runs after the pictures are merged, so the callback can already fetch them with getImage().
    if (callback)
        callback();
}

QImage KVelkaWorkAreaThumbnailMgr::getImage(const QString& itemId) const
{
    return m_cache.value(itemId);
}

QString KVelkaWorkAreaThumbnailMgr::cacheDirectory() const
{
    return m_cacheDirectory;
}

bool KVelkaWorkAreaThumbnailMgr::isThumbnailFileId(const QString& itemId)
{
    // Ids come from stored records and from other devices; one with a separator would name another folder.
    return !itemId.isEmpty() && itemId != QLatin1String(".") && itemId != QLatin1String("..") && !itemId.contains('/')
           && !itemId.contains('\\') && !itemId.contains(QChar::Null);
}
