/*
 * Opens, edits and saves one file per sub-page, with a process-wide table that finds a document by
 * its path. Text lives in the editor once the view exists and the state is Editing, and in
 * m_pendingText before that, so text(), setText() and the cursor methods check both conditions. A
 * document with a path is read by load() on first showing, which settles its state. Saving runs
 * write(), then setPath() for a new name, then saved(), which marks the document clean and tells
 * listeners. The path table has no lock and is for the GUI thread.
 */
#include "frame/qor_sub_page.h"

#include "frame/document_view.h"
#include "frame/frame_log.h"
#include "frame/main_window.h"
#include "frame/page.h"
#include "frame/tab.h"
#include "frame/tab_bar.h"
#include "frame/work_area_manager_proxy.h"
#include "frame/work_area_records.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextCursor>

#include <algorithm>
#include <optional>

namespace {

/// Larger files open as a card: the editor would not be of use for them.
constexpr qint64 kMaxEditableSize = qint64{32} * 1024 * 1024;
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

constexpr auto kFileIdProperty = "File_ID";
constexpr auto kFileIdKey = "fileId";
constexpr auto kUrlKey = "url";
constexpr auto kDirtyKey = "isDirty";

constexpr auto kSaveFileCall = "saveFile";
constexpr auto kPathToSaveKey = "pathToSave";
constexpr auto kCloseFileCall = "closeFile";
constexpr auto kResultKey = "result";
constexpr auto kPagePositionCall = "getDocumentPagePosInfo";
constexpr auto kNoSheetCell = "-1";

qint64 nextDocumentId()
{
    // The counter starts at 0 and is raised before it is returned, so the first id is 1 and 0 is
    // not handed out.
    static QAtomicInteger<qint64> last;
    return ++last;
}

/// The answer of a document call.
QMap<QString, QString> callOutcome(bool ok)
{
    return {{QLatin1String(kResultKey), ok ? QStringLiteral("ok") : QStringLiteral("error")}};
}

/// The documents by path. A path held twice (a document saved under the name of another) keeps the later one.
QHash<QString, KVelkaQorSubPage*>& documentsByPath()
{
    static QHash<QString, KVelkaQorSubPage*> documents;
    return documents;
}

void forgetPath(const QString& path, KVelkaQorSubPage* document)
{
    // Only the document that holds the entry may remove it. If B was saved under the path of A,
    // the entry is B's, and closing A must leave it in place.
    auto found = documentsByPath().find(path);
    if (found != documentsByPath().end() && *found == document)
        documentsByPath().erase(found);
}

QString untitledName()
{
    static int counter = 0;
    return QObject::tr("Untitled %1").arg(++counter);
}

/// The text of UTF-8 bytes, or nothing when they are not UTF-8 text.
std::optional<QString> decodeText(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    // The state tells what the returned text hides: malformed bytes count as invalidChars, and a
    // character cut off at the end, such as a lone 0xC3, as remainingChars. An empty file passes
    // as empty text.
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    return text;
}

} // namespace

KVelkaQorSubPage::KVelkaQorSubPage(int widgetType, const QString& path, const QString& title, KVelkaPage* page)
    : KVelkaSubPage(widgetType, page)
    , m_path(path)
    , m_id(nextDocumentId())
{
    // The document's answers travel through queued connections and spies.
    static const int registered = qRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered)
    setWindowTitle(path.isEmpty() ? (title.isEmpty() ? untitledName() : title) : QFileInfo(path).fileName());
    // With no file to read, an untitled document can be edited at once. One with a path stays
    // Waiting until load() and is entered in the table now, so that findByPath() finds it before
    // its tab was ever shown.
    if (path.isEmpty())
        m_state = State::Editing;
    else
        documentsByPath().insert(path, this);
    // The tab is in its window by the time these arrive.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_path.isEmpty())
                emit newDocumentFinished();
            else
                emit openFilesFinished();
        },
        Qt::QueuedConnection);
}

KVelkaQorSubPage::~KVelkaQorSubPage()
{
    forgetPath(m_path, this);
}

KVelkaQorSubPage* KVelkaQorSubPage::findByPath(const QString& path)
{
    return documentsByPath().value(path);
}

