#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

/// What a document tab shows: the editor, the card of a file that is not text, or a message. A banner above them
/// reports a save that failed. Every text from outside is shown as plain text.
class KVelkaDocumentView : public QWidget
{
    Q_OBJECT
public:
    KVelkaDocumentView();

    /// Made on first use.
    QPlainTextEdit* editor();
    void showEditor();
    void showCard(const QString& fileName, const QString& path, qint64 size, const QString& reason);
    void showMessage(const QString& text);
    /// An empty text hides the banner.
    void setBanner(const QString& text);

private:
    QLabel* m_banner;
    QStackedLayout* m_stack;
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_cardTitle = nullptr;
    QLabel* m_cardDetails = nullptr;
    QLabel* m_message;
};
