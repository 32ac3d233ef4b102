#pragma once

#include "frame/sub_page.h"

#include <QMap>
#include <QVariantMap>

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
    /// A turbo document is shown by a process of its own; this frame shows every document itself.
    bool isTurboDoc() const;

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
    void afterSave(const bool success, const QString& path);
    void dirtyChanged();
    /// Only cloud documents change their reading mode; local files never do.
    void sigCloudFileOnReadingModeChanged(bool readingMode);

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
    bool m_dirty = false;
    /// How the file was written, kept when it is saved again.
    bool m_byteOrderMark = false;
    bool m_crLf = false;
};
