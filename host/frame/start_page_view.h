#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

/// The content of the start page. It only shows; the proxy sub-page fills it and reacts to its buttons.
class KVelkaStartPageView : public QWidget
{
    Q_OBJECT
public:
    KVelkaStartPageView();

    /// An empty text hides the line.
    void setAddOnMessage(const QString& text);
    /// 0 hides the offer to reopen the documents of the last session.
    void setRecoverableCount(int count, const QString& details);
    /// The folder of another device that the start page shows; empty hides the line.
    void setDevicesFolder(const QString& path);

signals:
    void newDocumentClicked();
    void openClicked();
    void reopenClicked();

private:
    QLabel* m_addOnMessage;
    QLabel* m_recoverMessage;
    QLabel* m_devicesFolder;
    QPushButton* m_reopen;
};
