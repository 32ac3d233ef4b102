#include "uikit/js_api_event_handler.h"

void KxJSApiEventHandler::broadcastEvent(const QString& name, const QString& json)
{
    emit eventBroadcast(name, json);
}
