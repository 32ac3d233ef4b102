#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class KVelkaCentralArea;
class KVelkaMainWindow;
class KVelkaSubPage;
class KVelkaSubPages;
struct KVelkaWorkAreaRecoverItem;

/// One page of a window's central area, of one widget type, holding the sub-page of its tab. Dynamic properties such
/// as "File_ID", "fileName", "suffix" and "isBlockAutoCloseMainWindow" carry what others tell the frame about it.
class KVelkaPage : public QObject
{
    Q_OBJECT
public:
    /// Where `KVelkaMainWindow::notifyOpenFiles` opens files.
    enum ProxyStrategy {
        /// In the window it was asked of, activating the new tab.
        ProxyDefault = 0,
        /// In that window, leaving its current tab current.
        ProxyBackground = 1,
        /// In a new window.
        ProxyNewWindow = 2,
    };
    Q_ENUM(ProxyStrategy)

    /// How `recoverFiles` shows what it opens.
    enum RecoverMode {
        RecoverActivate = 0,
        /// Keeps the window's current page.
        RecoverInBackground = 1,
    };

    /// The page type that `appNameToPageType` gives for a name it does not know.
    static constexpr int kUnknownApp = 86;

    KVelkaPage(int type, KVelkaCentralArea* area);
    ~KVelkaPage() override;

    int type() const;
    KVelkaCentralArea* centralArea() const;
    KVelkaMainWindow* mainWindow() const;
    KVelkaSubPages* subPages() const;
    /// The page's sub-page, null for an empty page.
    KVelkaSubPage* subPage() const;

    /// Types whose pages hold documents of the suite; false for web pages, previews and unknown types.
    static bool isDocumentPage(int type);
    /// The page type of an application name ("qor", "vek", "dax", "pdf", "ofd"); `kUnknownApp` for any other.
    static int appNameToPageType(const QString& name);
    /// The page type that opens a file of this suffix: the document types by suffix, otherwise the text type.
    static int pageTypeForSuffix(const QString& suffix);
    /// Types whose pages this frame opens files in.
    static bool isFilePage(int type);

    /// Opens the document of each record in this page; the first one fills the page, any further one gets a page of
    /// its own beside it. The new sub-page takes the record's id as its item id and its relative work-area id before
    /// this returns. False when nothing could be opened.
    virtual bool recoverFiles(const QVector<KVelkaWorkAreaRecoverItem>& items, int mode, int flags);
    /// Opens one file in this empty page, or a new untitled document for an empty path.
    bool openFile(const QString& path);

    /// Hands a command text to the page's sub-page, which acts on the commands it knows: the start page shows a
    /// folder of another device for "showDevicesFile&<path>&<ids>&<id>".
    void executeCommand(const QString& command);
    /// The address a browser tab shows; empty for every other page. Asked by name.
    Q_INVOKABLE QString startupUrl() const;

signals:
    void commandReceived(const QString& command);

private:
    friend class KVelkaCentralArea;
    friend class KVelkaSubPage;
    /// An empty page of a kind that waits for its document is not dropped.
    virtual bool staysWhileEmpty() const;
    /// Makes `subPage` this page's and shows it in the window, at tab index `index` (-1: after the page's place).
    void adopt(KVelkaSubPage* subPage);
    void release(KVelkaSubPage* subPage);
    void moveTo(KVelkaCentralArea* area, int index);
    KVelkaSubPage* openDocument(const KVelkaWorkAreaRecoverItem& item, const QString& path);

    const int m_type;
    QPointer<KVelkaCentralArea> m_area;
    KVelkaSubPages* m_subPages;
};