QString KVelkaQorSubPage::getDocPath() const
{
    return m_path;
}

QVariantMap KVelkaQorSubPage::getClouldFileInfo() const
{
    const QString fileId = page() ? page()->property(kFileIdProperty).toString() : QString();
    if (fileId.isEmpty())
        return {};
    return {{kFileIdKey, fileId}};
}

void KVelkaQorSubPage::setCloudFileId(const QString& fileId)
{
    // An unset property reads as an empty text, so clearing the id of a local file changes nothing
    // and emits nothing.
    if (!page() || page()->property(kFileIdProperty).toString() == fileId)
        return;
    page()->setProperty(kFileIdProperty, fileId);
    emit sigCloudFileStateChanged({{QLatin1String(kFileIdKey), fileId}});
}

bool KVelkaQorSubPage::isTurboDoc() const
{
    return false;
}

qint64 KVelkaQorSubPage::getID() const
{
    return m_id;
}

bool KVelkaQorSubPage::isBackupFile() const
{
    return false;
}

KBackupCenterHelper::BKFileInfo_tag KVelkaQorSubPage::getBackupFileInfo() const
{
    return {};
}

void KVelkaQorSubPage::klumodlgCall(const QString& method, const QMap<QString, QString>& args, const CallResult& done)
{
    bool ok = false;
    if (method == QLatin1String(kSaveFileCall)) {
        const QString target = args.value(QLatin1String(kPathToSaveKey));
        ok = saveAs(target);
        // saveAs says nothing of a path it never tried.
        if (!ok && target.isEmpty())
            emit afterSave(false, target);
    } else if (method == QLatin1String(kCloseFileCall)) {
        // Must come before tryClose(), so that unsaved changes do not raise a question.
        setForceClose(true);
        ok = tryClose();
    } else {
        frame_log::warning(frame_log::format("a document has no call \"%1\"", method));
    }
    if (done)
        done(callOutcome(ok));
}

bool KVelkaQorSubPage::docMethodCall(const QString& method, const QMap<QString, QString>&, bool)
{
    if (method != QLatin1String(kPagePositionCall))
        return false;
    const QMap<QString, QString> position{
        {QStringLiteral("currentPageIndex"), QStringLiteral("0")},
        {QStringLiteral("endSelectGcp"), QString::number(cursorPosition())},
        {QStringLiteral("row"), QLatin1String(kNoSheetCell)},
        {QStringLiteral("column"), QLatin1String(kNoSheetCell)},
    };
    // Queued: the asker connects to the answer after this returns.
    QMetaObject::invokeMethod(
        this, [this, position] { emit sigDocMethodCallResult(position); }, Qt::QueuedConnection);
    return true;
}

int KVelkaQorSubPage::cursorPosition() const
{
    if (KVelkaDocumentView* shown = view(); shown && m_state == State::Editing)
        return shown->editor()->textCursor().selectionEnd();
    return std::max(m_pendingCursor, 0);
}

void KVelkaQorSubPage::setCursorPosition(int position)
{
    if (KVelkaDocumentView* shown = view(); shown && m_state == State::Editing) {
        QTextCursor cursor = shown->editor()->textCursor();
        // characterCount() includes the closing paragraph mark, so "abc" counts 4 and the last
        // valid position is 3. setPosition() does not accept a position outside the text, hence
        // the clamp.
        cursor.setPosition(std::clamp(position, 0, shown->editor()->document()->characterCount() - 1));
        shown->editor()->setTextCursor(cursor);
        m_pendingCursor = -1;
        return;
    }
    m_pendingCursor = position;
}

KVelkaQorSubPage::State KVelkaQorSubPage::state() const
{
    return m_state;
}

QString KVelkaQorSubPage::errorText() const
{
    return m_errorText;
}

QString KVelkaQorSubPage::text() const
{
    if (KVelkaDocumentView* shown = view(); shown && m_state == State::Editing)
        return shown->editor()->toPlainText();
    return m_pendingText;
}

