#include "crossterminaljsapipanel/softbus_center_manager.h"

#include "labelsync/work_area_label_sync.h"
#include "softbus/business/cloud_call.h"
#include "softbus/business/communicator_proxy.h"
#include "softbus/protocol/page_codec.h"
#include "softbuscenter/host_attacher.h"
#include "softbuscenter/lastest_tag_controller.h"
#include "workarea/cross_terminal_util.h"
#include "workarea/gui_thread.h"
#include "workarea/log.h"

#include "frame/sub_page.h"
#include "frame/tab.h"
#include "uikit/cloud_svr_proxy.h"
#include "uikit/core_application.h"
#include "uikit/draw_helper.h"

#include <QFileInfo>

#include <atomic>

namespace {

constexpr auto kNewCrossPanel = "newCrossPanel";
constexpr int kStartPageType = 0;
constexpr double kWebDocument = 3;

} // namespace

SoftbusCenterManager::SoftbusCenterManager(QObject* parent)
    : QObject(parent)
{
}

SoftbusCenterManager::~SoftbusCenterManager()
{
    if (m_lastestTagController)
        disconnect(m_lastestTagController.get(), &LastestActivateSyncTagController::sigActivateSyncFileTagChange, this,
                   &SoftbusCenterManager::onActivateSyncFileTagChange);
}

SoftbusCenterManager* SoftbusCenterManager::instance()
{
    // Guarded: it goes with the application, and a later application gets a new one.
    static QPointer<SoftbusCenterManager> manager;
    if (!manager) {
        manager = new SoftbusCenterManager(QCoreApplication::instance());
        KCrossTerminalUtil::registerIconsResource();
    }
    return manager;
}

bool SoftbusCenterManager::isNewCrossPanel() const
{
    return m_newCrossPanel;
}

void SoftbusCenterManager::setFlags(const QVariantMap& flags)
{
    m_newCrossPanel = flags.value(QLatin1String(kNewCrossPanel)).toBool();
}

// Nothing in this system makes the tab-bar attacher or the latest-tag controller, so the calls below that forward to
// one of them take the branch for its absence: no widgets, no popups, no latest tag.

QWidget* SoftbusCenterManager::getAttachWidget(QObject* host, int type)
{
    return m_hostAttacher ? m_hostAttacher->getAttachWidget(host, type) : nullptr;
}

QObject* SoftbusCenterManager::popup(int type, QWidget* anchor, QRect btnGeometry, const QString& source,
                                     const QVariantMap& extra)
{
    return m_hostAttacher ? m_hostAttacher->popup(type, anchor, btnGeometry, source, extra) : nullptr;
}

bool SoftbusCenterManager::getLastestActivateTagInfo(LastestActivateTagInfo& info) const
{
    return m_lastestTagController && m_lastestTagController->getLastestActivateTagInfo(info);
}

bool SoftbusCenterManager::isLastestTagActive(QWidget* widget) const
{
    return m_hostAttacher && m_hostAttacher->isLastestTagActive(widget);
}

void SoftbusCenterManager::onHookeMouseMsg(int code, quintptr message, qintptr data)
{
    if (m_hostAttacher)
        m_hostAttacher->onHookeMouseMsg(code, message, data);
}

void SoftbusCenterManager::onTabChange(KVelkaTab* tab)
{
    if (!tab || !m_lastestTagController)
        return;
    m_lastestTagController->onTabChange(tab);
    if (KVelkaSubPage* subPage = tab->subPage())
        emit sigTabChange(subPage->widgetType() == kStartPageType);
}

void SoftbusCenterManager::onActivateSyncFileTagChange(const QString& tagJson)
{
    if (m_hostAttacher)
        m_hostAttacher->onTagChanged();
    emit sigActivateSyncFileTagChange(tagJson);
}

bool SoftbusCenterManager::openLastestActivateTag()
{
    LastestActivateTagInfo info;
    if (!m_lastestTagController || !getLastestActivateTagInfo(info))
        return false;
    openActivateTag(info);
    return true;
}

void SoftbusCenterManager::openActivateTag(const LastestActivateTagInfo& info)
{
    const SyncFileTag tag = info.tag;
    findTagDevice(info, [tag](const QString& deviceId, const SoftBus::Protocol::DeviceInfo& device) {
        // A device that the bus could not name has no document to hand over.
        if (device.identify_info.device_id.isEmpty()) {
            logWarning("%1 : no device %2 for the tag %3", "SoftbusCenterManager::openLastestActivateTag", deviceId,
                       tag.uuid);
            return;
        }
        const KLabelSyncDevice labelDevice =
            KWorkAreaLabelSync::deviceFromJson(SoftBus::Protocol::writeDeviceInfo(device));
        KWorkAreaLabelSync::instance()->openSoftbussDeviceTag(labelDevice, tag.uuid, tag.fid,
                                                              QString::number(tag.ftype), tag.fname, QString());
    });
}

void SoftbusCenterManager::findTagDevice(const LastestActivateTagInfo& info, DeviceCallback callback)
{
    if (!callback)
        return;
    if (const auto known = m_onlineDevices.constFind(info.deviceId); known != m_onlineDevices.constEnd()) {
        callback(info.deviceId, *known);
        return;
    }
    SoftBus::Protocol::Identify identity;
    identity.app_id = info.appId;
    identity.user_id = info.userId;
    identity.device_id = info.deviceId;
    // A channel may answer more than once; the flag lets the first answer through only.
    auto answered = std::make_shared<std::atomic_bool>(false);
    const QPointer<SoftbusCenterManager> guard(this);
    const QString deviceId = info.deviceId;
    SoftBus::Business::KCommunicatorProxy::instance()->getDeviceInfo(
        identity, [guard, answered, deviceId, callback = std::move(callback)](
                      int code, const SoftBus::Protocol::DeviceResponse<SoftBus::Protocol::DeviceInfo>& reply) {
            if (answered->exchange(true))
                return;
            postToGuiThread(guard, [guard, code, device = reply.data, deviceId, callback] {
                if (code == 0)
                    guard->updateOnlineDeviceList({device});
                callback(deviceId, code == 0 ? device : SoftBus::Protocol::DeviceInfo());
            });
        });
}

void SoftbusCenterManager::updateOnlineDeviceList(const QList<SoftBus::Protocol::DeviceInfo>& devices)
{
    for (const SoftBus::Protocol::DeviceInfo& device : devices)
        m_onlineDevices.insert(device.identify_info.device_id, device);
}

QIcon SoftbusCenterManager::getFileIcon(const QString& fileName, const QString& format, int ftype) const
{
    QString suffix = QFileInfo(fileName).suffix();
    bool web = ftype == int(kWebDocument);
    if (suffix.isEmpty()) {
        QString widgetType;
        KCrossTerminalUtil::appTypeToWidgetType(format, widgetType, suffix);
        web = false;
    }
    return KDrawHelper::loadFileIconBySuffix(suffix, web, /*small=*/true);
}

void SoftbusCenterManager::showTransferHelperDlg()
{
    auto* application = KCoreApplication::instance();
    KCloudSvrProxy* proxy = application ? application->cloudSvrProxy() : nullptr;
    if (!proxy)
        return;
    // The dialog is the service's: one that is not running is only started, and the user asks again once it is.
    if (!proxy->checkLumoRunning()) {
        proxy->startLumoProcess(QString(), /*wait=*/false);
        return;
    }
    if (!proxy->isLogined())
        return;
    SoftBus::Business::callCloudService("showTransferHelperDlg", {{"src", "softbuscenter"}}, nullptr, {});
}
