/*
 * Grabs a sub-page's widget into an image and hands that to the callback, at once or through a
 * zero timer.
 */
#include "frame/thumbnail_mgr.h"

#include "frame/sub_page.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

KVelkaThumbnailMgr::KVelkaThumbnailMgr(QObject* parent)
    : QObject(parent)
{
}

void KVelkaThumbnailMgr::requestThumbnail(KVelkaSubPage* subPage, Callback callback, bool synchronous)
{
    QWidget* widget = subPage ? subPage->widget() : nullptr;
    if (!widget || !callback)
        return;
    // Grabbed before the branch, so a delayed callback also gets the page as it was at the
    // request.
    QImage picture = widget->grab().toImage();
    if (synchronous) {
        callback(picture);
        return;
    }
    QTimer::singleShot(0, subPage,
                       [callback = std::move(callback), picture = std::move(picture)] { callback(picture); });
}
