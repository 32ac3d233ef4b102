#pragma once

#include "frame/backup_center_helper.h"
#include "frame/sub_page.h"

#include <QMap>
#include <QVariantMap>

#include <functional>

class KVelkaDocumentView;

/// The sub-page of every file document. UTF-8 text is edited and saved atomically; any other file is shown as a
/// read-only card and never written. The file is read when the tab is first shown, so a background tab costs
/// nothing until then; a missing or unreadable file shows a message in the tab and is not created.
class KVelkaQorSubPage : public KVelkaSubPage
{
    Q_OBJECT
public:
    /// What the tab shows.
    enum class State {
        /// Not shown yet: the file has not been read.
        Waiting,
        Editing,
        /// Not UTF-8 text; never rewritten.
        ReadOnly,
        /// The file could not be read; `errorText` says why.
        Failed,
    };

    /// A document for `path`, read later; an empty path makes a new, untitled document named `title` (or
    /// "Untitled <n>").
    KVelkaQorSubPage(int widgetType, const QString& path, const QString& title, KVelkaPage* page);
    ~KVelkaQorSubPage() override;

    /// The open document of that absolute path, or null.
    static KVelkaQorSubPage* findByPath(const QString& path);

    QString getDocPath() const;
    /// The cloud identity of the document: "fileId" when it came from the cloud; empty for a local file.
    QVariantMap getClouldFileInfo() const;
    /// Makes the document the cloud's file `fileId` (empty: a local file again) and says so with
    /// `sigCloudFileStateChanged`.
    void setCloudFileId(const QString& fileId);
    /// A turbo document is shown by a process of its own; this frame shows every document itself.
    bool isTurboDoc() const;
    /// The id of the document's window, unique in the process and never 0.
    qint64 getID() const;
    /// Whether the tab shows a backup copy in place of its document. This frame opens a backup copy as a document
    /// of its own, so never.
    bool isBackupFile() const;
    /// The document that a backup copy stands for; empty texts, since `isBackupFile` is never true.
    KBackupCenterHelper::BKFileInfo_tag getBackupFileInfo() const;

    using CallResult = std::function<void(const QMap<QString, QString>& result)>;
    /// A call into the document by name. "saveFile" {"crtPath", "pathToSave"} saves it under "pathToSave", which the
    /// tab then stands for: `afterSave` tells how it went, and the file is complete before the page reports clean.
    /// "closeFile" {"pathToClose"} closes it without asking. `done`, when given, gets {"result": "ok" or "error"}.
    void klumodlgCall(const QString& method, const QMap<QString, QString>& args, const CallResult& done = {});
    /// A question to the document, answered with `sigDocMethodCallResult` once the event loop turns:
    /// "getDocumentPagePosInfo" gives "currentPageIndex" (0), "endSelectGcp" (where the selection ends, in
    /// characters), "row" and "column" (-1: no sheet). False, and no answer, for any other method. `async` is
    /// accepted for the callers' sake: every answer comes later.
    bool docMethodCall(const QString& method, const QMap<QString, QString>& params, bool async);
    /// Where the selection ends, in characters.
    int cursorPosition() const;
    /// Puts the text cursor there (clamped to the text), at once or when the text is first shown.
    void setCursorPosition(int position);

    State state() const;
    QString errorText() const;
    /// The text being edited; empty before the file was read.
    QString text() const;
    void setText(const QString& text);

    bool isOpened() const override;
    bool isNewCreate() const override;
    bool isDirty() const override;
    /// Writes the text through a temporary file that replaces the document only when complete. A new document asks
    /// for a name first. A read-only card is never written: false.
    bool docSave() override;
    /// The same under another name; the tab then stands for that file.
    bool saveAs(const QString& path);
    bool getWorkAreaRecoverItem(KVelkaWorkAreaRecoverItem& item) const override;

signals:
    void newDocumentFinished();
    void openFilesFinished();
    void sigDocPathChanged();
    void docInfoUpdated(const QMap<QString, QString>& info);
    /// A save has finished, well or not; `path` is where it wrote.
    void afterSave(const bool success, const QString& path);
    void dirtyChanged();
    /// Only cloud documents change their reading mode; local files never do.
    void sigCloudFileOnReadingModeChanged(bool readingMode);
    /// The document became the cloud file of "fileId" (or a local file again: an empty id).
    void sigCloudFileStateChanged(const QMap<QString, QString>& info);
    /// The answer of `docMethodCall`.
    void sigDocMethodCallResult(const QMap<QString, QString>& result);

protected:
    QWidget* createWidget() override;
    void firstShown() override;

private:
    KVelkaDocumentView* view() const;
    void load();
    void fail(const QString& error);
    /// Writes the text to `path`; false, with the reason in the banner, when it could not.
    bool write(const QString& path);
    void saved(const QString& path);
    void setPath(const QString& path);
    void setDirty(bool dirty);

    QString m_path;
    QString m_errorText;
    QString m_pendingText;
    State m_state = State::Waiting;
    qint64 m_fileSize = -1;
    qint64 m_id;
    /// The cursor position to apply when the text is shown; -1 for none.
    int m_pendingCursor = -1;
    bool m_dirty = false;
    /// How the file was written, kept when it is saved again.
    bool m_byteOrderMark = false;
    bool m_crLf = false;
};
