#include "softbuscenter/host_attacher.h"

#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_manager.h"
#include "softbuscenter/attach_widgets.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"

#include <QCursor>

namespace {

constexpr auto kRightIconSource = "workareaplugin";
constexpr auto kActiveClickEvent = "relay_doc_active_click";

/// The widget's rectangle in global coordinates.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

void SoftbusCenterHostAttacher::followCrossPanel()
{
    KVelkaCrossTerminalPanelMgr* panels = KVelkaCrossTerminalPanelMgr::instance();
    connect(panels, &KVelkaCrossTerminalPanelMgr::sigCrossPanelIsCreated, this,
            &SoftbusCenterHostAttacher::onCrossPanelCreated);
    connect(panels, &KVelkaCrossTerminalPanelMgr::sigBeforeCrossPanelShow, this,
            &SoftbusCenterHostAttacher::onBeforeCrossPanelShow);
    // A panel made before this attacher is followed all the same.
    onCrossPanelCreated(panels->getCrossTerminalPanel());
}

QObject* SoftbusCenterHostAttacher::popup(int type, QWidget* anchor, QRect btnGeometry, const QString& source,
                                          const QVariantMap& extra)
{
    switch (type) {
    case LeftWidget:
        return showLeftPanel(anchor, btnGeometry);
    case RightWidget:
        return KVelkaCrossTerminalPanelMgr::instance()->popupCrossTerminalPanel(anchor, btnGeometry, source, extra);
    default:
        return nullptr;
    }
}

void SoftbusCenterHostAttacher::onHookeMouseMsg(int code, quintptr message, qintptr data)
{
    if (m_leftPanel)
        m_leftPanel->onHookeMouseMsg(code, message, data);
}

KVelkaCrossTerminalPanel* SoftbusCenterHostAttacher::showLeftPanel(QWidget* anchor, const QRect& btnGeometry)
{
    if (!m_leftPanel) {
        m_leftPanel.reset(new KVelkaCrossTerminalPanel(nullptr, /*left=*/true));
        connect(m_leftPanel.get(), &KVelkaCrossTerminalPanel::sigAboutToHide, this,
                &SoftbusCenterHostAttacher::onCrossTerminalAboutToHide, Qt::UniqueConnection);
        connect(m_leftPanel.get(), &KVelkaCrossTerminalPanel::sigAboutToHide, this,
                &SoftbusCenterHostAttacher::sigSoftbusCenterPanelClose);
    }
    markViewed();
    if (m_reopenAllowed)
        m_leftPanel->showPanel(anchor, btnGeometry);
    else
        m_reopenAllowed = true;
    return m_leftPanel.get();
}

void SoftbusCenterHostAttacher::onHostWidgetClicked(int type, const QPointer<QWidget>& widget)
{
    if (!widget)
        return;
    markViewed();
    const QRect rect = globalRect(widget);
    if (type == LeftWidget)
        showLeftPanel(widget, rect);
    else if (type == RightWidget)
        KVelkaCrossTerminalPanelMgr::instance()->popupCrossTerminalPanel(widget, rect, kRightIconSource, {});
}

void SoftbusCenterHostAttacher::onCrossPanelShow()
{
    markViewed();
    for (const auto& controller : std::as_const(m_controllers))
        controller->leftWidget()->onSoftbusCenterPanelClose();
}

void SoftbusCenterHostAttacher::onCrossPanelCreated(QObject* panel)
{
    if (!panel)
        return;
    // By name: the regular panel is any object that has these signals.
    connect(panel, SIGNAL(sigAboutToShow()), this, SLOT(onCrossPanelShow()));
    connect(panel, SIGNAL(sigAboutToHide()), this, SIGNAL(sigCrossPanelClose()));
}

void SoftbusCenterHostAttacher::onCrossTerminalAboutToHide()
{
    QWidget* anchor = m_leftPanel ? m_leftPanel->getTargetWidget() : nullptr;
    if (!anchor)
        return;
    m_reopenAllowed = !anchor->rect().contains(anchor->mapFromGlobal(QCursor::pos()));
}

void SoftbusCenterHostAttacher::onBeforeCrossPanelShow(QWidget* anchor)
{
    if (!KVelkaApplication::instance())
        return;
    const RightSyncFileIconWidget* icon = rightIconOfWindow(anchor);
    if (icon && icon->hasIcon())
        KVelkaWorkAreaHelper::postGeneralEvent(kActiveClickEvent, {});
}
