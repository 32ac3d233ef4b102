#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class KVelkaMainWindow;
class KVelkaPage;
class KVelkaSubPage;

/// One node of a close: a tree of handlers, each over one object (a main window, a page, a sub-page or any other
/// object such as a work area). Running a handler runs its whole tree in two phases:
///
/// 1. Query, depth first in tree order: a sub-page with unsaved changes asks Save / Discard / Cancel, once per run
///    however many handlers name it; any other plain object receives the event `KCommonEvent::QueryCloseEvent`
///    (33069). Cancel, or a failed save, aborts the whole close. When the handler's property "bSaveChanged" is
///    false nothing is asked, and unsaved changes are kept in a copy in the backup folder rather than lost; when the
///    copy cannot be written, the sub-page asks after all.
/// 2. End: every handler is told with `on_this_finished` (its flag is true when the close was aborted), children
///    before their parent; objects still hold their tabs at that moment. Then each plain object gets the property
///    "closeHandlerAbort" (true on an abort) and the event `KCommonEvent::DoCloseEvent` (33070), before the tabs of
///    its subtree go. On success the sub-pages, pages and the window of the tree are then closed, except the object
///    of the handler that was run when its `setSelfDoClose` is false.
///
/// A tree without children finishes at once. A main window's tree also covers every tab that no handler names, so
/// that no unsaved document closes unasked.
///
/// A handler is a Qt child of its object, so that an override finds its work area or page as `parent()`, and dies
/// with it; the tree holds its children through guarded pointers. Objects closed by a run are deleted later, never
/// while the run is on the stack. Whoever makes the handler that runs deletes it when `finished` has come.
class KVelkaCloseHandler : public QObject
{
    Q_OBJECT
public:
    /// `withPages`: the handler adds one page handler per page of the window by itself.
    KVelkaCloseHandler(KVelkaMainWindow* window, bool withPages);
    /// `withSubPages`: the handler adds one child per sub-page of the page at once; otherwise, when it runs, for the
    /// sub-pages that no other handler of the tree covers.
    KVelkaCloseHandler(KVelkaPage* page, bool withSubPages);
    explicit KVelkaCloseHandler(KVelkaSubPage* subPage);
    /// Over any object; a window, page or sub-page passed this way is handled as such, with the flag false.
    explicit KVelkaCloseHandler(QObject* object);
    ~KVelkaCloseHandler() override;

    /// Runs the tree below this handler. Returns when the close is over; `finished` tells how it went.
    virtual void run();
    /// Ends a run that was not aborted: the notices, then the closing of the objects.
    virtual void finish();
    /// Stops a run during its query; nothing is closed.
    virtual void abort();
    virtual bool isFinished() const;

    QObject* object() const;
    /// False: this handler, when it is the one that runs, leaves its own object open (a window keeps living with
    /// its tabs closed). Its children are closed all the same.
    void setSelfDoClose(bool selfDoClose);
    bool isAborted() const;

    void addChild(KVelkaCloseHandler* child);
    QList<QPointer<KVelkaCloseHandler>> children() const;

signals:
    /// The run is over; true when it was aborted.
    void finished(bool aborted);

protected:
    /// The end of this handler's run, children first. The base marks it finished and emits `finished`.
    virtual void on_this_finished(bool aborted);
    /// The query of this handler's own object. False aborts the close.
    virtual bool innerRun();

    /// The child handlers, in the order in which they are queried and closed.
    QList<QPointer<KVelkaCloseHandler>> m_children;

private:
    enum class Kind { Window, Page, SubPage, Object };
    struct Run;

    KVelkaCloseHandler(QObject* object, bool withChildren, int);
    void coverLooseSubPages(Run& run);
    void collectCovered(QSet<QObject*>& covered) const;
    bool queryTree(Run& run);
    void endRun(bool aborted);
    void notifyTree(bool aborted);
    void deliverTree(bool aborted, bool isRoot);
    void closeOwnObject(bool isRoot);
    void collectWindows(QList<QPointer<KVelkaMainWindow>>& windows) const;

    QPointer<QObject> m_object;
    Kind m_kind = Kind::Object;
    bool m_selfDoClose = true;
    bool m_withChildren = false;
    bool m_running = false;
    bool m_abortRequested = false;
    bool m_finished = false;
    bool m_aborted = false;
};
