#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class KVelkaMainWindow;
class KVelkaPage;
class KVelkaProxySubPage;
class KVelkaSubPage;
class KVelkaSubPages;
class QStackedWidget;

/// The pages of one main window and the stack that shows the current one.
class KVelkaCentralArea : public QWidget
{
    Q_OBJECT
public:
    explicit KVelkaCentralArea(KVelkaMainWindow* window);
    ~KVelkaCentralArea() override;

    KVelkaMainWindow* mainWindow() const;

    /// In tab order.
    QList<KVelkaPage*> pages() const;
    int pageCount() const;
    KVelkaPage* pageAt(int index) const;
    /// The first page of that type, or null.
    KVelkaPage* pageByType(int type) const;
    /// All sub-pages of the window; their signals are the window's.
    KVelkaSubPages* subPages() const;

    /// A new, empty page of that type at the end of the tabs, or null when the frame cannot make one. `name` and
    /// `options` are for types that need them; document and start pages take none. A browser page
    /// (`KVelkaPluginWidget::pageBrowser`) comes with its tab, showing the web address `name`.
    KVelkaPage* addPage(int type, const QString& name = {}, const QVariantMap& options = {});
    void setCurrentPage(KVelkaPage* page);
    KVelkaPage* currentPage() const;

    /// The start page's sub-page, or null when the window has none.
    KVelkaProxySubPage* startPageProxySubPage() const;
    /// Shows the start page, adding it when the window has none.
    KVelkaPage* showStartPage();

    /// When the current sub-page is gone or hidden: another visible tab becomes current, else the start page shows.
    /// Nothing while the window closes or keeps the focus where it is.
    void ensureCurrent();
    /// The same, once the event loop turns; several calls make one.
    void ensureCurrentSoon();

private:
    friend class KVelkaPage;
    friend class KVelkaQorPage;
    friend class KVelkaSubPage;
    void insertPage(KVelkaPage* page, int index);
    void takePage(KVelkaPage* page);
    void subPageAdded(KVelkaSubPage* subPage, int index = -1);
    void subPageRemoved(KVelkaSubPage* subPage);
    void makeCurrent(KVelkaSubPage* subPage);
    void announceActivated(KVelkaSubPage* subPage);
    void dropEmptyPageSoon(KVelkaPage* page);

    QPointer<KVelkaMainWindow> m_window;
    QList<QPointer<KVelkaPage>> m_pages;
    KVelkaSubPages* m_subPages;
    QStackedWidget* m_stack;
    bool m_ensureQueued = false;
};
