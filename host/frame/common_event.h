#pragma once

#include <QEvent>

/// An event that carries nothing but its type. The frame and the add-on agree on a few custom types.
class KCommonEvent : public QEvent
{
public:
    /// Asks a work area to save itself: its window is about to close.
    static constexpr QEvent::Type QueryCloseEvent = static_cast<QEvent::Type>(33069);
    /// Tells a work area or page that the close went through, or was aborted ("closeHandlerAbort").
    static constexpr QEvent::Type DoCloseEvent = static_cast<QEvent::Type>(33070);
    /// A deferred update of one object.
    static constexpr QEvent::Type DelayUpdateEvent = static_cast<QEvent::Type>(33073);

    explicit KCommonEvent(int type)
        : QEvent(static_cast<QEvent::Type>(type))
    {
    }
};
