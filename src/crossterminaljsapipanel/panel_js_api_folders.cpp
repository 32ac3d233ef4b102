// The methods with which the panel's page opens an address in the suite and the folders that other devices share.
#include "crossterminaljsapipanel/install_paths.h"
#include "crossterminaljsapipanel/panel_js_answers.h"
#include "crossterminaljsapipanel/panel_js_api.h"
#include "platform/decorated_name.h"
#include "workarea/log.h"

#include "cloud/lumo_types.h"
#include "frame/application.h"
#include "frame/page.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/process_launcher.h"
#include "uikit/web_view_js_context.h"

#include <QThreadPool>

using namespace KCrossTerminalJsAnswer;

namespace {

constexpr auto kCloudFileInfoSlot = "onGetCloudFileInfo";
/// The start page's command that shows a folder of another device: path, ids and id follow.
const QString kShowDevicesFile = QStringLiteral("showDevicesFile&%1&%2&%3");

/// The suite's launcher opens a browser tab for "/velkarion plugin://pageBrowser?<Base64 of the address>".
const QString kSuiteCommand = QStringLiteral("/velkarion");
const QString kBrowserCommand = QStringLiteral("plugin://pageBrowser?%1");

} // namespace

void KVelkaCrossTerminalJsApi::openUrlInQor(KxWebViewJSContext& context)
{
    const QString url = args(context).value(QStringLiteral("url")).toString();
    logInfo("%1 : url: %2", KVELKA_DECORATED_NAME, url);
    if (url.isEmpty()) {
        logInfo("%1 : Fail! URL is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    const QString launcher = KVelkaInstallPaths::launcherPath();
    // Without the launcher nothing would start; the page must not believe it did.
    if (launcher.isEmpty()) {
        logInfo("%1 : Fail! launcherPath is Empty", KVELKA_DECORATED_NAME);
        setSuccess(context, false);
        return;
    }
    const QString command = kBrowserCommand.arg(QString::fromLatin1(url.toUtf8().toBase64()));
    QThreadPool::globalInstance()->start(new KProcessLauncher({kSuiteCommand, command}, launcher, /*detached=*/true));
    setSuccess(context, true);
}

void KVelkaCrossTerminalJsApi::openRoamingDeviceDir(KxWebViewJSContext& context)
{
    const QString uuid = args(context).value(QStringLiteral("uuid")).toString();
    const bool sent = openRoamingDeviceDir(uuid);
    logInfo("%1 : uuid = %2, ret = %3", KVELKA_DECORATED_NAME, uuid, sent);
    setSuccess(context, sent);
}

bool KVelkaCrossTerminalJsApi::openRoamingDeviceDir(const QString& uuid)
{
    const QString name = QStringLiteral("KVelkaCrossTerminalJsApi::openRoamingDeviceDir");
    if (uuid.isEmpty()) {
        logInfo("%1 : failed! uuid is Empty", KVELKA_DECORATED_NAME);
        return false;
    }
    KVelkaApplication* application = KVelkaApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy) {
        logInfo("%1: failed! uuid = %2 cloudSvrProxy is nullptr", name, uuid);
        return false;
    }
    qor::lumo::GetCloudFileInfoArg argument;
    argument.cacheOnly = false;
    argument.subFileInfo = false;
    argument.extraParam = {{"type", "device"}, {"deviceUuid", uuid.toStdString()}};
    const QString requestId =
        proxy->asyncCall(QStringLiteral("getCloudFileInfo"), QGenericArgument("GetCloudFileInfoArg", &argument), this,
                         QString::fromLatin1(kCloudFileInfoSlot));
    // A request that did not go will never be answered: the page must not wait for the folder.
    if (requestId.isEmpty()) {
        logInfo("%1: failed! uuid = %2 not sent", name, uuid);
        return false;
    }
    logInfo("%1: success, uuid = %2!", name, uuid);
    return true;
}

void KVelkaCrossTerminalJsApi::onGetCloudFileInfo(bool ok, const QString& /*requestId*/,
                                                  const qor::lumo::GetCloudFileInfoResult& result)
{
    const QString name = QStringLiteral("KVelkaCrossTerminalJsApi::onGetCloudFileInfo");
    logInfo("%1: bOk = %2 state = %3", name, ok, result.state);
    // Only a folder that the service found is shown.
    if (!ok || result.state != 0)
        return;
    KVelkaPage* startPage = panelStartPage(name);
    if (!startPage)
        return;
    const QString path = QString::fromStdString(result.path);
    const QString ids = QString::fromStdString(result.ids);
    const QString id = QString::fromStdString(result.id);
    // One pass: a path that holds "%2" stays as it is.
    startPage->executeCommand(kShowDevicesFile.arg(path, ids, id));
    logInfo("%1: notify path = %2, ids = %3, id = %4", name, path, ids, id);
}

void KVelkaCrossTerminalJsApi::lookReceiveFile(KxWebViewJSContext& context)
{
    const QString name = QStringLiteral("KVelkaCrossTerminalJsApi::lookReceiveFile");
    KVelkaPage* startPage = panelStartPage(name);
    if (!startPage) {
        setSuccess(context, false);
        return;
    }
    const QString displayPath = tr("shares") + QLatin1Char('\\') + tr("shared file");
    startPage->executeCommand(
        kShowDevicesFile.arg(displayPath, QStringLiteral("share@virutal_item\\linkfiles@virutal_item"), QString()));
    setSuccess(context, true);
}
