#include "frame/plugin_widget.h"
#include "frame/proxy_sub_page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_records.h"

#include "host/frame/frame_test.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

using DocumentPage = FrameTest;

ino_t inodeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QString labelText(KVelkaSubPage* subPage, const char* name)
{
    auto* label = subPage->widget() ? subPage->widget()->findChild<QLabel*>(name) : nullptr;
    return label && !label->isHidden() ? label->text() : QString();
}

TEST_F(DocumentPage, SavesTheTextAtomicallyAndKeepsItsLineEnds)
{
    const QString path = writeTemporaryFile("notes.txt", "\xEF\xBB\xBFone\r\ntwo\r\n");
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, path);
    ASSERT_EQ(document->state(), KVelkaQorSubPage::State::Editing);
    EXPECT_EQ(document->text(), "one\ntwo\n");
    const ino_t before = inodeOf(path);
    QSignalSpy saved(document, &KVelkaQorSubPage::afterSave);

    document->setText("one\ntwo\nthree\n");
    EXPECT_TRUE(document->isDirty());
    ASSERT_TRUE(document->docSave());

    EXPECT_EQ(readWholeFile(path), "\xEF\xBB\xBFone\r\ntwo\r\nthree\r\n");
    EXPECT_NE(inodeOf(path), before) << "written through a new file that replaced the old one";
    EXPECT_THAT(QDir(QFileInfo(path).path()).entryList(QDir::Files), testing::ElementsAre("notes.txt"));
    EXPECT_FALSE(document->isDirty());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.at(0).at(0).toBool());
}

TEST_F(DocumentPage, FileThatIsNotTextIsAReadOnlyCardThatIsNeverWritten)
{
    const QByteArray bytes("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12);
    const QString path = writeTemporaryFile("picture.pdf", bytes);
    const QDateTime written = QFileInfo(path).lastModified();
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, path);

    ASSERT_EQ(document->state(), KVelkaQorSubPage::State::ReadOnly);
    EXPECT_EQ(document->widgetType(), KVelkaPluginWidget::pagePdf);
    document->setText("replaced");
    EXPECT_FALSE(document->isDirty());
    EXPECT_FALSE(document->docSave());
    EXPECT_FALSE(document->saveAs(path));
    SavePromptAnswer save(QMessageBox::Save);
    window->close();
    drainEvents();

    EXPECT_EQ(save.answered(), 0);
    EXPECT_EQ(readWholeFile(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST_F(DocumentPage, MissingFileShowsWhyAndIsNeverCreated)
{
    const QString path = temporaryPath("files/gone.txt");
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, path);

    ASSERT_EQ(document->state(), KVelkaQorSubPage::State::Failed);
    const QString message = QStringLiteral("The file \"%1\" does not exist.").arg(path);
    EXPECT_EQ(document->errorText(), message);
    EXPECT_EQ(labelText(document, "documentMessage"), message);
    EXPECT_EQ(document->windowTitle(), "gone.txt");
    EXPECT_FALSE(document->docSave());
    window->close();
    drainEvents();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DocumentPage, FailedSaveSaysWhyAndKeepsTheChanges)
{
    const QString folder = temporaryPath("files/doomed");
    QDir().mkpath(folder);
    const QString path = writeTemporaryFile("doomed/a.txt", "old");
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, path);
    document->setText("new");
    ASSERT_TRUE(QDir(folder).removeRecursively());

    EXPECT_FALSE(document->docSave());

    EXPECT_TRUE(document->isDirty());
    EXPECT_EQ(document->text(), "new");
    EXPECT_THAT(labelText(document, "saveMessage").toStdString(),
                testing::StartsWith(QStringLiteral("Could not save \"%1\": ").arg(path).toStdString()));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DocumentPage, ReadsItsFileWhenFirstShown)
{
    const QString path = writeTemporaryFile("later.txt", "first version");
    KVelkaMainWindow* window = newWindow();
    open(window, writeTemporaryFile("front.txt", "front"));
    KVelkaQorSubPage* document = open(window, path, /*background=*/true);
    EXPECT_EQ(document->state(), KVelkaQorSubPage::State::Waiting);
    writeTemporaryFile("later.txt", "second version");

    document->activate();

    EXPECT_EQ(document->state(), KVelkaQorSubPage::State::Editing);
    EXPECT_EQ(document->text(), "second version");
}

TEST_F(DocumentPage, PageTypeFollowsTheSuffix)
{
    const std::pair<const char*, int> cases[] = {
        {"a.qor", KVelkaPluginWidget::pageQor},    {"a.DOCX", KVelkaPluginWidget::pageQor},
        {"a.vek", KVelkaPluginWidget::pageVek},    {"a.xlsx", KVelkaPluginWidget::pageVek},
        {"a.pptx", KVelkaPluginWidget::pageDax},   {"a.pdf", KVelkaPluginWidget::pagePdf},
        {"a.ofd", KVelkaPluginWidget::pageOfd},    {"a.txt", KVelkaPluginWidget::pageQor},
        {"Makefile", KVelkaPluginWidget::pageQor},
    };
    KVelkaMainWindow* window = newWindow();
    for (const auto& [name, type] : cases) {
        KVelkaQorSubPage* document = open(window, writeTemporaryFile(name, "x"), /*background=*/true);
        ASSERT_TRUE(document) << name;
        EXPECT_EQ(document->widgetType(), type) << name;
    }
}

TEST_F(DocumentPage, FillsTheRecordOfItsTab)
{
    const QString path = writeTemporaryFile("report.final.txt", "12345");
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, path);
    document->setWorkAreaItemId("17003");
    document->getTab()->setLock(true);
    document->setText("123456");

    KVelkaWorkAreaRecoverItem item;
    ASSERT_TRUE(document->getWorkAreaRecoverItem(item));

    EXPECT_EQ(item.id, "17003");
    EXPECT_EQ(item.title, "report.final.txt");
    EXPECT_EQ(item.pageType, KVelkaPluginWidget::pageQor);
    EXPECT_EQ(item.tabIndex, window->tabBar()->indexOf(document->getTab()));
    EXPECT_EQ(item.filePath, path);
    EXPECT_EQ(item.suffix, "txt");
    EXPECT_EQ(item.fileSize, "5");
    EXPECT_TRUE(item.bLock);
    EXPECT_TRUE(item.extendMap.value("isDirty").toBool());
    EXPECT_TRUE(item.extendMap.contains("fileId"));
    EXPECT_TRUE(item.extendMap.contains("url"));
    KVelkaWorkAreaRecoverItem none;
    EXPECT_FALSE(window->centralArea()->startPageProxySubPage()->getWorkAreaRecoverItem(none));
}

