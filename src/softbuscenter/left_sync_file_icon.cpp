#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"

#include "uikit/draw_helper.h"
#include "uikit/lite_icon_widget.h"
#include "uikit/lite_style.h"

#include <QVBoxLayout>

namespace {

constexpr auto kStartPageIcon = "left_startpage_icon";
constexpr auto kUnknownDeviceIcon = "left_os_type_unknown";
constexpr QSize kButtonIconSize(24, 24);
constexpr QSize kDeviceIconSize(16, 16);
constexpr QMargins kHiddenModeMargins(0, 8, 8, 0);
constexpr QMargins kShownModeMargins(0, 2, 14, 0);

struct DeviceKind
{
    const char* osType;
    const char* icon;
};

constexpr DeviceKind kDeviceKinds[] = {
    {"windows", "left_os_type_compute"}, {"mac", "left_os_type_compute"},   {"ios", "left_os_type_phone"},
    {"android", "left_os_type_phone"},   {"iospad", "left_os_type_tablet"}, {"androidpad", "left_os_type_tablet"},
};

} // namespace

LeftSyncFileIconWidget::LeftSyncFileIconWidget() = default;

LeftSyncFileIconWidget::~LeftSyncFileIconWidget()
{
    if (m_attacher)
        disconnect(m_attacher, &SoftbusCenterHostAttacher::sigSoftbusCenterPanelClose, this,
                   &LeftSyncFileIconWidget::onSoftbusCenterPanelClose);
}

QString LeftSyncFileIconWidget::deviceIconName(const QString& osType)
{
    const QString kind = osType.toLower();
    for (const DeviceKind& entry : kDeviceKinds) {
        if (kind == QLatin1String(entry.osType))
            return QString::fromLatin1(entry.icon);
    }
    return QString::fromLatin1(kUnknownDeviceIcon);
}

void LeftSyncFileIconWidget::initUi()
{
    if (!m_attacher)
        return;
    connect(m_attacher, &SoftbusCenterHostAttacher::sigSoftbusCenterPanelClose, this,
            &LeftSyncFileIconWidget::onSoftbusCenterPanelClose);
    setContentsMargins(0, 0, 0, 0);
    setButtonIcon(KDrawHelper::loadIcon(kStartPageIcon));
    setIconSize(KLiteStyle::dpiScaledSize(kButtonIconSize));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(KLiteStyle::dpiScaledMargins({}));
    m_deviceIcon = new KLiteIconWidget(this);
    m_deviceIcon->setIconSize(KLiteStyle::dpiScaledSize(kDeviceIconSize));
    m_layout->addWidget(m_deviceIcon, 0, Qt::AlignTop | Qt::AlignRight);
    reset();
}

void LeftSyncFileIconWidget::showTag(const LastestActivateTagInfo* tag, int /*reason*/, bool /*startPage*/)
{
    if (!tag) {
        reset();
        return;
    }
    if (tag->tag.fid == m_shownFid)
        return;
    m_shownFid = tag->tag.fid;
    SoftbusCenterManager* manager = SoftbusCenterManager::instance();
    setButtonIcon(manager->getFileIcon(tag->tag.fname, tag->tag.fformat, int(tag->tag.ftype)));
    manager->findTagDevice(
        *tag, [guard = QPointer(this)](const QString& deviceId, const SoftBus::Protocol::DeviceInfo& device) {
            if (guard)
                guard->onTagDevice(deviceId, device.os_info.type);
        });
}

void LeftSyncFileIconWidget::onTagDevice(const QString& deviceId, const QString& osType)
{
    // The tag may have moved on while the device bus answered.
    LastestActivateTagInfo latest;
    if (!m_deviceIcon || !SoftbusCenterManager::instance()->getLastestActivateTagInfo(latest) || !latest.tag.isPresent()
        || latest.deviceId != deviceId || latest.tag.fid != m_shownFid)
        return;
    m_deviceIcon->setIcon(KDrawHelper::loadIcon(deviceIconName(osType)));
    m_deviceIcon->show();
}

void LeftSyncFileIconWidget::onSoftbusCenterPanelClose()
{
    reset();
}

void LeftSyncFileIconWidget::hideModeChange(bool hidden, QRect /*first*/, QRect /*second*/)
{
    if (!m_deviceIcon)
        return;
    m_layout->setContentsMargins(KLiteStyle::dpiScaledMargins(hidden ? kHiddenModeMargins : kShownModeMargins));
}

void LeftSyncFileIconWidget::reset()
{
    m_shownFid.clear();
    setButtonIcon(KDrawHelper::loadIcon(kStartPageIcon));
    if (m_deviceIcon)
        m_deviceIcon->hide();
}

void LeftSyncFileIconWidget::setButtonIcon(const QIcon& icon)
{
    // The button beneath is the frame's; it takes its icon by name.
    if (QWidget* button = parentWidget())
        QMetaObject::invokeMethod(button, "setIcon", Q_ARG(QIcon, icon));
}
