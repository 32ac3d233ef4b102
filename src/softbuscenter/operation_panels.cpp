#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "softbuscenter/center_panel.h"

#include "uikit/account_sdk.h"
#include "uikit/core_application.h"

namespace {

accountsdk::KAccountSdkProxy* accounts()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->getAccountSDK() : nullptr;
}

} // namespace

OperationPanel::OperationPanel(QWidget* parent)
    : KLiteWidget(parent)
{
}

OperationPanel::~OperationPanel() = default;

// A page asks for nothing and shows nothing unless its kind says otherwise.
bool OperationPanel::needShow()
{
    return false;
}

void OperationPanel::initUi()
{
}

void OperationPanel::refresh()
{
}

void OperationPanel::ensureShown()
{
    if (!m_initialised) {
        initUi();
        m_initialised = true;
    }
    refresh();
}

void OperationPanel::requestShow()
{
    if (needShow())
        emit sigNeedShow(this);
}

OtherDeviceScanOperationPanel::OtherDeviceScanOperationPanel(QWidget* parent)
    : OperationPanel(parent)
{
    connect(SoftbusCenterManager::instance(), &SoftbusCenterManager::sigCurrentOnlineDeviceListChange, this,
            &OtherDeviceScanOperationPanel::onCurrentOnlineDeviceListChange);
}

void OtherDeviceScanOperationPanel::onCurrentOnlineDeviceListChange()
{
    requestShow();
}

SyncLabelOperationPanel::SyncLabelOperationPanel(QWidget* parent)
    : OperationPanel(parent)
{
    connect(SoftbusCenterManager::instance(), &SoftbusCenterManager::sigActivateSyncFileTagChange, this,
            &SyncLabelOperationPanel::onLatestSyncFileTagChange);
}

bool SyncLabelOperationPanel::needShow()
{
    LastestActivateTagInfo latest;
    return SoftbusCenterManager::instance()->getLastestActivateTagInfo(latest) && latest.tag.isPresent();
}

void SyncLabelOperationPanel::onLatestSyncFileTagChange(const QString& /*tagJson*/)
{
    requestShow();
}

void SyncLabelOperationPanel::onDocumentClicked()
{
    SoftbusCenterManager::instance()->openLastestActivateTag();
}

LoginOperationPanel::LoginOperationPanel(QWidget* parent)
    : OperationPanel(parent)
{
    if (accountsdk::KAccountSdkProxy* account = accounts())
        connect(account, &accountsdk::KAccountSdkProxy::currentAccountChanged, this,
                &LoginOperationPanel::onUserLoginStateChange);
}

bool LoginOperationPanel::needShow()
{
    accountsdk::KAccountSdkProxy* account = accounts();
    return account && !account->currentAccount()->isLogined();
}

void LoginOperationPanel::onUserLoginStateChange()
{
    requestShow();
}

void LoginOperationPanel::onLoginCliecked()
{
    if (accountsdk::KAccountSdkProxy* account = accounts())
        account->login({});
}

DeviceAssociationOperationPanel::DeviceAssociationOperationPanel(QWidget* parent)
    : OperationPanel(parent)
{
    connect(SoftbusCenterManager::instance(), &SoftbusCenterManager::sigCurrentOnlineDeviceListChange, this,
            &DeviceAssociationOperationPanel::onCurrentOnlineDeviceListChange);
}

void DeviceAssociationOperationPanel::onCurrentOnlineDeviceListChange()
{
    requestShow();
}
