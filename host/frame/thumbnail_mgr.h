#pragma once

#include <QObject>

#include <functional>

class KVelkaSubPage;
class QImage;

/// Pictures of sub-pages, for lists that show what each tab holds.
class KVelkaThumbnailMgr : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QImage&)>;

    explicit KVelkaThumbnailMgr(QObject* parent = nullptr);

    /// Takes a picture of what the sub-page shows now, at its size on screen, and hands it to `callback`: before
    /// returning when `synchronous`, else once the event loop turns, and then only while the sub-page lives. A
    /// sub-page that has shown nothing yet gives no picture and no call.
    void requestThumbnail(KVelkaSubPage* subPage, Callback callback, bool synchronous);
};
