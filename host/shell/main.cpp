#include "cloud/wire/cloud_folder.h"
#include "frame/application.h"
#include "frame/startup.h"
#include "frame/work_area_manager_proxy.h"
#include "runtime/dirs.h"
#include "shell/account_prompt.h"
#include "shell/cloud_launcher.h"
#include "shell/command_line.h"
#include "shell/configuration.h"
#include "shell/device_bus.h"
#include "shell/home.h"
#include "shell/offline_lock.h"
#include "shell/qt_messages.h"
#include "shell/single_instance.h"
#include "shell/termination.h"
#include "shell/window_notice.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"

#include <QDir>

#include <csignal>
#include <cstdio>

namespace {

int report(const QString& text, int exitCode)
{
    std::fputs(qPrintable(text), exitCode == EXIT_SUCCESS ? stdout : stderr);
    return exitCode;
}

QStringList pageTexts(const QList<QUrl>& pages)
{
    QStringList texts;
    for (const QUrl& page : pages)
        texts << page.toString(QUrl::FullyEncoded);
    return texts;
}

int fail(const QString& reason)
{
    return report(QStringLiteral("qor: %1\n").arg(reason), kExitFailure);
}

/// Without a display the platform plug-in aborts the process; say why instead.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    return qEnvironmentVariableIsSet("DISPLAY") || (platform.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
}

/// The part of a start that needs no display: the options, the home and whether another shell holds it. A value
/// when this start ends here, with its exit code.
std::optional<int> prepare(int& argc, char** argv, KQorOptions& options, std::unique_ptr<KQorSingleInstance>& instance)
{
    const QCoreApplication preparing(argc, argv);
    const auto commandLine =
        KQorCommandLine::parse(QCoreApplication::arguments(), QDir::currentPath(), plx::dirs::dedivoHome());
    if (!commandLine.options)
        return report(commandLine.text, commandLine.exitCode);
    options = *commandLine.options;

    QString error;
    if (!prepareHome(options.home, &error))
        return fail(error);
    plx::dirs::setDedivoHome(options.home);

    instance = std::make_unique<KQorSingleInstance>(options.home);
    if (!instance->claim())
        return instance->handOver(options.files, &error, pageTexts(options.pages), options.softbusAction) ? EXIT_SUCCESS
                                                                                                          : fail(error);
    if (!hasDisplay())
        return fail(QStringLiteral("No display to show windows on: set DISPLAY."));

    writePanelSwitches(options.panel);
    writeDeviceName(options.deviceName);
    if (!options.cloudFolder.isEmpty())
        KCloudFolder::setCurrent(options.cloudFolder);
    return std::nullopt;
}

void signIn(const QString& userId)
{
    rememberAccount(userId);
    if (!userId.isEmpty())
        KCoreApplication::instance()->getAccountSDK()->signIn(userId);
}

/// Joins the cloud service, started first when it is not running. Without it the shell runs on alone.
void joinCloud(KVelkaApplication& application, KQorCloudLauncher& launcher)
{
    QString error;
    if (!launcher.ensureRunning(&error))
        qWarning("%s", qPrintable(error));
    application.cloudSvrProxy()->connectToService(KCloudFolder::current());
    launcher.follow(application.cloudSvrProxy());
}

} // namespace

int main(int argc, char** argv)
{
    // A file that reaches the size limit then fails to write, as on a full disk, instead of ending the shell and its
    // unsaved text.
    std::signal(SIGXFSZ, SIG_IGN);
    KQorOptions options;
    std::unique_ptr<KQorSingleInstance> instance;
    if (const auto exitCode = prepare(argc, argv, options, instance))
        return *exitCode;

    logQtMessages();
    KVelkaApplication application(argc, argv);
    signIn(chooseAccount(options));
    KQorCloudLauncher cloudLauncher(KCloudFolder::current(), plx::dirs::install() + QStringLiteral("/qor-cloud"));
    joinCloud(application, cloudLauncher);
    loadDeviceBusWhenSwitchedOn();

    const KQorTermination termination;
    QObject::connect(&termination, &KQorTermination::requested, &application, &KVelkaApplication::quitInOrder);

    const KQorOfflineLock offline(application.cloudSvrProxy());
    showSuiteWindowNotices(application);

    application.startupInfo()->setFiles(options.files);
    application.startupInfo()->setSoftbusAction(options.softbusAction);
    application.start(options.files);
    const KQorAccountPrompt accounts(application);
    // The add-on runs the line itself once it is up and somebody is signed in; else it asks for a sign-in first.
    if (!options.softbusAction.isEmpty() && !application.cloudSvrProxy()->isLogined())
        application.workAreaManagerProxy()->notifyProcessStartupGuideLogin();
    for (const QUrl& page : options.pages)
        application.openBrowserPage(page);

    // Only now: a file handed over earlier would open before the add-on has seen the first window.
    QString error;
    if (!instance->listen(&error))
        qWarning("Later starts with this home cannot hand over their files: %s", qPrintable(error));
    QObject::connect(instance.get(), &KQorSingleInstance::commandLineReceived, &application,
                     [&application](const QStringList& files, const QStringList& pages, const QString& softbusAction) {
                         if (!softbusAction.isEmpty())
                             application.startupInfo()->setSoftbusAction(softbusAction);
                         if (!files.isEmpty() || (pages.isEmpty() && softbusAction.isEmpty()))
                             application.openFiles(files);
                         for (const QString& page : pages)
                             application.openBrowserPage(QUrl(page, QUrl::StrictMode));
                     });
    return application.exec();
}
