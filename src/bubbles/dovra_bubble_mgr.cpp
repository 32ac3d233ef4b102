/*
 * Turns the cloud service's actions maps into calls on one progress bubble, and the bubble's
 * notices into a map for every client. slot_notifyActionsMapForDovra sorts what arrives: page
 * actions go to handlePageAction, which makes a bubble when one is needed and the lock is free,
 * and page notifications go to handlePageNotify, which closes it. slot_dovraPageNotify sends the
 * bubble's own notices out. The methods reach the bubble through liveBubble(), because
 * m_progressBubble may still point at one that has closed. A sign-out or a lost connection closes
 * the bubble without a notice.
 */
#include "bubbles/dovra_bubble_mgr.h"

#include "bubbles/dovra_bubble.h"
#include "bubbles/dovra_log.h"
#include "bubbles/dovra_page.h"
#include "cloud/lumo_types.h"
#include "uikit/account_sdk.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "uikit/json_helper.h"
#include "workarea/cross_terminal_util.h"

#include <QCoreApplication>

namespace {

// Keys of the actions map. Its values travel as text, so the page type is parsed on arrival and
// written out as "1" on sending.
constexpr auto kPageType = "Int_IpcPageType";
constexpr auto kActionType = "Str_IpcActionType";
constexpr auto kPageInfo = "Str_IpcPageInfo";
constexpr auto kPageNotify = "Str_IpcPageNotify";
// The two values under kActionType that are handled: one brings a page for the bubble, the other
// reports what happened to a bubble.
constexpr auto kPageAction = "IpcAction_DovraPageAction";
constexpr auto kPageNotification = "IpcAction_DovraPageNotify";
constexpr int kProgressBubble = 1;
/// The action type under which the cloud service hands a page notification to every client.
constexpr int kNotifyActionType = 4;
constexpr auto kLoginWatchKey = "dovra";

KCloudSvrProxy* cloudProxy()
{
    const KCoreApplication* application = KCoreApplication::instance();
    return application ? application->cloudSvrProxy() : nullptr;
}

QJsonObject pageJson(const QString& text)
{
    return JsonHelper::convertStringToQJson(text);
}

bool needsBubble(int pageAction)
{
    // Update and Close only concern a bubble that exists; late ones must not open a new one.
    return pageAction == dovra_page::Show || pageAction == dovra_page::Error || pageAction == dovra_page::Cancel;
}

} // namespace

KVelkaDovraBubbleMgr* KVelkaDovraBubbleMgr::instance()
{
    // The lambda runs once, on the first call, so the icons are registered a single time.
    static KVelkaDovraBubbleMgr* const manager = [] {
        static KVelkaDovraBubbleMgr object;
        // From here on, icons that the widget set looks up by name also come from the add-on's icon resource.
        KCrossTerminalUtil::registerIconsResource();
        return &object;
    }();
    return manager;
}

KVelkaDovraBubbleMgr::KVelkaDovraBubbleMgr() = default;

KVelkaDovraBubbleMgr::~KVelkaDovraBubbleMgr() = default;

void KVelkaDovraBubbleMgr::init()
{
    const KCoreApplication* application = KCoreApplication::instance();
    if (!application)
        return;
    // Set up before the cloud service is looked for, so sign-ins are followed even when there is
    // no event object to connect to.
    if (accountsdk::KAccountSdkProxy* accounts = application->getAccountSDK())
        accounts->connectToLoginInfoChanged(kLoginWatchKey, this, SLOT(slot_loginStateChanged()));
    KCloudSvrProxy* proxy = application->cloudSvrProxy();
    KLumoEventObject* events = proxy ? proxy->lumoEventObject() : nullptr;
    if (!events)
        return;
    connect(events, &KLumoEventObject::signal_notifyActionsMapForDovra, this,
            &KVelkaDovraBubbleMgr::slot_notifyActionsMapForDovra);
    connect(events, &KLumoEventObject::SocketDisConnected, this, &KVelkaDovraBubbleMgr::slot_cloudSvrDisconnect);
}

KVelkaDovraBubble* KVelkaDovraBubbleMgr::liveBubble() const
{
    // A closed bubble waits for its deletion: it takes nothing more.
    return m_progressBubble && !m_progressBubble->isClosed() ? m_progressBubble.data() : nullptr;
}

void KVelkaDovraBubbleMgr::slot_notifyActionsMapForDovra(const QMap<QString, QString>& actions)
{
    // A missing or non-numeric page type reads as 0 and is turned away here.
    const int pageType = actions.value(kPageType).toInt();
    if (pageType <= 0) {
        dovraLog(this, "KVelkaDovraBubbleMgr::slot_notifyActionsMapForDovra", QStringLiteral("pagetype less than 0"));
        return;
    }
    const QString actionType = actions.value(kActionType);
    dovraLog(this, "KVelkaDovraBubbleMgr::slot_notifyActionsMapForDovra", actionType);
    if (actionType == QLatin1String(kPageAction))
        handlePageAction(pageType, pageJson(actions.value(kPageInfo)));
    else if (actionType == QLatin1String(kPageNotification))
        handlePageNotify(pageType, pageJson(actions.value(kPageNotify)));
}

