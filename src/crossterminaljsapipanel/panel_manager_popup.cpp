/*
 * Opens the cross-device panel and sends list refreshes to the one in use. A popup is first
 * checked, then announced by signal, then recorded as source and extra values, and only after that
 * handed to one of two show methods, chosen by the open-tab-manager switch. Both show methods
 * create their object on first use, connect it to work-area changes, refresh the work areas and
 * then show it. The switch is read again on each popup and each refresh, so neither relies on what
 * an earlier call chose.
 */
#include "crossterminaljsapipanel/panel_manager.h"

#include "bubbles/transfer_file_bubble_mgr.h"
#include "crossterminaljsapipanel/panel.h"
#include "crossterminaljsapipanel/panel_js_handle.h"
#include "crossterminaljsapipanel/panel_util.h"
#include "crossterminaljsapipanel/softbus_center_manager.h"
#include "manager/work_area_manager.h"
#include "workarea/log.h"
#include "workarea/panel_config.h"
#include "workarea/work_area.h"
#include "workarea/work_area_helper.h"

#include "frame/application.h"

namespace {

constexpr auto kButtonSource = "CrossTerminalBtn";
constexpr auto kLabelManageSource = "labelmanage";
constexpr auto kShortcut = "shortcut";
constexpr auto kFunction = "KVelkaCrossTerminalPanelMgr::popupCrossTerminalPanel";

/// Why a popup is refused, or empty when it may go ahead.
QString refusal(QWidget* targetWidget, const QRect& btnGeometry)
{
    // The text returned is a log template; the caller puts its own name in for %1.
    if (!KVelkaApplication::instance())
        return QStringLiteral("%1 : Parameter error, velkaApp is nullptr!");
    if (!targetWidget)
        return QStringLiteral("%1 : Parameter error, targetWidget is nullptr!");
    // A QRect is valid from 1 x 1 upwards, so a button rectangle of width 0 is refused.
    if (!btnGeometry.isValid())
        return QStringLiteral("%1 : Parameter error, btnGeometry is invalid!");
    if (!KVelkaWorkAreaManager::instance())
        return QStringLiteral("%1 : Parameter error, KVelkaWorkAreaManager::instance is nullptr!");
    return {};
}

void postPopupEvent(bool integrated, const QString& source, QWidget* targetWidget)
{
    SoftbusCenterManager* center = SoftbusCenterManager::instance();
    QString position = QStringLiteral("other");
    // This needs the caller's source, not m_source: there the button's name may already have
    // become "labelmanage", which would fail this test and be reported as "other".
    if (source == QLatin1String(kButtonSource))
        position = center->isNewCrossPanel() ? QStringLiteral("labelmanage") : QStringLiteral("fixedtopbar");
    KVelkaWorkAreaHelper::postGeneralEvent(
        QStringLiteral("soven_click"),
        {{QStringLiteral("sovenversion"), integrated ? QStringLiteral("6.0.0") : QStringLiteral("5")},
         {QStringLiteral("position"), position},
         {QStringLiteral("status"),
          center->isLastestTagActive(targetWidget) ? QStringLiteral("active") : QStringLiteral("normal")}});
}

} // namespace

