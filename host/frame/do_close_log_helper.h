#pragma once

class QEvent;
class QObject;

/// Log lines around the close events that the frame's close machinery delivers, so that a close that hangs or
/// loses work can be followed in the log. Objects that handle the events call them around their handling.
class KVelkaDoCloseLogHelper
{
public:
    static void beforeQueryCloseEvent(QObject* receiver, QEvent* event);
    static void afterQueryCloseEvent(QObject* receiver, QEvent* event);
    static void beforeDoCloseEvent(QObject* receiver, QEvent* event);
    static void afterDoCloseEvent(QObject* receiver, QEvent* event);
    /// Before a do-close event is posted rather than sent.
    static void beforePostDoCloseEvent(QObject* receiver);
};
