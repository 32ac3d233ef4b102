#pragma once

#include <QWidget>

class KLiteLabel;
class QProgressBar;
class QPushButton;

/// The small window beside a main window that shows how a hand-over from another device goes, and why it failed.
/// Its title names the document, so that it can be told apart from other windows.
class KVelkaRelayProgress : public QWidget
{
    Q_OBJECT

public:
    explicit KVelkaRelayProgress(QWidget* mainWindow, const QString& fileName);

    void showProgress(int percent, const QString& text);
    /// Shows why the hand-over failed, until the user closes the window.
    void showFailure(const QString& text);

private:
    void fitText();

    QString m_fileName;
    KLiteLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_close;
};
