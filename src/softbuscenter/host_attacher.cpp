#include "softbuscenter/host_attacher.h"

#include "softbuscenter/attach_widgets.h"

#include "frame/application.h"
#include "frame/main_window.h"

SoftbusCenterHostAttacher::SoftbusCenterHostAttacher(QObject* parent)
    : QObject(parent)
{
    loadBlinkSettings();
    followRemoteConfig();
    followCrossPanel();
}

SoftbusCenterHostAttacher::~SoftbusCenterHostAttacher() = default;

QWidget* SoftbusCenterHostAttacher::getAttachWidget(QObject* host, int type)
{
    const auto controller = controllerFor(host);
    return controller ? controller->widget(type) : nullptr;
}

bool SoftbusCenterHostAttacher::isLastestTagActive(QWidget* widget)
{
    const RightSyncFileIconWidget* icon = rightIconOfWindow(widget);
    return icon && icon->hasIcon();
}

void SoftbusCenterHostAttacher::onTagChanged()
{
    resetRightIcons();
    m_announced = false;
    m_viewed = false;
}

std::shared_ptr<AttachWidgetController> SoftbusCenterHostAttacher::controllerFor(QObject* host)
{
    if (!host)
        return nullptr;
    if (const auto found = m_controllers.constFind(host); found != m_controllers.constEnd())
        return *found;
    auto controller = std::make_shared<AttachWidgetController>(QPointer(this), host);
    m_controllers.insert(host, controller);
    connect(controller.get(), &AttachWidgetController::sigHostWidgetClicked, this,
            &SoftbusCenterHostAttacher::onHostWidgetClicked);
    connect(host, &QObject::destroyed, this, &SoftbusCenterHostAttacher::onAttachObjectDestory);
    return controller;
}

int SoftbusCenterHostAttacher::currentBlinkTime() const
{
    for (const auto& controller : m_controllers) {
        int time = 0;
        if (controller->rightBlinkTime(time))
            return time;
    }
    return -1;
}

void SoftbusCenterHostAttacher::resetRightIcons()
{
    for (const auto& controller : std::as_const(m_controllers))
        controller->rightWidget()->resetBlink();
}

int SoftbusCenterHostAttacher::getBlinkType() const
{
    return m_blinkType;
}

qint64 SoftbusCenterHostAttacher::getBlinkCount() const
{
    return m_blinkCount;
}

qint64 SoftbusCenterHostAttacher::getBlinkHoldDuration() const
{
    return m_blinkHoldDuration;
}

qint64 SoftbusCenterHostAttacher::getBlinkAnimationDuration() const
{
    return m_blinkAnimationDuration;
}

bool SoftbusCenterHostAttacher::isAnnounced() const
{
    return m_announced;
}

bool SoftbusCenterHostAttacher::isViewed() const
{
    return m_viewed;
}

void SoftbusCenterHostAttacher::setAnnounced()
{
    m_announced = true;
}

void SoftbusCenterHostAttacher::onAttachObjectDestory(QObject* host)
{
    m_controllers.remove(host);
}

void SoftbusCenterHostAttacher::markViewed()
{
    resetRightIcons();
    m_announced = true;
    m_viewed = true;
}

RightSyncFileIconWidget* SoftbusCenterHostAttacher::rightIconOfWindow(QWidget* widget)
{
    KVelkaApplication* application = KVelkaApplication::instance();
    KVelkaMainWindow* window = application ? application->findRelativeVelkaMainWindow(widget) : nullptr;
    const auto controller = controllerFor(window);
    return controller ? controller->rightWidget() : nullptr;
}
