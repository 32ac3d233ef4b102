#include "frame/close_handler.h"

#include "frame/application.h"
#include "frame/backup_manager.h"
#include "frame/central_area.h"
#include "frame/common_event.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/qor_sub_page.h"
#include "frame/save_prompt.h"
#include "frame/sub_page.h"

#include <QCoreApplication>

namespace {

constexpr auto kSaveChangedProperty = "bSaveChanged";
constexpr auto kAbortProperty = "closeHandlerAbort";

/// The sub-pages asked about in the run that is going on, so that none is asked twice.
QSet<KVelkaSubPage*>* g_asked = nullptr;

/// False when the changes could not be kept, as on a full disk.
bool keepUnsavedChanges(KVelkaSubPage* subPage)
{
    auto* document = qobject_cast<KVelkaQorSubPage*>(subPage);
    auto* app = KVelkaApplication::instance();
    if (!document || !document->isDirty() || !app)
        return true;
    return !app->getBackupMgr()->keepUnsavedCopy(document->windowTitle(), document->text()).isEmpty();
}

} // namespace

struct KVelkaCloseHandler::Run
{
    QSet<KVelkaSubPage*> asked;
    QSet<KVelkaSubPage*>* outer = g_asked;

    Run() { g_asked = &asked; }
    ~Run() { g_asked = outer; }
};

KVelkaCloseHandler::KVelkaCloseHandler(KVelkaMainWindow* window, bool withPages)
    : KVelkaCloseHandler(window, withPages, 0)
{
}

KVelkaCloseHandler::KVelkaCloseHandler(KVelkaPage* page, bool withSubPages)
    : KVelkaCloseHandler(page, withSubPages, 0)
{
}

KVelkaCloseHandler::KVelkaCloseHandler(KVelkaSubPage* subPage)
    : KVelkaCloseHandler(subPage, false, 0)
{
}

KVelkaCloseHandler::KVelkaCloseHandler(QObject* object)
    : KVelkaCloseHandler(object, false, 0)
{
}

KVelkaCloseHandler::KVelkaCloseHandler(QObject* object, bool withChildren, int)
    : QObject(object)
    , m_object(object)
    , m_withChildren(withChildren)
{
    if (auto* window = qobject_cast<KVelkaMainWindow*>(object)) {
        m_kind = Kind::Window;
        if (withChildren)
            for (KVelkaPage* page : window->centralArea()->pages())
                addChild(new KVelkaCloseHandler(page, true));
    } else if (auto* page = qobject_cast<KVelkaPage*>(object)) {
        m_kind = Kind::Page;
        if (withChildren)
            for (const auto& subPage : page->subPages()->subPageList(KVelkaSubPages::OpenOrder))
                addChild(new KVelkaCloseHandler(subPage.data()));
    } else if (qobject_cast<KVelkaSubPage*>(object)) {
        m_kind = Kind::SubPage;
    }
}

KVelkaCloseHandler::~KVelkaCloseHandler() = default;

void KVelkaCloseHandler::run()
{
    if (m_running)
        return;
    QPointer<KVelkaCloseHandler> self(this);
    m_running = true;
    m_abortRequested = false;
    m_finished = false;
    m_aborted = false;
    Run run;
    coverLooseSubPages(run);
    const bool confirmed = queryTree(run) && !m_abortRequested;
    if (!self)
        return;
    if (confirmed)
        finish();
    else
        endRun(true);
}

void KVelkaCloseHandler::finish()
{
    endRun(false);
}

void KVelkaCloseHandler::abort()
{
    if (m_running)
        m_abortRequested = true;
    else
        endRun(true);
}

bool KVelkaCloseHandler::isFinished() const
{
    return m_finished;
}

QObject* KVelkaCloseHandler::object() const
{
    return m_object;
}

void KVelkaCloseHandler::setSelfDoClose(bool selfDoClose)
{
    m_selfDoClose = selfDoClose;
}

bool KVelkaCloseHandler::isAborted() const
{
    return m_aborted;
}

void KVelkaCloseHandler::addChild(KVelkaCloseHandler* child)
{
    if (child && child != this && !m_children.contains(child))
        m_children.append(child);
}

QList<QPointer<KVelkaCloseHandler>> KVelkaCloseHandler::children() const
{
    return m_children;
}

void KVelkaCloseHandler::on_this_finished(bool aborted)
{
    m_finished = true;
    m_aborted = aborted;
    emit finished(aborted);
}

bool KVelkaCloseHandler::innerRun()
{
    if (!m_object)
        return true;
    if (m_kind == Kind::Object) {
        KCommonEvent query(KCommonEvent::QueryCloseEvent);
        QCoreApplication::sendEvent(m_object, &query);
        return true;
    }
    if (m_kind != Kind::SubPage)
        return true;
    auto* subPage = static_cast<KVelkaSubPage*>(m_object.data());
    if (g_asked) {
        if (g_asked->contains(subPage))
            return true;
        g_asked->insert(subPage);
    }
    if (subPage->isForceClose())
        return true;
    const QVariant saveChanged = property(kSaveChangedProperty);
    // Changes that cannot be kept aside are asked about, as without the property.
    if (saveChanged.isValid() && !saveChanged.toBool() && keepUnsavedChanges(subPage))
        return true;
    return confirmCloseWithChanges(subPage);
}

