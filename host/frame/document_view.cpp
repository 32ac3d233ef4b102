/*
 * Stacks the faces of a document tab in one layout and shows one at a time, with the banner above
 * the stack so that it can appear over whichever face is current. The message label exists from
 * the start, while the editor and the card are built when first needed and then reused. Each show
 * method fills its face first and then makes it current.
 */
#include "frame/document_view.h"

#include "frame/plain_label.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

KVelkaDocumentView::KVelkaDocumentView()
    : m_banner(makePlainLabel(this, "saveMessage"))
    , m_stack(new QStackedLayout)
    , m_message(makePlainLabel(this, "documentMessage"))
{
    m_banner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_banner->setStyleSheet("QLabel { background: #fdecea; color: #611a15; padding: 6px 12px; }");
    m_banner->hide();
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMargin(24);
    // The first widget added to an empty stack becomes current, so a new view shows the message
    // label.
    m_stack->addWidget(m_message);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner);
    layout->addLayout(m_stack, 1);
}

QPlainTextEdit* KVelkaDocumentView::editor()
{
    if (!m_editor) {
        m_editor = new QPlainTextEdit(this);
        m_editor->setObjectName("documentEditor");
        m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_editor->setFrameShape(QFrame::NoFrame);
        m_stack->addWidget(m_editor);
        // Focus given to the view, for instance when its tab is activated, goes on to the editor.
        setFocusProxy(m_editor);
    }
    return m_editor;
}

void KVelkaDocumentView::showEditor()
{
    m_stack->setCurrentWidget(editor());
}

void KVelkaDocumentView::showCard(const QString& fileName, const QString& path, qint64 size, const QString& reason)
{
    if (!m_card) {
        m_card = new QWidget(this);
        m_card->setObjectName("documentCard");
        m_cardTitle = makePlainLabel(m_card, "cardTitle");
        QFont bigger = m_cardTitle->font();
        // Scales the title from the label's own font: 10 pt becomes 14 pt.
        bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
        m_cardTitle->setFont(bigger);
        m_cardDetails = makePlainLabel(m_card, "cardDetails");
        auto* layout = new QVBoxLayout(m_card);
        layout->setContentsMargins(32, 32, 32, 32);
        layout->addWidget(m_cardTitle);
        layout->addWidget(m_cardDetails);
        layout->addStretch();
        m_stack->addWidget(m_card);
    }
    m_cardTitle->setText(fileName);
    // All three values go into one arg call, so a path holding "%2" is not filled in again.
    m_cardDetails->setText(tr("%1\n%2\n\n%3").arg(path, QLocale().formattedDataSize(size), reason));
    m_stack->setCurrentWidget(m_card);
}

void KVelkaDocumentView::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

void KVelkaDocumentView::setBanner(const QString& text)
{
    m_banner->setText(text);
    m_banner->setVisible(!text.isEmpty());
}
