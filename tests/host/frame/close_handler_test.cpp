#include "frame/backup_manager.h"
#include "frame/close_handler.h"
#include "frame/common_event.h"
#include "frame/tab.h"
#include "runtime/dirs.h"

#include "host/frame/frame_test.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

/// Stands for a work area: it notes the close events it receives and how many tabs its window holds then.
class Area : public QObject
{
public:
    Area(const QString& name, KVelkaMainWindow* window, QStringList& log)
        : m_name(name)
        , m_window(window)
        , m_log(log)
    {
    }

    bool event(QEvent* event) override
    {
        if (event->type() == KCommonEvent::QueryCloseEvent)
            m_log << "query " + m_name;
        if (event->type() == KCommonEvent::DoCloseEvent)
            m_log << QStringLiteral("do-close %1 abort=%2 tabs=%3")
                         .arg(m_name)
                         .arg(property("closeHandlerAbort").toBool())
                         .arg(m_window->centralArea()->subPages()->count());
        return QObject::event(event);
    }

private:
    QString m_name;
    KVelkaMainWindow* m_window;
    QStringList& m_log;
};

/// A close handler that notes its query and its end, and refuses the close when told to.
class NotingHandler : public KVelkaCloseHandler
{
public:
    NotingHandler(QObject* object, const QString& name, QStringList& log, bool refuse = false)
        : KVelkaCloseHandler(object)
        , m_name(name)
        , m_log(log)
        , m_refuse(refuse)
    {
    }

    using KVelkaCloseHandler::addChild;

protected:
    bool innerRun() override
    {
        m_log << "ask " + m_name;
        return KVelkaCloseHandler::innerRun() && !m_refuse;
    }

    void on_this_finished(bool aborted) override
    {
        m_log << QStringLiteral("end %1 aborted=%2").arg(m_name).arg(aborted);
        KVelkaCloseHandler::on_this_finished(aborted);
    }

private:
    QString m_name;
    QStringList& m_log;
    bool m_refuse;
};

class CloseMachinery : public FrameTest
{
protected:
    /// A window with two documents, each in an area of its own, and a tree over it: window > X > x.txt, Y > y.txt.
    void build(bool refuseY)
    {
        window = newWindow();
        x = open(window, writeTemporaryFile("x.txt", "x"));
        y = open(window, writeTemporaryFile("y.txt", "y"));
        areaX = new Area("X", window, log);
        areaY = new Area("Y", window, log);
        root = new NotingHandler(window, "window", log);
        auto* handlerX = new NotingHandler(areaX, "X", log);
        handlerX->addChild(new NotingHandler(x.data(), "x.txt", log));
        auto* handlerY = new NotingHandler(areaY, "Y", log, refuseY);
        handlerY->addChild(new NotingHandler(y.data(), "y.txt", log));
        root->addChild(handlerX);
        root->addChild(handlerY);
        root->setSelfDoClose(false);
    }

    QStringList log;
    KVelkaMainWindow* window = nullptr;
    QPointer<KVelkaQorSubPage> x;
    QPointer<KVelkaQorSubPage> y;
    Area* areaX = nullptr;
    Area* areaY = nullptr;
    QPointer<NotingHandler> root;
};

