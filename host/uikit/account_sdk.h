#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

/// The suite's account service. One account backs every user-id source of the process: the account SDK, the
/// cloud-service user information and any other service that asks who is signed in.
namespace accountsdk {

/// The signed-in account, or the empty one when nobody is signed in.
class IAccount
{
public:
    virtual ~IAccount() = default;
    virtual bool isLogined() const = 0;
    /// Empty when nobody is signed in.
    virtual QString userId() const = 0;
    /// Whether the account's user information is complete. During a switch the new account is signed in before
    /// its information has arrived.
    virtual bool isUserInfoReady() const = 0;
};

class IAccountService
{
public:
    virtual ~IAccountService() = default;
    virtual IAccount* currentAccount() = 0;
};

/// The account service that the application object holds. GUI thread only.
///
/// A sign-in runs as a switch: `isSwitching` turns true, the account takes the new user and `currentAccountChanged`
/// is emitted; then its information is ready and `userInfoChanged` follows; the switch ends with
/// `accountInfoReady`. A sign-out emits `currentAccountChanged` and `userInfoChanged` and no switch.
class KAccountSdkProxy : public QObject, public IAccountService
{
    Q_OBJECT

public:
    explicit KAccountSdkProxy(QObject* parent = nullptr);
    ~KAccountSdkProxy() override;

    /// Whether a business (such as "kvelkaworkarea_switch") may use the account: every key unless the configuration
    /// value "account/disabledKeys" lists it.
    bool isEnable(const QString& key) const;
    /// The account for a business key, null for a key that is not enabled. The empty key is always enabled.
    IAccount* getAccount(const QString& key);
    IAccountService* getAccountService() { return this; }
    IAccount* currentAccount() override;
    bool isSwitching() const { return m_switching; }

    /// Signs `userId` in, switching from any other user. The shell calls it for "--user"; tests call it.
    void signIn(const QString& userId);
    void signOut();

    /// A fresh id that ties a login request to its confirmation.
    QString generateConfirmId();
    /// Asks the user to sign in; `loginRequested` hands the parameters (such as "src" and "confirmId") to the
    /// shell, which shows its sign-in prompt. `query("login.params.<name>")` answers them until the login is
    /// confirmed.
    void login(const QVariantMap& params);
    /// Keys: "login.params.<name>", "account.userId", "account.logined".
    QVariant query(const QString& key, const QVariant& defaultValue = {}) const;
    /// Ends the login of that confirm id.
    void confirmLoginSuccess(const QString& confirmId);

    /// Connects the account's changes (`userInfoChanged`) to `slot` (a SLOT() signature) of `receiver` for an enabled
    /// business key.
    bool connectToLoginInfoChanged(const QString& key, QObject* receiver, const char* slot);

signals:
    void currentAccountChanged();
    void userInfoChanged();
    void accountInfoReady();
    void loginRequested(const QVariantMap& params);

private:
    class Account;
    std::unique_ptr<Account> m_account;
    QVariantMap m_loginParams;
    bool m_switching = false;
};

} // namespace accountsdk
