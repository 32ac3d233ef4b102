#pragma once

#include <QInputDialog>
#include <QObject>
#include <QPointer>

class KVelkaApplication;
class KVelkaMainWindow;

/// Signing in and out by hand: an "Account" menu in each main window, and the prompt that a login request shows,
/// be it the menu's or the add-on's guide login. The account chosen stays for later starts.
class KQorAccountPrompt : public QObject
{
    Q_OBJECT

public:
    explicit KQorAccountPrompt(KVelkaApplication& application);

    /// Shows the prompt for a user id, once however often it is asked for.
    void askToSignIn();
    /// The prompt while it shows; null otherwise.
    QInputDialog* prompt() const { return m_prompt; }

private:
    void addMenu(KVelkaMainWindow* window);
    void signIn(const QString& userId);

    KVelkaApplication& m_application;
    QPointer<QInputDialog> m_prompt;
};
