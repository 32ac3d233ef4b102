#pragma once

#include "frame/multi_control_bool.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <cstddef>

#include <functional>

class KVelkaMainWindow;
class KVelkaPage;
class KVelkaTab;
class QWidget;
struct KVelkaWorkAreaRecoverItem;

/// The content of one tab: a document, the start page. A sub-page belongs to a page of a window's central area and
/// shows itself through `widget()`. Its address is its identity for other devices, so no two sub-pages of one
/// process ever share one.
class KVelkaSubPage : public QObject
{
    Q_OBJECT
public:
    /// Why a sub-page closes. The frame sets it before the close; anyone who closes a tab may set it first.
    enum ClosePageMode {
        CloseModeNone = -1,
        /// The frame closes it: its window closes or the program quits.
        CloseModeProgram = 0,
        /// Another device takes the document over.
        CloseModeRelay = 1,
        /// The user closed this tab.
        CloseModeUser = 2,
        /// The user closed several tabs at once (others, to the right, all).
        CloseModeMany = 3,
        /// The tab leaves for another window.
        CloseModeMove = 4,
        /// The page reloads its document.
        CloseModeReload = 10,
        /// Closed from the list of open tabs of the cross-terminal panel.
        CloseModePanel = 11,
    };
    Q_ENUM(ClosePageMode)

    ~KVelkaSubPage() override;

    /// The memory of a sub-page is never handed out again, not even to a later sub-page: its address is part of its
    /// identity on other devices. The few bytes of each closed tab stay reserved for the life of the process.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

    /// `KVelkaPluginWidget::WidgetType`.
    int widgetType() const;
    KVelkaPage* page() const;
    KVelkaMainWindow* mainWindow() const;
    KVelkaTab* getTab() const;
    /// What the tab shows; null until the sub-page is first shown.
    QWidget* widget() const;

    QString windowTitle() const;

    /// The work-area item this tab stands for; empty until the add-on binds one.
    QString getWorkAreaItemId() const;
    void setWorkAreaItemId(const QString& id);
    /// The work area the tab was opened for, when it was reopened from one.
    QString getRelativeWorkAreaId() const;
    void setRelativeWorkAreaId(const QString& id);

    bool isRelativeTabLocked() const;

    /// Moves the tab, with its page, to `window` at tab index `index` (-1: the end). The old window's sub-pages emit
    /// `subPageRemoved`, the new one's `subPageAdded`; the sub-page keeps its identity and item id. Moving to the
    /// window it is in only reorders. False when the window is null or closing.
    bool moveTo(KVelkaMainWindow* window, int index = -1);

    int getCloseMode() const;
    void setCloseMode(int mode);
    /// Closes without asking about unsaved changes.
    void setForceClose(bool force);
    bool isForceClose() const;
    /// Asks about unsaved changes unless forced, then closes the tab. A locked tab stays unless forced or closed for
    /// another device or the panel (`CloseModeRelay`, `CloseModePanel`). False when it stays open.
    virtual bool tryClose();

    /// Makes this the current tab of its window, even when its tab is hidden. In this order: the add-on hears of
    /// it, `beforeActivated`, the sub-page becomes current, `activated`, the window's `subPageActivated`.
    /// `reason` only goes to the log; `focus` gives the content the keyboard focus.
    virtual void activate(const QString& reason = {}, bool focus = true);
    bool isCurrent() const;

    /// Fills a record of this tab for the add-on: id (the item id), title, page type, tab index, path, suffix, size,
    /// lock and the extension values "fileId", "url" and "isDirty". False when the tab holds no document.
    virtual bool getWorkAreaRecoverItem(KVelkaWorkAreaRecoverItem& item) const;

    /// Logical visibility, one reason at a time: the sub-page is visible while no reason hides it, whether or not its
    /// tab is the current one. Hiding also hides its tab.
    void setVisible(int controlType, bool visible);
    bool isVisible() const;

    /// The document is open (shown or waiting in a background tab).
    virtual bool isOpened() const;
    /// The document was made here and never saved.
    virtual bool isNewCreate() const;
    virtual bool isDirty() const;
    /// Saves the document where it is. False when it could not be saved; the reason was shown.
    virtual bool docSave();
    QDateTime getStartTime() const;

signals:
    void beforeActivated();
    void activated();
    void windowTitleChanged(const QString& title);
    void visibleChanged(bool visible);

protected:
    KVelkaSubPage(int widgetType, KVelkaPage* page);

    void setWindowTitle(const QString& title);
    /// The tab and the window title show the sub-page's state again.
    void refreshTab();
    /// Makes what the tab shows, the first time it is needed.
    virtual QWidget* createWidget();
    /// Called once, the first time the sub-page is shown: the moment to read its document.
    virtual void firstShown();

private:
    friend class KVelkaPage;
    friend class KVelkaCentralArea;
    friend class KVelkaTab;
    friend class KVelkaCloseHandler;
    void setPage(KVelkaPage* page);
    QWidget* ensureWidget();
    void shown();
    /// Closes at once, without asking: the question was asked before.
    void closeNow();

    const int m_widgetType;
    QPointer<KVelkaPage> m_page;
    QPointer<KVelkaTab> m_tab;
    QPointer<QWidget> m_widget;
    QString m_title;
    QString m_workAreaItemId;
    QString m_relativeWorkAreaId;
    KVelkaMultiControlBool m_visible;
    /// When the sub-page was made, since the epoch: the local time is worked out only when asked for.
    qint64 m_startTime;
    int m_closeMode = CloseModeNone;
    bool m_forceClose = false;
    bool m_wasShown = false;
};

/// The sub-pages of a page, or of a whole window, in order, with the signals of their coming and going.
class KVelkaSubPages : public QObject
{
    Q_OBJECT
public:
    enum Order {
        /// The order of the tabs in the tab bar.
        TabOrder = 0,
        /// The order in which they were opened.
        OpenOrder = 1,
    };

    explicit KVelkaSubPages(QObject* parent);

    QList<QPointer<KVelkaSubPage>> subPageList(int order = TabOrder) const;
    int count() const;
    bool contains(const KVelkaSubPage* subPage) const;
    KVelkaSubPage* currentSubPage() const;

signals:
    /// The sub-page is in its window and has its tab; a background tab is already visible (logically).
    void subPageAdded(KVelkaSubPage* subPage);
    /// The sub-page is still whole; it is deleted later.
    void subPageRemoved(KVelkaSubPage* subPage);
    void subPageActivated(KVelkaSubPage* subPage);

private:
    friend class KVelkaPage;
    friend class KVelkaCentralArea;
    friend class KVelkaSubPage;
    void add(KVelkaSubPage* subPage);
    void remove(KVelkaSubPage* subPage);
    void setCurrent(KVelkaSubPage* subPage);
    void announceActivated(KVelkaSubPage* subPage);
    void setTabOrder(std::function<QList<QPointer<KVelkaSubPage>>()> order);

    QList<QPointer<KVelkaSubPage>> m_subPages;
    QSet<const KVelkaSubPage*> m_members;
    QPointer<KVelkaSubPage> m_current;
    std::function<QList<QPointer<KVelkaSubPage>>()> m_tabOrder;
};
