#include "workarea/work_area_helper.h"

#include "manager/plugin_settings.h"
#include "platform/registry.h"

#include "runtime/dirs.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"
#include "uikit/core_application.h"
#include "uikit/dc_info.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace {

constexpr auto kAddOnName = "kvelkaworkarea";
constexpr auto kAgilityModeKey = "agilityMode";
constexpr auto kAccountKey = "kvelkaworkarea_switch";
constexpr auto kPrintTempFolder = "qorDocsPrintTmp";
constexpr auto kPluginRegistryGroup = "plugins/workarea";

// Tool pages of the frame and the start page, which no work area records.
constexpr int kUnfollowedPageTypes[] = {0, 8, 10, 13, 49, 68, 71};

QString computeResourcesDir()
{
    return plx::dirs::resources(kAddOnName, KVelkaWorkAreaHelper::moduleAddress());
}

accountsdk::IAccount* signedInAccount()
{
    auto* application = KCoreApplication::instance();
    accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr;
    accountsdk::IAccount* account = accounts ? accounts->getAccount(kAccountKey) : nullptr;
    return account && account->isLogined() ? account : nullptr;
}

} // namespace

bool KVelkaWorkAreaHelper::isAgilityMode()
{
    static const bool agility = [] {
        if (readAgilityModeSetting())
            return true;
        const QString resources = QDir::toNativeSeparators(getResourcesDir());
        const QString frameworks = QDir::toNativeSeparators(plx::dirs::frameworks());
        return !resources.startsWith(frameworks, Qt::CaseInsensitive);
    }();
    return agility;
}

bool KVelkaWorkAreaHelper::readAgilityModeSetting()
{
    return KVelkaWorkAreaSettings().value(kAgilityModeKey, false).toBool();
}

QString KVelkaWorkAreaHelper::getResourcesDir()
{
    static QString folder;
    if (folder.isEmpty())
        folder = computeResourcesDir();
    return folder;
}

const void* KVelkaWorkAreaHelper::moduleAddress()
{
    return reinterpret_cast<const void*>(&kAddOnName);
}

bool KVelkaWorkAreaHelper::isSoftbusTransferHelperEnabled()
{
    plx::KQORCloudSettings settings;
    settings.beginGroup("usercenter");
    settings.beginGroup("devices");
    return settings.value("softbuss_transfer_helper", true).toBool();
}

QVariant KVelkaWorkAreaHelper::readPluginRegistryValue(const QString& key)
{
    const QString path = KCoreApplication::productVersion() + '/' + kPluginRegistryGroup + '/' + key;
    return readUserRegistryValue(QCoreApplication::organizationName(), KCoreApplication::productName(), path);
}

QString KVelkaWorkAreaHelper::getLoginUserId()
{
    accountsdk::IAccount* account = signedInAccount();
    return account ? account->userId() : QString();
}

qint64 KVelkaWorkAreaHelper::getCurrentPid()
{
    return QCoreApplication::applicationPid();
}

bool KVelkaWorkAreaHelper::isPrintTempPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString userId = getLoginUserId();
    if (userId.isEmpty())
        return false;
    const QString cacheRoot = KCachePathMaker::getUserCacheFileRootPath(userId);
    if (cacheRoot.isEmpty())
        return false;
    // Inside the folder, not merely beginning with its name.
    const QString folder = QDir::toNativeSeparators(cacheRoot + QDir::separator() + kPrintTempFolder + '/');
    return QDir::toNativeSeparators(path).startsWith(folder);
}

bool KVelkaWorkAreaHelper::isWorkAreaPageType(int pageType)
{
    return std::find(std::begin(kUnfollowedPageTypes), std::end(kUnfollowedPageTypes), pageType)
           == std::end(kUnfollowedPageTypes);
}

QString KVelkaWorkAreaHelper::normalizeStartupUrl(const QString& url)
{
    return url;
}

void KVelkaWorkAreaHelper::postGeneralEvent(const QString& name, const QHash<QString, QString>& values)
{
    auto* application = KCoreApplication::instance();
    if (KDcInfoC* dcInfo = application ? application->getDcInfo() : nullptr)
        dcInfo->postGeneralEvent(name, values, 0, 0, 1.0, /*immediate=*/true);
}

QByteArray KVelkaWorkAreaHelper::imageToBase64Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes.toBase64();
}
