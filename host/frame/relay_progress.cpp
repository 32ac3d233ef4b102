/*
 * Shows a hand-over in a tool window over the main window: a text with a bar while it runs, and
 * the text with a Close button in place of the bar once it has failed.
 */
#include "frame/relay_progress.h"

#include "frame/plain_label.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 360;
constexpr int kOffsetFromTop = 80;

} // namespace

KVelkaRelayProgress::KVelkaRelayProgress(QWidget* mainWindow, const QString& fileName)
    : QWidget(mainWindow, Qt::Tool)
    , m_fileName(fileName)
    , m_text(makePlainLabel(this, "relayText"))
    , m_bar(new QProgressBar(this))
    , m_close(new QPushButton(tr("Close"), this))
{
    // Closing deletes the window, so whoever keeps a pointer to it needs a guarded one such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Taking over %1").arg(fileName));
    m_bar->setRange(0, 100);
    m_close->hide();
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    setMinimumWidth(kWidth);
}

void KVelkaRelayProgress::fitText()
{
    // A longer text wraps onto more lines: the window grows with it, centred over the top of its main window.
    adjustSize();
    // For a main window 1920 wide at the left edge of the screen, center().x() is 959; a progress
    // window 360 wide then starts at 779.
    if (const QWidget* window = parentWidget())
        move(window->geometry().center().x() - width() / 2, window->geometry().top() + kOffsetFromTop);
}

void KVelkaRelayProgress::showProgress(int percent, const QString& text)
{
    m_bar->setValue(percent);
    m_text->setText(text);
    fitText();
}

void KVelkaRelayProgress::showFailure(const QString& text)
{
    setWindowTitle(tr("Could not take over %1").arg(m_fileName));
    m_bar->hide();
    m_text->setText(text);
    m_close->show();
    fitText();
    // The window may be hidden or covered by now, and a failure has to be seen.
    show();
    raise();
}