TEST_F(DocumentPage, RecoveredDocumentTakesTheRecordsIdsBeforeItIsAnnounced)
{
    const QString path = writeTemporaryFile("a.txt", "a");
    KVelkaMainWindow* window = newWindow();
    KVelkaSubPage* front = window->centralArea()->subPages()->currentSubPage();
    KVelkaWorkAreaRecoverItem item;
    item.id = "17004";
    item.pageType = KVelkaPluginWidget::pageQor;
    item.filePath = path;
    item.extendMap.insert("relativeWorkAreaId", "17005");
    QStringList announced;
    QObject::connect(window->centralArea()->subPages(), &KVelkaSubPages::subPageAdded, [&](KVelkaSubPage* subPage) {
        announced << subPage->getWorkAreaItemId() << subPage->getRelativeWorkAreaId();
    });

    KVelkaPage* page = window->centralArea()->addPage(KVelkaPluginWidget::pageQor);
    ASSERT_TRUE(page->recoverFiles({item}, KVelkaPage::RecoverInBackground, 0));

    EXPECT_THAT(announced, testing::ElementsAre("17004", "17005"));
    EXPECT_EQ(window->centralArea()->subPages()->currentSubPage(), front) << "the background mode keeps the page";
    KVelkaPage* blank = window->centralArea()->addPage(KVelkaPluginWidget::pageQor);
    KVelkaWorkAreaRecoverItem pathless = item;
    pathless.filePath.clear();
    EXPECT_FALSE(blank->recoverFiles({pathless}, KVelkaPage::RecoverActivate, 0));
    QPointer<KVelkaPage> guard(blank);
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); })) << "no blank page stays behind";
}

} // namespace

namespace {

TEST_F(DocumentPage, SaveFileWritesTheWholeTextElsewhereBeforeItReportsClean)
{
    KVelkaMainWindow* window = newWindow();
    window->newDocument();
    auto* document = qobject_cast<KVelkaQorSubPage*>(window->centralArea()->subPages()->subPageList().last().data());
    ASSERT_TRUE(document);
    document->setText("never saved\n");
    const QString target = temporaryPath("cachebackup/a.txt");
    QDir().mkpath(QFileInfo(target).path());
    QByteArray onDisk;
    QObject::connect(document, &KVelkaQorSubPage::dirtyChanged, document, [&] { onDisk = readWholeFile(target); });
    QSignalSpy saved(document, &KVelkaQorSubPage::afterSave);

    document->klumodlgCall("saveFile", {{"crtPath", ""}, {"pathToSave", target}});
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_EQ(onDisk, "never saved\n");
    EXPECT_EQ(document->getDocPath(), target);
    EXPECT_FALSE(document->isDirty());
}

TEST_F(DocumentPage, AFailedSaveFileIsSignalledAndKeepsTheChanges)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("kept.txt", "old"));
    document->setText("new");
    QSignalSpy saved(document, &KVelkaQorSubPage::afterSave);
    for (const QString& target : {temporaryPath("no/such/folder/a.txt"), QString()}) {
        document->klumodlgCall("saveFile", {{"pathToSave", target}});
        ASSERT_EQ(saved.count(), 1) << target.toStdString();
        EXPECT_FALSE(saved.takeFirst().at(0).toBool());
        EXPECT_TRUE(document->isDirty());
    }
    EXPECT_EQ(readWholeFile(document->getDocPath()), "old");
}

TEST_F(DocumentPage, ThePositionIsToldAfterTheCallAndPutBackOnArrival)
{
    KVelkaMainWindow* window = newWindow();
    KVelkaQorSubPage* document = open(window, writeTemporaryFile("pos.txt", "0123456789"));
    document->setCursorPosition(4);
    QSignalSpy answer(document, &KVelkaQorSubPage::sigDocMethodCallResult);
    EXPECT_FALSE(document->docMethodCall("noSuchCall", {}, true));
    ASSERT_TRUE(
        document->docMethodCall("getDocumentPagePosInfo", {{"windowId", QString::number(document->getID())}}, true));
    EXPECT_EQ(answer.count(), 0);
    ASSERT_TRUE(answer.wait());
    const auto position = answer.at(0).at(0).value<QMap<QString, QString>>();
    EXPECT_EQ(position.value("endSelectGcp"), "4");
    EXPECT_EQ(position.value("row"), "-1");

    KVelkaQorSubPage* later = open(window, writeTemporaryFile("later.txt", "abcdef"), /*background=*/true);
    later->setCursorPosition(99);
    later->activate();
    EXPECT_EQ(later->cursorPosition(), 6) << "clamped to the text once it is read";
    EXPECT_NE(later->getID(), document->getID());
}

} // namespace
