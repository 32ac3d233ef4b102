#pragma once

#include <QApplication>

#include <memory>

class KCacheFileManager;
class KCloudSvrProxy;
class KDcInfoC;
class KPluginManager;
class KRemoteConfig;
class QTranslator;

namespace accountsdk {
class KAccountSdkProxy;
}

/// The application object of the suite, which the frame's application derives from. It names the application
/// after the product, maps every settings store under the home and owns the services of the UI kit, which live as
/// long as it does.
class KCoreApplication : public QApplication
{
    Q_OBJECT

public:
    KCoreApplication(int& argc, char** argv);
    ~KCoreApplication() override;

    /// The application object, or null when there is none or it is not a `KCoreApplication`.
    static KCoreApplication* instance();

    accountsdk::KAccountSdkProxy* getAccountSDK() const;
    KDcInfoC* getDcInfo() const;
    /// The suite's own translation for the user-interface language, installed into the application.
    QTranslator* translator() const;
    KCacheFileManager* getCacheFileManager() const;
    KPluginManager* getPluginMgr() const;
    /// The remote feature configuration; ready later, on the event loop.
    KRemoteConfig* getRemoteConfig() const;
    /// The way to the cloud service; it connects once the shell names the service's folder.
    virtual KCloudSvrProxy* cloudSvrProxy() const;
    /// The suite's list of recently opened files; null where the application keeps none.
    virtual QObject* recentFileProxy() const;

    /// The product name, also the application name.
    static QString productName();
    static QString productVersion();

protected:
    /// Puts a proxy of the application's own kind in place of the kit's; the application owns it.
    void setCloudSvrProxy(KCloudSvrProxy* proxy);

private:
    struct Services;
    std::unique_ptr<Services> m_services;
};
