#include "manager/telemetry.h"
#include "manager/work_area_manager.h"
#include "manager/work_area_popup.h"
#include "workarea/thumbnail_mgr.h"
#include "workarea/work_area.h"

#include "frame/main_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

/// Right-aligned below the anchor, kept on the screen that shows the anchor: a window near the screen's left edge
/// would otherwise push the list of areas out of sight.
QRect placedBelow(QRect geometry, const QRect& anchor, const QWidget* window)
{
    geometry.moveTop(anchor.bottom());
    geometry.moveRight(anchor.right());
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen && window)
        screen = window->screen();
    if (!screen)
        return geometry;
    const QRect available = screen->availableGeometry();
    if (geometry.left() < available.left())
        geometry.moveLeft(available.left());
    if (geometry.bottom() > available.bottom())
        geometry.moveBottom(available.bottom());
    return geometry;
}

} // namespace

QObject* KVelkaWorkAreaManager::notifyPopup(KVelkaMainWindow* window, QRect anchor)
{
    postWorkAreaEvent(WorkAreaEvent::Click, QStringLiteral("ui_right_corner_workspace_click"));
    if (!m_initialized || !window)
        return nullptr;
    installResources();
    refreshWorkAreas();
    for (const QPointer<KVelkaWorkAreaWidget>& popup : std::as_const(m_popups))
        if (popup && popup->isVisible())
            popup->closeSilently();
    if (m_thumbnailMgr)
        m_thumbnailMgr->updateCurrentSubPagePixmap(window);

    KVelkaWorkAreaWidget* popup = m_popups.value(window);
    if (popup) {
        popup->refreshPage({});
    } else {
        popup = new KVelkaWorkAreaWidget(window);
        m_popups.insert(window, popup);
        connect(popup, &QObject::destroyed, this, &KVelkaWorkAreaManager::onPopupWidgetDestory);
        if (m_thumbnailMgr) {
            connect(m_thumbnailMgr, &KVelkaWorkAreaThumbnailMgr::restoreFinished, popup,
                    &KVelkaWorkAreaWidget::onThumbnailChanged);
            connect(m_thumbnailMgr, &KVelkaWorkAreaThumbnailMgr::updateFinished, popup,
                    &KVelkaWorkAreaWidget::onThumbnailChanged);
        }
        connect(this, &KVelkaWorkAreaManager::sigWorkAreaDataChanged, popup,
                &KVelkaWorkAreaWidget::onWorkAreaDataChanged);
    }
    m_currentPopup = popup;
    popup->setAnchorRect(anchor);
    popup->setGeometry(placedBelow(popup->geometry(), anchor, window));
    popup->setWorkAreaPopupVisible(true);
    return popup;
}

void KVelkaWorkAreaManager::notifyPopoff(KVelkaMainWindow* window)
{
    if (!window)
        return;
    KVelkaWorkAreaWidget* popup = m_popups.value(window);
    if (popup && popup->isVisible())
        popup->closeWidget();
}

bool KVelkaWorkAreaManager::isWorkAreaPopupVisible() const
{
    return m_currentPopup && m_currentPopup->isVisible();
}

void KVelkaWorkAreaManager::onHookMouseEvent(int code, quintptr message, qintptr /*data*/)
{
    if (m_currentPopup)
        m_currentPopup->onHookMouseEvent(code, message);
}

void KVelkaWorkAreaManager::refreshDeviceTags(const QString& json)
{
    if (m_currentPopup)
        m_currentPopup->refreshDeviceTags(json);
}