void KVelkaCloseHandler::coverLooseSubPages(Run&)
{
    QSet<QObject*> covered;
    collectCovered(covered);
    auto cover = [&covered](KVelkaCloseHandler* owner, const QList<QPointer<KVelkaSubPage>>& subPages) {
        for (const auto& subPage : subPages)
            if (subPage && !covered.contains(subPage)) {
                covered.insert(subPage);
                owner->addChild(new KVelkaCloseHandler(subPage.data()));
            }
    };
    std::function<void(KVelkaCloseHandler*)> coverPages = [&](KVelkaCloseHandler* handler) {
        if (handler->m_kind == Kind::Page && !handler->m_withChildren && handler->m_object)
            cover(
                handler,
                static_cast<KVelkaPage*>(handler->m_object.data())->subPages()->subPageList(KVelkaSubPages::OpenOrder));
        for (const auto& child : std::as_const(handler->m_children))
            if (child)
                coverPages(child);
    };
    coverPages(this);
    // Whatever no handler names is still asked about before its window closes.
    if (m_kind == Kind::Window && m_object)
        cover(this, static_cast<KVelkaMainWindow*>(m_object.data())
                        ->centralArea()
                        ->subPages()
                        ->subPageList(KVelkaSubPages::OpenOrder));
}

void KVelkaCloseHandler::collectCovered(QSet<QObject*>& covered) const
{
    if (m_kind == Kind::SubPage && m_object)
        covered.insert(m_object);
    for (const auto& child : m_children)
        if (child)
            child->collectCovered(covered);
}

bool KVelkaCloseHandler::queryTree(Run& run)
{
    QPointer<KVelkaCloseHandler> self(this);
    if (!innerRun() || !self)
        return false;
    for (const auto& child : QList<QPointer<KVelkaCloseHandler>>(m_children)) {
        if (!self || m_abortRequested)
            return false;
        if (child && !child->queryTree(run))
            return false;
        if (child && child->m_abortRequested)
            return false;
    }
    return self;
}

void KVelkaCloseHandler::endRun(bool aborted)
{
    QPointer<KVelkaCloseHandler> self(this);
    auto* window = m_kind == Kind::Window ? static_cast<KVelkaMainWindow*>(m_object.data()) : nullptr;
    if (!aborted && window && m_selfDoClose)
        window->closeDecided();

    notifyTree(aborted);
    if (!self)
        return;

    // Tabs going one after another would each make a neighbour current and read its file.
    QList<QPointer<KVelkaMainWindow>> windows;
    collectWindows(windows);
    for (const auto& each : windows)
        if (each)
            each->lockFocusForClose(true);
    deliverTree(aborted, true);
    for (const auto& each : windows)
        if (each)
            each->lockFocusForClose(false);
    if (self)
        m_running = false;
}

void KVelkaCloseHandler::notifyTree(bool aborted)
{
    QPointer<KVelkaCloseHandler> self(this);
    for (const auto& child : QList<QPointer<KVelkaCloseHandler>>(m_children))
        if (child)
            child->notifyTree(aborted);
    if (self)
        on_this_finished(aborted);
}

void KVelkaCloseHandler::deliverTree(bool aborted, bool isRoot)
{
    QPointer<KVelkaCloseHandler> self(this);
    if (m_kind == Kind::Object && m_object) {
        m_object->setProperty(kAbortProperty, aborted);
        KCommonEvent doClose(KCommonEvent::DoCloseEvent);
        QCoreApplication::sendEvent(m_object, &doClose);
    }
    for (const auto& child : QList<QPointer<KVelkaCloseHandler>>(m_children))
        if (self && child)
            child->deliverTree(aborted, false);
    if (self && !aborted)
        closeOwnObject(isRoot);
}

void KVelkaCloseHandler::closeOwnObject(bool isRoot)
{
    if (!m_object || (isRoot && !m_selfDoClose))
        return;
    auto closeSubPage = [](KVelkaSubPage* subPage) {
        if (subPage->getCloseMode() == KVelkaSubPage::CloseModeNone)
            subPage->setCloseMode(KVelkaSubPage::CloseModeProgram);
        subPage->closeNow();
    };
    switch (m_kind) {
    case Kind::SubPage:
        closeSubPage(static_cast<KVelkaSubPage*>(m_object.data()));
        break;
    case Kind::Page:
        for (const auto& subPage :
             static_cast<KVelkaPage*>(m_object.data())->subPages()->subPageList(KVelkaSubPages::OpenOrder))
            if (subPage)
                closeSubPage(subPage);
        break;
    case Kind::Window:
        static_cast<KVelkaMainWindow*>(m_object.data())->closeApproved();
        break;
    case Kind::Object:
        break;
    }
}

void KVelkaCloseHandler::collectWindows(QList<QPointer<KVelkaMainWindow>>& windows) const
{
    KVelkaMainWindow* window = nullptr;
    if (auto* app = KVelkaApplication::instance(); app && m_object)
        window = app->findRelativeVelkaMainWindow(m_object);
    if (window && !windows.contains(window))
        windows.append(window);
    for (const auto& child : m_children)
        if (child)
            child->collectWindows(windows);
}
