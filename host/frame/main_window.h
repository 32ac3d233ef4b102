#pragma once

#include "frame/page.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>

class KVelkaCentralArea;
class KVelkaHeaderBarBase;
class KVelkaSubPage;
class KVelkaTab;
class KVelkaTabBar;
class QLabel;

/// One window of the frame: a header, a tab bar and a central area. Dynamic properties carry add-on state, such as
/// "WorkAreasPointer" and "ForceClose".
///
/// Closing asks the add-on first and runs a close-handler tree: the add-on hears `notifyOnMainWindowAboutQueryClose`,
/// gives the tree (`createMainWindowCloseHandler`), the tree runs, and on success the add-on hears
/// `notifyOnMainWindowAboutToClose`. The window stays among the application's windows until it is destroyed.
class KVelkaMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    ~KVelkaMainWindow() override;

    KVelkaCentralArea* centralArea() const;
    KVelkaTabBar* tabBar() const;
    KVelkaHeaderBarBase* headerBar() const;

    /// A close of this window is under way: from the close request until it is cancelled or done.
    bool isMainWinClosing() const;
    /// The close went through; the window's tabs are going.
    bool isClosing() const;

    /// Shows the window; `activate` gives it the focus, `raise` puts it on top, `center` centres it on its screen.
    void showToFront(bool activate, bool raise, bool center);
    /// Puts the window back to its size and place of the last run, or to the default ones. `maximize` maximises it.
    void restoreWindowRect(bool maximize);
    /// The place of a new window beside one at `topLeft` of size `size`: offset down and right, within the screen.
    static QRect getNewWindowGeometry(const QPoint& topLeft, const QSize& size, bool maximized);
    /// Gets a window made by `KVelkaApplication::createMainWindow` ready to be shown.
    void presetWindowEffects();

    /// While locked, tabs coming and going do not change the current page.
    void setLockFocusInCurrentPage(bool lock);
    bool isLockFocusInCurrentPage() const;

    /// Objects that take part in closing the window with a close handler of their own. This frame has none: its
    /// tabs and work areas close through the add-on's handlers.
    QList<QPointer<QObject>> getCloseHandlerObjectList() const;

    /// Opens files as tabs. `strategy` says where, `reference` next to which tab (null: at the end), `activate`
    /// whether the last one becomes current; `options` and `openMode` are passed on to the pages. False when none
    /// opened.
    bool notifyOpenFiles(const QStringList& files, KVelkaPage::ProxyStrategy strategy, KVelkaSubPage* reference,
                         const QVariantMap& options, bool activate, int openMode);

    /// A new, untitled document.
    void newDocument();
    /// Asks for files and opens them.
    void openWithDialog();
    /// Saves the current document; false when it was not saved.
    bool saveCurrent();

public slots:
    /// The data of the window's work area changed: the title and the status line follow it.
    void relativeWorkAreaDataChanged();

signals:
    void mainWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

protected:
    explicit KVelkaMainWindow(int headerBarMode);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class KVelkaApplication;
    friend class KVelkaCloseHandler;
    friend class KVelkaTab;
    friend class KVelkaSubPage;
    friend class KVelkaCentralArea;
    void buildMenus();
    void updateTitle();
    void updateStatus();
    void showTabMenu(KVelkaTab* tab, const QPoint& globalPos, const QString& source);
    void closeTabs(const QList<KVelkaTab*>& tabs);
    void closeCurrentTab();
    void switchTab(int step);
    void showWorkAreaPanel(const QString& source, const QVariantMap& extra);
    /// Triggers the add-on's app entry: the cloud service's transfer helper.
    void triggerAppEntry();
    bool runClose();
    /// The close tree went through: the window is closing from now on.
    void closeDecided();
    /// The close tree closes the window itself.
    void closeApproved();
    void lockFocusForClose(bool lock);
    void saveWindowRect();

    KVelkaHeaderBarBase* m_headerBar;
    KVelkaTabBar* m_tabBar;
    KVelkaCentralArea* m_centralArea;
    QLabel* m_status;
    int m_closeLocks = 0;
    bool m_mainWinClosing = false;
    bool m_closing = false;
    bool m_closeApproved = false;
    bool m_inCloseEvent = false;
    bool m_aboutToCloseSent = false;
    bool m_lockFocus = false;
};
