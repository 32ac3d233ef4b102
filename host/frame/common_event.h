#pragma once

#include <QEvent>

/// An event that carries nothing but its type. The frame and the add-on agree on a few custom types.
class KCommonEvent : public QEvent
{
public:
    enum CommonType {
        /// Asks a work area to save itself: its window is about to close.
        QueryCloseEvent = 33069,
        /// Tells a work area or page that the close went through, or was aborted ("closeHandlerAbort").
        DoCloseEvent = 33070,
        /// A deferred update of one object.
        DelayUpdateEvent = 33073,
    };

    explicit KCommonEvent(int type)
        : QEvent(static_cast<QEvent::Type>(type))
    {
    }
};
