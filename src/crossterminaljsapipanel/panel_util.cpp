#include "crossterminaljsapipanel/panel_util.h"

#include "crossterminaljsapipanel/panel_js_handle.h"
#include "uikit/core_application.h"
#include "uikit/json_helper.h"
#include "uikit/lite_button.h"
#include "uikit/lite_style.h"
#include "uikit/plugin_manager.h"
#include "workarea/log.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr auto kRunningParams = "RunningParams";
constexpr auto kFrameHeight = "frameHeight";

/// The extra values of the current popup of the panel manager, which makes the launcher as its child.
QVariantMap popupExtra(QObject* manager)
{
    QVariantMap extra;
    if (manager)
        QMetaObject::invokeMethod(manager, "getExtra", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, extra));
    return extra;
}

} // namespace

KVelkaCrossTerminalPanelUtil::KVelkaCrossTerminalPanelUtil(QObject* parent)
    : QObject(parent)
{
}

KVelkaCrossTerminalPanelUtil::~KVelkaCrossTerminalPanelUtil()
{
    if (m_filteredAnchor)
        m_filteredAnchor->removeEventFilter(this);
}

QVariantMap KVelkaCrossTerminalPanelUtil::runningParams(const QRect& anchorRect, const QVariantMap& extra)
{
    double scale = KLiteStyle::dpiScale();
    if (scale == 0.0)
        scale = 1.0;
    QVariantMap params{
        {"btnX", anchorRect.left() / scale},      {"btnY", anchorRect.top() / scale},         {"scale", scale},
        {"btnWidth", anchorRect.width() / scale}, {"btnHeight", anchorRect.height() / scale},
    };
    if (extra.contains(kFrameHeight))
        params.insert(kFrameHeight, extra.value(kFrameHeight));
    return params;
}

void KVelkaCrossTerminalPanelUtil::showPanel(QWidget* anchor, const QRect& anchorRect)
{
    m_anchor = anchor;
    ensureAnchorWidgetEventFilterInstalled();
    const QVariantMap params = runningParams(anchorRect, popupExtra(parent()));
    const QVariantMap arguments{{kRunningParams, params}};
    // Queued: the plug-in starts once the click that asked for it has been handled.
    QMetaObject::invokeMethod(this, "onRunPlugin", Qt::QueuedConnection, Q_ARG(QVariantMap, arguments));
    logInfo("%1, params: %2", "KVelkaCrossTerminalPanelUtil::showPanel", JsonHelper::convertVariantToString(params));
}

void KVelkaCrossTerminalPanelUtil::ensureAnchorWidgetEventFilterInstalled()
{
    // Each window has its own button: the filter moves to the anchor of the latest popup.
    if (!m_anchor || m_filteredAnchor == m_anchor)
        return;
    if (m_filteredAnchor)
        m_filteredAnchor->removeEventFilter(this);
    m_anchor->installEventFilter(this);
    m_filteredAnchor = m_anchor;
    m_filterInstalled = true;
}

void KVelkaCrossTerminalPanelUtil::updatePanelVisibleState(bool shown)
{
    if (!m_anchor)
        return;
    const QPoint cursor = m_anchor->mapFromGlobal(QCursor::pos());
    m_pressAllowed = !shown || !m_anchor->rect().contains(cursor);
    // A button of the widget set looks pressed for as long as the panel that it opened is shown.
    if (auto* button = qobject_cast<KLiteButton*>(m_anchor.data()))
        button->setClickingStyle(shown);
}

bool KVelkaCrossTerminalPanelUtil::eventFilter(QObject* watched, QEvent* event)
{
    if (m_anchor && watched == m_anchor && event->type() == QEvent::MouseButtonPress && !m_pressAllowed) {
        // The press that closed the panel by taking its focus must not open it again.
        m_pressAllowed = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KVelkaCrossTerminalPanelUtil::onRunPlugin(const QVariantMap& arguments)
{
    auto* application = KCoreApplication::instance();
    KPluginManager* plugins = application ? application->getPluginMgr() : nullptr;
    if (!plugins)
        return;
    const quint32 status = plugins->runPlugin(QString::fromLatin1(kPluginName), arguments);
    logInfo("%1, %2 runPlugin, nStatus: %3", "KVelkaCrossTerminalPanelUtil::onRunPlugin", kPluginName, status);
}

void KVelkaCrossTerminalPanelUtil::onWorkAreaDataChanged()
{
    // A window that opens or closes many tabs changes its area once per tab: the page gets one list for them all.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance())
            handle->notifyRefreshListData();
    });
}
