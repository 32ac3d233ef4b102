#pragma once

#include <QObject>
#include <QString>

/// Pushes events to one page, which hears them through the bridge script's `on(name, handler)`. An event that comes
/// before the page has connected, or after it has gone, is lost.
class KxJSApiEventHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Sends the event `name` with the JSON text `json` to the page's listeners of that name.
    void broadcastEvent(const QString& name, const QString& json);

signals:
    void eventBroadcast(const QString& name, const QString& json);
};