TEST_F(CloseMachinery, QueriesTheWholeTreeThenEndsAndDeliversDoCloseBeforeTheTabsGo)
{
    build(/*refuseY=*/false);
    QSignalSpy finished(root.data(), &KVelkaCloseHandler::finished);

    root->run();

    // The start page is covered too: the window's tree asks about every tab. Tabs still stand at each end.
    EXPECT_THAT(log, ElementsAre("ask window", "ask X", "query X", "ask x.txt", "ask Y", "query Y", "ask y.txt",
                                 "end x.txt aborted=0", "end X aborted=0", "end y.txt aborted=0", "end Y aborted=0",
                                 "end window aborted=0", "do-close X abort=0 tabs=3", "do-close Y abort=0 tabs=2"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(root->isFinished());
    EXPECT_TRUE(waitUntil([&] { return x.isNull() && y.isNull(); }));
    EXPECT_FALSE(window->isClosing()) << "a tree that does not close its own window leaves it open";
}

TEST_F(CloseMachinery, CancelAbortsTheWholeTreeAndTellsTheAreas)
{
    build(/*refuseY=*/true);
    QSignalSpy finished(root.data(), &KVelkaCloseHandler::finished);

    root->run();

    EXPECT_THAT(log, ElementsAre("ask window", "ask X", "query X", "ask x.txt", "ask Y", "query Y",
                                 "end x.txt aborted=1", "end X aborted=1", "end y.txt aborted=1", "end Y aborted=1",
                                 "end window aborted=1", "do-close X abort=1 tabs=3", "do-close Y abort=1 tabs=3"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(root->isAborted());
    drainEvents();
    EXPECT_TRUE(x && y);
}

TEST_F(CloseMachinery, EmptyTreeFinishesAtOnce)
{
    QObject alone;
    KVelkaCloseHandler handler(&alone);
    QSignalSpy finished(&handler, &KVelkaCloseHandler::finished);

    handler.run();

    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(handler.isFinished());
}

TEST_F(CloseMachinery, AloneAnAreaHandlerDeliversDoCloseThenClosesItsTabs)
{
    window = newWindow();
    x = open(window, writeTemporaryFile("x.txt", "x"));
    y = open(window, writeTemporaryFile("y.txt", "y"));
    areaX = new Area("X", window, log);
    auto* handler = new KVelkaCloseHandler(areaX);
    handler->addChild(new KVelkaCloseHandler(x.data()));

    handler->run();

    EXPECT_THAT(log, ElementsAre("query X", "do-close X abort=0 tabs=3"));
    EXPECT_TRUE(waitUntil([&] { return x.isNull(); }));
    EXPECT_TRUE(y) << "only the area's own tabs go";
    EXPECT_FALSE(window->isClosing());
}

TEST_F(CloseMachinery, UnsavedDocumentIsAskedOnceAndCancelKeepsTheWindow)
{
    window = newWindow();
    x = open(window, writeTemporaryFile("x.txt", "saved"));
    x->setText("unsaved");
    auto* handler = new KVelkaCloseHandler(window, /*withPages=*/true);
    handler->addChild(new KVelkaCloseHandler(x.data()));
    SavePromptAnswer cancel(QMessageBox::Cancel);

    handler->run();

    EXPECT_EQ(cancel.answered(), 1);
    EXPECT_TRUE(handler->isAborted());
    EXPECT_FALSE(window->isClosing());
    EXPECT_FALSE(window->isMainWinClosing());
    drainEvents();
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->isDirty());
    EXPECT_EQ(readWholeFile(x->getDocPath()), "saved");
    delete handler;
}

TEST_F(CloseMachinery, ClosingAWindowAsksAndSaves)
{
    window = newWindow();
    QPointer<KVelkaMainWindow> guard(window);
    x = open(window, writeTemporaryFile("x.txt", "saved"));
    x->setText("unsaved");
    const QString path = x->getDocPath();

    {
        SavePromptAnswer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window->close());
        EXPECT_EQ(cancel.answered(), 1);
    }
    EXPECT_TRUE(application.mainWindows().contains(window));
    EXPECT_FALSE(window->isMainWinClosing());

    SavePromptAnswer save(QMessageBox::Save);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(save.answered(), 1);
    EXPECT_EQ(readWholeFile(path), "unsaved");
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_TRUE(application.mainWindows().isEmpty());
}

TEST_F(CloseMachinery, WithoutAQuestionUnsavedChangesAreKeptInTheBackupFolder)
{
    window = newWindow();
    x = open(window, writeTemporaryFile("x.txt", "saved"));
    x->setText("only here");
    QObject area;
    auto* handler = new KVelkaCloseHandler(&area);
    auto* tab = new KVelkaCloseHandler(x.data());
    tab->setProperty("bSaveChanged", false);
    handler->addChild(tab);
    SavePromptAnswer discard(QMessageBox::Discard);

    handler->run();
    drainEvents();

    EXPECT_EQ(discard.answered(), 0);
    EXPECT_FALSE(x);
    EXPECT_EQ(readWholeFile(temporaryPath("files/x.txt")), "saved");
    QDir unsaved(QDir(plx::dirs::dedivoHome()).filePath("backup/unsaved"));
    const QStringList copies = unsaved.entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.constFirst().endsWith("x.txt"));
    EXPECT_EQ(readWholeFile(unsaved.filePath(copies.constFirst())), "only here");
    delete handler;
}

TEST_F(CloseMachinery, ChangesThatCannotBeKeptAsideAreAskedAbout)
{
    window = newWindow();
    x = open(window, writeTemporaryFile("x.txt", "saved"));
    x->setText("only here");
    // A file where the folder of copies belongs, so that no copy can be written, whoever runs the test.
    const QString backup = QDir(plx::dirs::dedivoHome()).filePath("backup");
    QDir().mkpath(backup);
    QFile blocker(QDir(backup).filePath("unsaved"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QObject area;
    auto* handler = new KVelkaCloseHandler(&area);
    auto* tab = new KVelkaCloseHandler(x.data());
    tab->setProperty("bSaveChanged", false);
    handler->addChild(tab);
    SavePromptAnswer cancel(QMessageBox::Cancel);

    handler->run();
    drainEvents();

    EXPECT_EQ(cancel.answered(), 1);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text(), "only here");
    EXPECT_TRUE(x->isDirty());
    delete handler;
}

} // namespace
