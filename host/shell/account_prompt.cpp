/*
 * Lets the user sign in and out by hand, through a menu in each main window and one prompt that
 * they share. The menu and the account SDK's login request both lead to that prompt; an accepted
 * id is remembered and then handed to the SDK. Signing out takes the same path with an empty id.
 */
#include "shell/account_prompt.h"

#include "frame/application.h"
#include "frame/main_window.h"
#include "shell/configuration.h"
#include "uikit/account_sdk.h"

#include <QInputDialog>
#include <QMenuBar>

KQorAccountPrompt::KQorAccountPrompt(KVelkaApplication& application)
    : QObject(&application)
    , m_application(application)
{
    connect(&application, &KVelkaApplication::mainWindowAdded, this, &KQorAccountPrompt::addMenu);
    // Windows that exist already were announced before the connection above, so they get their
    // menu here.
    for (KVelkaMainWindow* window : application.mainWindows())
        addMenu(window);
    connect(application.getAccountSDK(), &accountsdk::KAccountSdkProxy::loginRequested, this,
            &KQorAccountPrompt::askToSignIn);
}

void KQorAccountPrompt::askToSignIn()
{
    if (m_prompt) {
        m_prompt->raise();
        return;
    }
    m_prompt = new QInputDialog(m_application.currentMainWindow());
    // Deletion on close also clears the QPointer, so the next request makes a new prompt.
    m_prompt->setAttribute(Qt::WA_DeleteOnClose);
    m_prompt->setWindowTitle(tr("Sign In"));
    m_prompt->setLabelText(tr("User id:"));
    m_prompt->setTextValue(m_application.getAccountSDK()->currentAccount()->userId());
    connect(m_prompt, &QInputDialog::textValueSelected, this, [this](const QString& userId) {
        // A blank entry is dropped, because an empty id would sign the user out.
        if (!userId.trimmed().isEmpty())
            signIn(userId.trimmed());
    });
    m_prompt->open();
}

void KQorAccountPrompt::addMenu(KVelkaMainWindow* window)
{
    if (!window)
        return;
    QMenu* menu = window->menuBar()->addMenu(tr("&Account"));
    menu->addAction(tr("Sign &In…"), this, &KQorAccountPrompt::askToSignIn);
    QAction* signOut = menu->addAction(tr("Sign &Out"), this, [this] { signIn({}); });
    connect(menu, &QMenu::aboutToShow, signOut,
            [this, signOut] { signOut->setEnabled(m_application.getAccountSDK()->currentAccount()->isLogined()); });
}

void KQorAccountPrompt::signIn(const QString& userId)
{
    rememberAccount(userId);
    m_application.getAccountSDK()->signIn(userId);
}
