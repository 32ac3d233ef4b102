#pragma once

#include <QEvent>

/// Custom event types that the frame's close machinery and the add-on deliver to work areas, pages and items.
inline constexpr auto kQueryCloseEvent = static_cast<QEvent::Type>(33069);  ///< a work area is asked to close: save it
inline constexpr auto kDoCloseEvent = static_cast<QEvent::Type>(33070);     ///< a work area or page closes now
inline constexpr auto kDelayUpdateEvent = static_cast<QEvent::Type>(33073); ///< refresh later, from the event loop

/// An event that carries nothing but its type.
class KCommonEvent : public QEvent
{
public:
    explicit KCommonEvent(QEvent::Type type)
        : QEvent(type)
    {
    }
};