QObject* KVelkaCrossTerminalPanelMgr::popupCrossTerminalPanel(QWidget* targetWidget, QRect btnGeometry,
                                                              const QString& source, const QVariantMap& extra)
{
    logInfo("%1 : source: %2, extra size: %3", kFunction, source, extra.size());
    if (const QString reason = refusal(targetWidget, btnGeometry); !reason.isEmpty()) {
        logError(reason, kFunction);
        return nullptr;
    }
    const bool integrated = KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled();
    // A shortcut popup needs the integrated panel. Both refusals come before any signal or
    // assignment, so getSource and getExtra keep the values of the last accepted popup.
    if (extra.value(QLatin1String(kShortcut)).toBool() && !integrated) {
        logError("%1, shortcut popup crossterminalpanel not support web1.0, source: %2", kFunction, source);
        return nullptr;
    }
    // Directly connected slots run here, while getSource and getExtra still answer for the
    // previous popup.
    emit sigBeforeCrossPanelShow(targetWidget);
    KVelkaWorkAreaManager* workAreas = KVelkaWorkAreaManager::instance();
    workAreas->installResources();
    // Only the button's source is rewritten, and only with the new cross panel: "CrossTerminalBtn"
    // becomes "labelmanage", and a source such as "shortcut" is kept as it is.
    m_source = source == QLatin1String(kButtonSource) && SoftbusCenterManager::instance()->isNewCrossPanel()
                   ? QString::fromLatin1(kLabelManageSource)
                   : source;
    m_extra = extra;
    // The panel and the transfer-file bubble that open from one button are never shown together.
    KVelkaTransferFileBubbleMgr::instance()->bubbleVisibleMutex(targetWidget);

    QObject* shown = integrated ? showIntegratedPanel(targetWidget, btnGeometry)
                                : showFirstGenerationPanel(targetWidget, btnGeometry);
    postPopupEvent(integrated, source, targetWidget);
    return shown;
}

QObject* KVelkaCrossTerminalPanelMgr::showFirstGenerationPanel(QWidget* targetWidget, const QRect& btnGeometry)
{
    KVelkaWorkAreaManager* workAreas = KVelkaWorkAreaManager::instance();
    // The panel has no parent and the QPointer only tracks it: once it is deleted the pointer
    // reads null, and the next popup makes and connects a new one.
    if (!m_panel) {
        m_panel = new KVelkaCrossTerminalPanel(nullptr, /*left=*/false);
        connect(workAreas, &KVelkaWorkAreaManager::sigWorkAreaDataChanged, m_panel.data(),
                &KVelkaCrossTerminalPanel::onWorkAreaDataChanged);
        emit sigCrossPanelIsCreated(m_panel);
    }
    // The page reads the documents' state as it is now.
    workAreas->refreshWorkAreas();
    // Tested again because slots ran since the creation, and one of them may have deleted the
    // panel.
    if (m_panel)
        m_panel->showPanel(targetWidget, btnGeometry);
    return m_panel;
}

QObject* KVelkaCrossTerminalPanelMgr::showIntegratedPanel(QWidget* targetWidget, const QRect& btnGeometry)
{
    KVelkaWorkAreaManager* workAreas = KVelkaWorkAreaManager::instance();
    if (!m_panelUtil) {
        m_panelUtil = new KVelkaCrossTerminalPanelUtil(this);
        // The page's script handle must know the launcher before the panel shows; this is done
        // once for each launcher made.
        if (auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance())
            handle->setPanelUtil(m_panelUtil);
        connect(workAreas, &KVelkaWorkAreaManager::sigWorkAreaDataChanged, m_panelUtil.data(),
                &KVelkaCrossTerminalPanelUtil::onWorkAreaDataChanged);
    }
    workAreas->refreshWorkAreas();
    if (m_panelUtil)
        m_panelUtil->showPanel(targetWidget, btnGeometry);
    return m_panelUtil;
}

void KVelkaCrossTerminalPanelMgr::refreshWorkareaData()
{
    constexpr auto function = "KVelkaCrossTerminalPanelMgr::refreshWorkareaData";
    // The integrated page is reached through the script handle, not through the launcher, so this
    // works without m_panelUtil.
    if (KCrossTerminalPanelConfig::isOpenTabManagerPanelEnabled()) {
        if (auto* handle = KVelkaCrossTerminalPanelJsHandle::getInstance())
            handle->notifyRefreshListData();
        else
            logError("%1 : KVelkaCrossTerminalPanelJsHandle::getInstance is nullptr", function);
        return;
    }
    if (!m_panel) {
        logError("%1 : m_pCrossTerminalPanel is nullptr", function);
        return;
    }
    m_panel->refreshWorkareaData();
}
