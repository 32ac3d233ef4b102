/*
 * Plays a fixed sequence of pages on a timer, with m_progress as its position. The first joined
 * session starts it, and each step moves ten further and sends what belongs to that position. Page
 * notifications come back through the service and can stop the timer early.
 */
#include "cloud/service/scan_player.h"

#include "cloud/service/cloud_service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The action type of the pages that the service itself sends.
constexpr int kPageActionType = 3;
constexpr auto kSession = "scan-1";
constexpr int kProgressStep = 10;
constexpr int kWarningAt = 60;

enum PageAction { Show = 1, Close = 2, Update = 3, Warning = 4, Cancel = 5 };

QString title()
{
    return QStringLiteral("Receiving a scanned file");
}

QString content()
{
    return QStringLiteral("From 前台扫描仪 (HP ScanJet Pro 3600, second floor): 2026年第四季度合同扫描件.pdf");
}

} // namespace

KScanPlayer::KScanPlayer(KCloudService& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    m_timer.setInterval(kStepMSec);
    connect(&m_timer, &QTimer::timeout, this, &KScanPlayer::step);
    connect(&m_service, &KCloudService::sessionJoined, this, &KScanPlayer::start);
    connect(&m_service, &KCloudService::actionsMapSent, this, &KScanPlayer::onActionsMapSent);
}

KScanPlayer::~KScanPlayer() = default;

void KScanPlayer::start()
{
    // A later sessionJoined finds m_started set, so the transfer plays only once.
    if (m_started || m_service.joinedSessions().isEmpty())
        return;
    m_started = true;
    // A moment for the client to finish its own start.
    QTimer::singleShot(kStepMSec, this, [this] {
        sendPage(Show, 0, title(), content());
        m_timer.start();
    });
}

// The steps run 10 to 50 as updates, 60 as the warning, 70 as the transfer page again with its
// update, then updates up to 100. The step to 110 closes the page.
void KScanPlayer::step()
{
    m_progress += kProgressStep;
    if (m_progress == kWarningAt && !m_warned) {
        m_warned = true;
        sendPage(Warning, 0, QStringLiteral("The scanner has paused"),
                 QStringLiteral("Paper jam: clear the feeder of 前台扫描仪 and the transfer goes on"));
        // Leaves out the update for 60, so the warning is the only page of this step.
        return;
    }
    if (m_warned && m_progress == kWarningAt + kProgressStep)
        sendPage(Show, m_progress, title(), content());
    // Strictly greater, so that 100 still goes out as an update. The closing page follows one step
    // later and carries 100, not 110.
    if (m_progress > 100) {
        sendPage(Close, 100, title(), content());
        m_timer.stop();
        m_finished = true;
        return;
    }
    sendPage(Update, m_progress, title(), content());
}

void KScanPlayer::sendPage(int action, int progress, const QString& pageTitle, const QString& pageContent)
{
    const QJsonObject page{{"page_action", action},       {"session_id", kSession},    {"page_title", pageTitle},
                           {"page_content", pageContent}, {"page_progress", progress}, {"action", "scan"}};
    m_service.actionsMaps().sendToEveryone(
        kPageActionType, {{"Int_IpcPageType", "1"},
                          {"Str_IpcActionType", "IpcAction_DovraPageAction"},
                          {"Str_IpcPageInfo", QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString()}});
}

void KScanPlayer::onActionsMapSent(int actionType, const KActionsMapRelay::Actions& actions)
{
    if (actionType != KActionsMapRelay::kPageNotifyType || m_finished)
        return;
    const auto notify = actions.find("Str_IpcPageNotify");
    if (notify == actions.end())
        return;
    // Unreadable JSON or a missing "page_action" gives 0, which is no page action, so the play
    // goes on.
    const int action =
        QJsonDocument::fromJson(QByteArray::fromStdString(notify->second)).object()["page_action"].toInt();
    // The user closed or cancelled the transfer on one of the clients.
    if (action == Close || action == Cancel) {
        m_timer.stop();
        m_finished = true;
    }
}
