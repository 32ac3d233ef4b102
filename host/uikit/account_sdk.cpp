#include "uikit/account_sdk.h"

#include "runtime/config.h"

#include <QUuid>

namespace {

constexpr auto kDisabledKeys = "account/disabledKeys";
constexpr auto kLoginParams = "login.params.";
constexpr auto kQueryUserId = "account.userId";
constexpr auto kQueryLogined = "account.logined";
constexpr auto kConfirmId = "confirmId";

} // namespace

namespace accountsdk {

class KAccountSdkProxy::Account : public IAccount
{
public:
    bool isLogined() const override { return !m_userId.isEmpty(); }
    QString userId() const override { return m_userId; }
    bool isUserInfoReady() const override { return m_infoReady; }

    QString m_userId;
    bool m_infoReady = true;
};

KAccountSdkProxy::KAccountSdkProxy(QObject* parent)
    : QObject(parent)
    , m_account(std::make_unique<Account>())
{
}

KAccountSdkProxy::~KAccountSdkProxy() = default;

bool KAccountSdkProxy::isEnable(const QString& key) const
{
    if (key.isEmpty())
        return true;
    return !plx::config::value(kDisabledKeys).toStringList().contains(key);
}

IAccount* KAccountSdkProxy::getAccount(const QString& key)
{
    return isEnable(key) ? m_account.get() : nullptr;
}

IAccount* KAccountSdkProxy::currentAccount()
{
    return m_account.get();
}

void KAccountSdkProxy::signIn(const QString& userId)
{
    if (userId.isEmpty()) {
        signOut();
        return;
    }
    if (userId == m_account->m_userId)
        return;
    m_switching = true;
    m_account->m_userId = userId;
    m_account->m_infoReady = false;
    emit currentAccountChanged();
    m_account->m_infoReady = true;
    emit userInfoChanged();
    m_switching = false;
    emit accountInfoReady();
}

void KAccountSdkProxy::signOut()
{
    if (!m_account->isLogined())
        return;
    m_account->m_userId.clear();
    emit currentAccountChanged();
    emit userInfoChanged();
}

QString KAccountSdkProxy::generateConfirmId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void KAccountSdkProxy::login(const QVariantMap& params)
{
    m_loginParams = params;
    emit loginRequested(params);
}

QVariant KAccountSdkProxy::query(const QString& key, const QVariant& defaultValue) const
{
    if (key.startsWith(kLoginParams))
        return m_loginParams.value(key.mid(qstrlen(kLoginParams)), defaultValue);
    if (key == kQueryUserId)
        return m_account->userId();
    if (key == kQueryLogined)
        return m_account->isLogined();
    return defaultValue;
}

void KAccountSdkProxy::confirmLoginSuccess(const QString& confirmId)
{
    if (m_loginParams.value(kConfirmId).toString() == confirmId)
        m_loginParams.clear();
}

bool KAccountSdkProxy::connectToLoginInfoChanged(const QString& key, QObject* receiver, const char* slot)
{
    if (!receiver || !slot || !isEnable(key))
        return false;
    // Every sign-in, switch and sign-out ends with this signal.
    return connect(this, SIGNAL(userInfoChanged()), receiver, slot);
}

} // namespace accountsdk
