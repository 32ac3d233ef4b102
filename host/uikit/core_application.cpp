#include "uikit/core_application.h"

#include "runtime/dirs.h"
#include "runtime/i18n.h"
#include "runtime/product.h"
#include "runtime/settings.h"
#include "uikit/account_sdk.h"
#include "uikit/cache_files.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/dc_info.h"
#include "uikit/js_core.h"
#include "uikit/plugin_manager.h"
#include "uikit/remote_config.h"
#include "uikit/web_engine.h"

#include <QDir>
#include <QTranslator>

namespace {

constexpr auto kTranslationFile = "qor.qm";

void loadTranslation(QTranslator& translator)
{
    for (const QString& language : plx::i18n::languages(plx::i18n::FolderFormat, /*withDefault=*/false)) {
        if (translator.load(kTranslationFile, QDir(plx::dirs::resources()).filePath("mui/" + language)))
            return;
    }
}

} // namespace

struct KCoreApplication::Services
{
    explicit Services(QObject* parent)
        : account(new accountsdk::KAccountSdkProxy(parent))
        , dcInfo(new KDcInfoC(parent))
        , cacheFiles(new KCacheFileManager(parent))
        , plugins(new KPluginManager(parent))
        , cloud(new KCloudSvrProxy(account, parent))
        , scriptCore(new KJSCore(parent))
        , remoteConfig(new KRemoteConfig(parent))
    {
    }

    accountsdk::KAccountSdkProxy* account;
    KDcInfoC* dcInfo;
    KCacheFileManager* cacheFiles;
    KPluginManager* plugins;
    KCloudSvrProxy* cloud;
    KJSCore* scriptCore;
    KRemoteConfig* remoteConfig;
    QTranslator translator;
};

KCoreApplication::KCoreApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setOrganizationName(plx::product::organization());
    setApplicationName(productName());
    setApplicationVersion(productVersion());
    plx::mapSettingsToHome();
    m_services = std::make_unique<Services>(this);
    loadTranslation(m_services->translator);
    installTranslator(&m_services->translator);
}

KCoreApplication::~KCoreApplication()
{
    // Pages that outlived their windows, as the add-on's panel does, go now: among the post routines that the
    // application runs next, Qt Quick's would take the views' scene graph away from under them first.
    kx::webengine::shutDown();
    removeTranslator(&m_services->translator);
}

KCoreApplication* KCoreApplication::instance()
{
    return qobject_cast<KCoreApplication*>(QCoreApplication::instance());
}

accountsdk::KAccountSdkProxy* KCoreApplication::getAccountSDK() const
{
    return m_services->account;
}

KDcInfoC* KCoreApplication::getDcInfo() const
{
    return m_services->dcInfo;
}

QTranslator* KCoreApplication::translator() const
{
    return &m_services->translator;
}

KCacheFileManager* KCoreApplication::getCacheFileManager() const
{
    return m_services->cacheFiles;
}

KPluginManager* KCoreApplication::getPluginMgr() const
{
    return m_services->plugins;
}

KRemoteConfig* KCoreApplication::getRemoteConfig() const
{
    return m_services->remoteConfig;
}

KCloudSvrProxy* KCoreApplication::cloudSvrProxy() const
{
    return m_services->cloud;
}

QObject* KCoreApplication::recentFileProxy() const
{
    return nullptr;
}

void KCoreApplication::setCloudSvrProxy(KCloudSvrProxy* proxy)
{
    if (!proxy || proxy == m_services->cloud)
        return;
    delete m_services->cloud;
    proxy->setParent(this);
    m_services->cloud = proxy;
}

QString KCoreApplication::productName()
{
    return plx::product::name();
}

QString KCoreApplication::productVersion()
{
    return plx::product::version();
}
