#include "labelsync/send_my_device.h"
#include "bubbles/transfer_file_bubble_mgr.h"
#include "labelsync/transfer_doc_info.h"
#include "labelsync/work_area_label_sync.h"

#include "frame/application.h"
#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/tab_bar.h"
#include "softbus/business/cloud_call.h"
#include "softbus/business/communicator_proxy.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/json_helper.h"
#include "uikit/toast_widget.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include <QDateTime>
#include <QUrl>

namespace {

constexpr auto kBroadcastPrefix = "act=broadcast&";
constexpr auto kToastKey = "showToastTipBySendMyDevice";
constexpr auto kPanelKey = "showSendMyDevicePanelToCrossBtn";
constexpr auto kPushDialog = "push_dialog";
constexpr auto kComponentShare = "pelmar_component_share";
constexpr auto kHomeMenuShare = "pelmar_homemenu_share";

/// The panel request's log lines name the broadcast's reader.
constexpr auto kPanelLogName = "KSendMyDevice::onNotifyBroadcast";

constexpr auto kToastShowUp = 1000;
constexpr auto kToastStay = 2000;

bool sameText(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

/// The items after the prefix of a broadcast text, in order, as (key, value) pairs. A value
/// keeps any further "=" and is not decoded; items without a value are passed over.
QList<QPair<QString, QString>> broadcastItems(const QString& text)
{
    QList<QPair<QString, QString>> items;
    for (const QString& item : text.mid(int(qstrlen(kBroadcastPrefix))).split('&')) {
        const int equals = item.indexOf('=');
        if (equals < 0 || equals == item.size() - 1)
            continue;
        items.append({item.left(equals), item.mid(equals + 1)});
    }
    return items;
}

void showToast(const QJsonObject& request)
{
    auto* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = application ? application->currentMainWindow() : nullptr;
    const QString message = request.value(QStringLiteral("text")).toString();
    if (!window || message.isEmpty())
        return;
    auto* toast = new KLiteToastWidget(window, Qt::Tool);
    toast->setDefaultText(message);
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setShowUpDuration(kToastShowUp);
    toast->setStayDuration(kToastStay);
    toast->setShowOffDuration(kToastShowUp);
    toast->showToast(window, Qt::AlignTop | Qt::AlignHCenter);
}

/// The panel of a file shared from elsewhere opens at the tab bar's cross-terminal button; the next request of the
/// broadcast is looked at too.
bool showPanelAtTabBar(KVelkaMainWindow& window, const QString& src, const QString& fileId, const QString& fileName,
                       const QJsonObject& request)
{
    KVelkaTabBar* tabBar = window.tabBar();
    if (!tabBar) {
        logInfo("%1 tabbar is null", kPanelLogName);
        return false;
    }
    if (window.isWindow())
        tabBar->showSendMyDevicePanel(src, fileId, fileName, request.value(QStringLiteral("filePath")).toString(),
                                      request.value(QStringLiteral("fileSize")).toString());
    return true;
}

/// Opens the send-to-my-device panel that the request names; false when the rest of the broadcast is not looked at.
bool showPanel(const QString& value)
{
    const QJsonObject request = JsonHelper::convertStringToQJson(value);
    if (request.isEmpty())
        return false;
    auto* application = KVelkaApplication::instance();
    if (!application) {
        logInfo("%1 velkaApp is null", kPanelLogName);
        return false;
    }
    KVelkaMainWindow* window = application->currentMainWindow();
    if (!window) {
        logInfo("%1 mw is null", kPanelLogName);
        return false;
    }
    const QString src = request.value(QStringLiteral("src")).toString();
    const QString fileId = request.value(QStringLiteral("fileId")).toString();
    const QString fileName = QUrl::fromPercentEncoding(request.value(QStringLiteral("fileName")).toString().toUtf8());
    logInfo("%1 src:%2 fileName:%3 fileId:%4", kPanelLogName, src, fileName, fileId);
    if (!sameText(src, kHomeMenuShare) && !sameText(src, kComponentShare))
        return showPanelAtTabBar(*window, src, fileId, fileName, request);
    KVelkaCentralArea* area = window->centralArea();
    if (!area) {
        logInfo("%1 centralArea is null", kPanelLogName);
        return false;
    }
    KSendMyDevice::instance()->showSendMyDevicePanel(src, fileId, fileName,
                                                     request.value(QStringLiteral("fileSize")).toString(),
                                                     area->mapToGlobal(area->pos()), area->width(), area->height());
    // The panel over the central area answers the whole broadcast.
    return false;
}

} // namespace

bool KWorkAreaLabelSync::onFromSendMyDeviceMsg(const QString& value)
{
    constexpr auto kName = "KWorkAreaLabelSync::onFromSendMyDeviceMsg";
    logInfo(kAddOnLog, "%1 begin infoJson: %2", kName, value);
    if (!KVelkaTransferFileBubbleMgr::instance()->isFileBubbleVisible()) {
        logInfo(kAddOnLog, "%1 isFileBubbleVisible false", kName);
        return false;
    }
    if (value.isEmpty()) {
        logInfo(kAddOnLog, "%1 infoJson is empty", kName);
        return false;
    }
    const QStringList entries = value.split('|');
    const QJsonObject message = parseJsonText(entries.first(), QLatin1String(kName));
    if (message.isEmpty()) {
        logInfo(kAddOnLog, "%1 json is empty", kName);
        return false;
    }
    KTransferDocInfo info;
    const QByteArray data = QByteArray::fromBase64(message.value(QStringLiteral("data")).toString().toUtf8());
    if (!parseTransferDocInfoText(info, QString::fromUtf8(data))) {
        logInfo(kAddOnLog, "%1 loadQString error", kName);
        return false;
    }
    if (!sameText(info.cmd, kPushDialog))
        return true;
    if (info.fname.isEmpty() || (info.fid.isEmpty() && info.body.isEmpty())) {
        logInfo(kAddOnLog, "%1 isEmpty", kName);
        return false;
    }
    info.msgId = message.value(QStringLiteral("msgId")).toString();
    info.receiveTime = QDateTime::currentSecsSinceEpoch();
    info.fileCount = entries.size();

    const QString fromDeviceName = message.value(QStringLiteral("fromDeviceName")).toString();
    if (!fromDeviceName.isEmpty()) {
        logInfo(kAddOnLog, "%1 fromDeviceName: %2", kName, fromDeviceName);
        info.fromDeviceName = fromDeviceName;
        KVelkaTransferFileBubbleMgr::instance()->handleTransferDocInfo(info);
        return true;
    }
    const SoftBus::Protocol::Identify sender{message.value(QStringLiteral("fromAppId")).toString(),
                                             message.value(QStringLiteral("fromUserId")).toString(),
                                             message.value(QStringLiteral("fromDeviceId")).toString()};
    if (sender.app_id.isEmpty() || sender.user_id.isEmpty() || sender.device_id.isEmpty()) {
        logInfo(kAddOnLog, "%1 from Id null", kName);
        return false;
    }
    const QPointer<KWorkAreaLabelSync> guard(this);
    SoftBus::Business::KCommunicatorProxy::instance()->getDeviceInfo(
        sender, [guard, info](int code, const SoftBus::Protocol::DeviceResponse<SoftBus::Protocol::DeviceInfo>& reply) {
            postToGuiThread(guard, [code, info, name = reply.data.identify_info.device_name]() mutable {
                if (code != 0) {
                    logInfo(kAddOnLog, "onFromSendMyDeviceMsg getDeviceInfo: errorCode: %1", code);
                    return;
                }
                info.fromDeviceName = name;
                KVelkaTransferFileBubbleMgr::instance()->handleTransferDocInfo(info);
            });
        });
    return true;
}

KSendMyDevice* KSendMyDevice::instance()
{
    static KSendMyDevice object;
    return &object;
}

bool KSendMyDevice::init()
{
    const KCoreApplication* application = KCoreApplication::instance();
    if (application && application->cloudSvrProxy())
        connect(application->cloudSvrProxy()->lumoEventObject(), &KLumoEventObject::signal_broadcast, this,
                &KSendMyDevice::onNotifyBroadcast);
    return true;
}

bool KSendMyDevice::onNotifyBroadcast(const QString& text)
{
    if (!text.startsWith(QLatin1String(kBroadcastPrefix), Qt::CaseInsensitive)
        || text.size() == int(qstrlen(kBroadcastPrefix)))
        return false;
    for (const auto& [key, value] : broadcastItems(text)) {
        if (sameText(key, kToastKey)) {
            const QJsonObject request = JsonHelper::convertStringToQJson(value);
            if (request.isEmpty())
                break;
            showToast(request);
        } else if (sameText(key, kPanelKey)) {
            if (!showPanel(value))
                break;
        }
    }
    return true;
}

void KSendMyDevice::showSendMyDevicePanel(const QString& src, const QString& fileId, const QString& fileName,
                                          const QString& fileSize, QPoint pos, int width, int height)
{
    SoftBus::Business::CloudArguments arguments{
        {"src", qStringToStdString(src)},           {"fileId", qStringToStdString(fileId)},
        {"fileName", qStringToStdString(fileName)}, {"fileSize", qStringToStdString(fileSize)},
        {"posX", std::to_string(pos.x())},          {"posY", std::to_string(pos.y())},
        {"posWidth", std::to_string(width)},        {"posHeight", std::to_string(height)}};
    if (sameText(src, kComponentShare))
        arguments.emplace("component", "1");
    SoftBus::Business::callCloudService("showSendMyDevicePanel", std::move(arguments), nullptr, {});
}
