#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaTab;

using HashImage = QHash<QString, QImage>;
using PRestoreFinishedCallBack = std::function<void()>;

/// The small pictures of the tabs that the work-area page shows, by work-area item id. A picture of a document is
/// taken when the user leaves its tab, kept in memory and written as `<id>.png` into `<home>/workarea/preview/`;
/// pictures are read back from there on demand, and files of items that no longer exist are deleted then. Only ids
/// that are plain file names come near a file. File work runs on the frame's task poster at background priority,
/// everything else on the GUI thread.
class KVelkaWorkAreaThumbnailMgr : public QObject
{
    Q_OBJECT
public:
    explicit KVelkaWorkAreaThumbnailMgr(QObject* parent = nullptr);
    /// Tasks that have not started yet do nothing, and nothing that a running one finds is delivered.
    ~KVelkaWorkAreaThumbnailMgr() override;

    /// Sets the folder; once.
    void init();
    /// Follows the window's tab changes; initialises first.
    void addMainWindow(KVelkaMainWindow* window);
    /// Asks the frame for a picture of the sub-page and keeps it under the sub-page's item id, written to its file
    /// when `save` is set.
    void updateSubPagePixmap(KVelkaSubPage* subPage, bool save);
    /// The same for the current tab of the window, without writing it.
    void updateCurrentSubPagePixmap(KVelkaMainWindow* window);
    /// Writes the kept picture of the item to its file, in the background.
    void savePixmapCache(const QString& itemId);
    /// Loads the pictures of these ids from their files, in the background, and deletes the files of ids that no
    /// item of a work area has; then `callback` runs on the GUI thread. Nothing before `init`.
    void restoreImageListAsyn(const QStringList& itemIds, const PRestoreFinishedCallBack& callback);
    /// The kept picture; null when there is none.
    QImage getImage(const QString& itemId) const;
    /// Empty before `init`.
    QString cacheDirectory() const;

    /// Only an id that is a plain file name has a file.
    static bool isThumbnailFileId(const QString& itemId);

signals:
    /// Declared for receivers such as the popup; a restore reports through its own callback instead.
    void restoreFinished();
    /// A new picture is kept.
    void updateFinished();

public slots:
    void onTabBeforeActive(KVelkaTab* tab);

private:
    void onRequestFinished(const HashImage& images, const PRestoreFinishedCallBack& callback);
    void onRestoreFinished(quint64 request, const HashImage& images);
    void keepPicture(const QString& itemId, const QImage& picture, bool save);

    HashImage m_cache;
    QSize m_thumbnailSize;
    QPointer<KVelkaSubPage> m_lastCapturedSubPage;
    QString m_cacheDirectory;
    /// Shared with the posted tasks, which may run after the manager has gone.
    std::shared_ptr<std::atomic_bool> m_ending;
    /// The callbacks of restores under way. They stay on the GUI thread; the tasks carry only the number.
    QHash<quint64, PRestoreFinishedCallBack> m_pendingRestores;
    quint64 m_lastRestore = 0;
    bool m_initialized = false;
};