void KVelkaQorSubPage::setText(const QString& text)
{
    if (m_state == State::ReadOnly || m_state == State::Failed)
        return;
    if (KVelkaDocumentView* shown = view(); shown && m_state == State::Editing) {
        // setPlainText() leaves the document unmodified, so the flag is set by hand; its signal
        // then reaches setDirty().
        shown->editor()->setPlainText(text);
        shown->editor()->document()->setModified(true);
        return;
    }
    // Kept until the view is there; load() prefers it to the content of the file, because the
    // dirty flag is set along with it.
    m_pendingText = text;
    setDirty(true);
}

bool KVelkaQorSubPage::isOpened() const
{
    return page() != nullptr;
}

bool KVelkaQorSubPage::isNewCreate() const
{
    return m_path.isEmpty();
}

bool KVelkaQorSubPage::isDirty() const
{
    return m_dirty;
}

bool KVelkaQorSubPage::docSave()
{
    if (m_state == State::ReadOnly || m_state == State::Failed)
        return false;
    // Nothing was read or changed yet, so the file is already right. Going on would write text(),
    // which is still empty, over it.
    if (m_state == State::Waiting && !m_dirty)
        return true;
    if (m_path.isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(mainWindow(), tr("Save As"), windowTitle());
        return !path.isEmpty() && saveAs(path);
    }
    if (!write(m_path))
        return false;
    saved(m_path);
    return true;
}

