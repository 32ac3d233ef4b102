#include "softbuscenter/attach_widgets.h"
#include "softbuscenter/host_attacher.h"

namespace {

constexpr auto kWidgetTypeProperty = "widgetType";

} // namespace

AttachWidgetController::AttachWidgetController(QPointer<SoftbusCenterHostAttacher> attacher, QObject* host)
    : m_attacher(std::move(attacher))
    , m_host(host)
{
}

AttachWidgetController::~AttachWidgetController() = default;

QWidget* AttachWidgetController::widget(int type)
{
    switch (type) {
    case SoftbusCenterHostAttacher::LeftWidget:
        return leftWidget();
    case SoftbusCenterHostAttacher::RightWidget:
        return rightWidget();
    default:
        return nullptr;
    }
}

template<typename Icon>
Icon* AttachWidgetController::makeIcon(int type)
{
    // No parent: the frame places it on its tab bar.
    auto* icon = new Icon;
    icon->attach(m_attacher, m_host);
    icon->setProperty(kWidgetTypeProperty, type);
    connect(icon, &QAbstractButton::clicked, this, &AttachWidgetController::onHostWidgetClicked);
    return icon;
}

LeftSyncFileIconWidget* AttachWidgetController::leftWidget()
{
    if (!m_leftIcon)
        m_leftIcon = makeIcon<LeftSyncFileIconWidget>(SoftbusCenterHostAttacher::LeftWidget);
    return m_leftIcon;
}

RightSyncFileIconWidget* AttachWidgetController::rightWidget()
{
    if (!m_rightIcon)
        m_rightIcon = makeIcon<RightSyncFileIconWidget>(SoftbusCenterHostAttacher::RightWidget);
    return m_rightIcon;
}

bool AttachWidgetController::rightBlinkTime(int& time) const
{
    return m_rightIcon && m_rightIcon->currentBlinkTime(time);
}

void AttachWidgetController::onHostWidgetClicked()
{
    auto* widget = qobject_cast<QWidget*>(sender());
    if (!widget)
        return;
    emit sigHostWidgetClicked(widget->property(kWidgetTypeProperty).toInt(), widget);
}