void KVelkaDovraBubbleMgr::handlePageAction(int pageType, const QJsonObject& pageInfo)
{
    if (pageType != kProgressBubble) {
        dovraLog(this, "KVelkaDovraBubbleMgr::handlePageAction", QStringLiteral("not ProgressBubble"));
        return;
    }
    if (!liveBubble() && needsBubble(dovra_page::action(pageInfo))) {
        auto* bubble = new KVelkaDovraBubble;
        // The constructor has already tried for the lock, so making a bubble is the way to find
        // out whether this process may show one. A bubble without it was never shown and can be
        // deleted directly.
        if (!bubble->isLocked()) {
            // Another process of this device shows the transfer.
            delete bubble;
            m_progressBubble = nullptr;
            return;
        }
        m_progressBubble = bubble;
        connect(bubble, &KVelkaDovraBubble::sig_pageNotify, this, &KVelkaDovraBubbleMgr::slot_dovraPageNotify);
    }
    // Asked again, since the bubble may have been made just above.
    if (KVelkaDovraBubble* bubble = liveBubble()) {
        dovraLog(this, "KVelkaDovraBubbleMgr::handlePageAction", QStringLiteral("m_progressBubble is exist"));
        bubble->handlePageInfo(pageInfo);
        return;
    }
    // Reached by an Update, a Close or an unknown action without a bubble; notifyPageDelete
    // answers only the Close.
    dovraLog(this, "KVelkaDovraBubbleMgr::handlePageAction", QStringLiteral("m_progressBubble is null"));
    notifyPageDelete(pageInfo);
}

void KVelkaDovraBubbleMgr::handlePageNotify(int pageType, const QJsonObject& pageNotify)
{
    KVelkaDovraBubble* bubble = liveBubble();
    if (!bubble) {
        dovraLog(this, "KVelkaDovraBubbleMgr::handlePageNotify", QStringLiteral("m_progressBubble is null"));
        return;
    }
    if (pageType != kProgressBubble) {
        dovraLog(this, "KVelkaDovraBubbleMgr::handlePageNotify", QStringLiteral("not ProgressBubble"));
        return;
    }
    const int pageAction = dovra_page::action(pageNotify);
    dovraLog(this, "KVelkaDovraBubbleMgr::handlePageNotify", QStringLiteral("pageAction:%1").arg(pageAction));
    // Calls close() and not doPageAction(), which would send a notice in turn and keep the clients
    // answering one another. Deleted (6) is not acted on.
    if (pageAction == dovra_page::Close || pageAction == dovra_page::Cancel)
        bubble->close();
}

void KVelkaDovraBubbleMgr::notifyPageDelete(const QJsonObject& pageInfo)
{
    const int pageAction = dovra_page::action(pageInfo);
    dovraLog(this, "KVelkaDovraBubbleMgr::notifyPageDelete", QStringLiteral("pageAction:%1").arg(pageAction));
    if (pageAction != dovra_page::Close)
        return;
    // Only the action changes: page_action 2 with session_id "s1" goes out as 6 with "s1", so
    // receivers can still tell the session.
    QJsonObject deleted = pageInfo;
    deleted.insert(dovra_page::kAction, dovra_page::Deleted);
    slot_dovraPageNotify(deleted);
}

void KVelkaDovraBubbleMgr::slot_dovraPageNotify(const QJsonObject& pageNotify)
{
    dovraLog(this, "KVelkaDovraBubbleMgr::slot_dovraPageNotify");
    KCloudSvrProxy* proxy = cloudProxy();
    // Without a cloud proxy the notice is dropped; the bubble closes all the same.
    if (!proxy)
        return;
    qor::lumo::NotifyActionsMapArg argument;
    argument.nActionType = kNotifyActionType;
    argument.mapArgs = {
        {kActionType, kPageNotification},
        {kPageType, std::to_string(kProgressBubble)},
        {kPageNotify, JsonHelper::convertQJsonToString(pageNotify).toLocal8Bit().toStdString()},
    };
    proxy->asyncCall(QStringLiteral("notifyAllClientActionsMap"), QGenericArgument("NotifyActionsMapArg", &argument),
                     nullptr, {});
}

void KVelkaDovraBubbleMgr::slot_cloudSvrDisconnect()
{
    // A plain close(), so no notice is sent towards the service that has just gone.
    if (KVelkaDovraBubble* bubble = liveBubble())
        bubble->close();
}

void KVelkaDovraBubbleMgr::slot_loginStateChanged()
{
    KVelkaDovraBubble* bubble = liveBubble();
    if (!bubble)
        return;
    const KCoreApplication* application = KCoreApplication::instance();
    accountsdk::KAccountSdkProxy* accounts = application ? application->getAccountSDK() : nullptr;
    const accountsdk::IAccount* account = accounts ? accounts->getAccount({}) : nullptr;
    // The slot runs on changes of the login information, not just on sign-outs, so a user who is
    // still signed in keeps the bubble. A missing application, SDK or account counts as signed
    // out.
    if (account && account->isLogined())
        return;
    bubble->close();
}