bool KVelkaQorSubPage::saveAs(const QString& path)
{
    if (m_state == State::ReadOnly || m_state == State::Failed || path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Written first: when that fails, the tab keeps its old path and its unsaved state. setPath()
    // comes before saved(), so that listeners of afterSave already see the new path.
    if (!write(absolute))
        return false;
    setPath(absolute);
    saved(absolute);
    return true;
}

bool KVelkaQorSubPage::getWorkAreaRecoverItem(KVelkaWorkAreaRecoverItem& item) const
{
    const QFileInfo file(m_path);
    item.id = getWorkAreaItemId();
    item.title = windowTitle();
    item.pageType = widgetType();
    KVelkaTab* tab = getTab();
    item.tabIndex = tab && tab->tabBar() ? tab->tabBar()->indexOf(tab) : -1;
    item.filePath = m_path;
    item.suffix = file.suffix();
    item.fileSize = m_fileSize >= 0 ? QString::number(m_fileSize) : QString();
    item.bLock = isRelativeTabLocked();
    item.extendMap.insert(kFileIdKey, getClouldFileInfo().value(kFileIdKey).toString());
    // A local file has no web address.
    item.extendMap.insert(kUrlKey, QString());
    item.extendMap.insert(kDirtyKey, m_dirty);
    return true;
}

QWidget* KVelkaQorSubPage::createWidget()
{
    auto* shown = new KVelkaDocumentView;
    // Only an untitled document is filled here; one with a path waits for firstShown() to read it.
    // The signal is connected after the fill, so that putting in the text does not count as an
    // edit.
    if (m_path.isEmpty()) {
        shown->editor()->setPlainText(m_pendingText);
        shown->editor()->document()->setModified(m_dirty);
        shown->showEditor();
        connect(shown->editor()->document(), &QTextDocument::modificationChanged, this, &KVelkaQorSubPage::setDirty);
        // Queued, because widget() cannot know this view before createWidget() has returned it,
        // and setCursorPosition() would only store the value again.
        if (m_pendingCursor >= 0)
            QMetaObject::invokeMethod(
                this, [this] { setCursorPosition(m_pendingCursor); }, Qt::QueuedConnection);
    }
    return shown;
}

void KVelkaQorSubPage::firstShown()
{
    if (!m_path.isEmpty())
        load();
}

KVelkaDocumentView* KVelkaQorSubPage::view() const
{
    return static_cast<KVelkaDocumentView*>(widget());
}

void KVelkaQorSubPage::load()
{
    QFile file(m_path);
    if (!file.exists())
        return fail(tr("The file \"%1\" does not exist.").arg(m_path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("The file \"%1\" cannot be read: %2.").arg(m_path, file.errorString()));
    m_fileSize = file.size();
    const QString fileName = QFileInfo(m_path).fileName();
    // A file of exactly 33,554,432 bytes can still be edited; one byte more makes it a card. The
    // check comes before readAll(), so that a larger file is not taken into memory.
    if (m_fileSize > kMaxEditableSize) {
        m_state = State::ReadOnly;
        view()->showCard(fileName, m_path, m_fileSize, tr("This file is too large to edit here. It is never changed."));
        return;
    }
    // readAll() returns what it got before an error. Without the check below, a text cut short
    // could be edited and saved over the whole file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return fail(tr("The file \"%1\" cannot be read: %2.").arg(m_path, file.errorString()));
    // The mark is taken off the text and put back by write(): a file of the mark and "hi", five
    // bytes, is edited as "hi" and saved as five bytes again.
    m_byteOrderMark = bytes.startsWith(kByteOrderMark);
    if (m_byteOrderMark)
        bytes.remove(0, kByteOrderMark.size());
    std::optional<QString> text = decodeText(bytes);
    if (!text) {
        m_state = State::ReadOnly;
        view()->showCard(fileName, m_path, m_fileSize,
                         tr("This file is not UTF-8 text, so it is only shown here and never changed."));
        return;
    }
    // The editor gets bare line feeds and m_crLf lets write() restore the pairs: "a\r\nb" is
    // edited as "a\nb" and saved as "a\r\nb".
    m_crLf = text->contains(QLatin1String("\r\n"));
    if (m_crLf)
        text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_state = State::Editing;
    QPlainTextEdit* editor = view()->editor();
    editor->setPlainText(m_dirty ? m_pendingText : *text);
    editor->document()->setModified(m_dirty);
    view()->showEditor();
    connect(editor->document(), &QTextDocument::modificationChanged, this, &KVelkaQorSubPage::setDirty);
    if (m_pendingCursor >= 0)
        setCursorPosition(m_pendingCursor);
    emit docInfoUpdated({{QStringLiteral("path"), m_path}, {QStringLiteral("size"), QString::number(m_fileSize)}});
}

void KVelkaQorSubPage::fail(const QString& error)
{
    m_state = State::Failed;
    m_errorText = error;
    frame_log::warning(error);
    view()->showMessage(error);
}

bool KVelkaQorSubPage::write(const QString& path)
{
    QString content = text();
    if (m_crLf)
        content.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray bytes = content.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend(kByteOrderMark);

    QSaveFile file(path);
    QString error;
    // Only `flush` tells of a disk that filled up: `commit` would put the part written in place of the document.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        error = file.errorString();
    if (error.isEmpty()) {
        m_fileSize = bytes.size();
        if (KVelkaDocumentView* shown = view())
            shown->setBanner({});
        return true;
    }
    file.cancelWriting();
    const QString message = tr("Could not save \"%1\": %2").arg(path, error);
    frame_log::error(message);
    if (KVelkaDocumentView* shown = view())
        shown->setBanner(message);
    // Only failure is announced here; saved() announces success, once the path and the dirty flag
    // are up to date.
    emit afterSave(false, path);
    return false;
}

void KVelkaQorSubPage::saved(const QString& path)
{
    // A slot of afterSave may delete this document, for instance by closing its tab; after that
    // signal no member may be touched until self is checked.
    QPointer<KVelkaQorSubPage> self(this);
    if (KVelkaDocumentView* shown = view(); shown && m_state == State::Editing)
        shown->editor()->document()->setModified(false);
    m_pendingText.clear();
    // Does nothing if setModified(false) already came back here through modificationChanged;
    // needed when there is no editor.
    setDirty(false);
    emit afterSave(true, path);
    if (!self)
        return;
    if (auto* proxy = KVelkaWorkAreaManagerProxy::instance(); proxy && mainWindow())
        proxy->notifyUpdateWorkArea(mainWindow(), getWorkAreaItemId());
}

void KVelkaQorSubPage::setPath(const QString& path)
{
    if (m_path == path)
        return;
    // The old entry goes first, or findByPath() would still give this document for a file it no
    // longer stands for.
    forgetPath(m_path, this);
    m_path = path;
    documentsByPath().insert(path, this);
    setWindowTitle(QFileInfo(path).fileName());
    emit sigDocPathChanged();
}

void KVelkaQorSubPage::setDirty(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    refreshTab();
    emit dirtyChanged();
}
