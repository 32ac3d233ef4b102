/*
 * Writes a log line for each stage of a close. The public functions differ in the stage name they
 * pass to logEvent, which adds the receiver's class, its address and the numeric event type. No
 * state is kept, so the before and after lines of one close are paired by the address.
 */
#include "frame/do_close_log_helper.h"

#include "frame/frame_log.h"

#include <QEvent>
#include <QObject>

namespace {

void logEvent(const char* stage, QObject* receiver, QEvent* event)
{
    const QString type = event ? QString::number(event->type()) : QStringLiteral("none");
    // The class name is read through the object, so a non-null receiver must still be alive.
    const QString name = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("none");
    frame_log::info(frame_log::format("close: %1, receiver: %2 (0x%3), event: %4", QString::fromLatin1(stage), name,
                                      QString::number(reinterpret_cast<quintptr>(receiver), 16), type));
}

} // namespace

void KVelkaDoCloseLogHelper::beforeQueryCloseEvent(QObject* receiver, QEvent* event)
{
    logEvent("before query close", receiver, event);
}

void KVelkaDoCloseLogHelper::afterQueryCloseEvent(QObject* receiver, QEvent* event)
{
    logEvent("after query close", receiver, event);
}

void KVelkaDoCloseLogHelper::beforeDoCloseEvent(QObject* receiver, QEvent* event)
{
    logEvent("before do close", receiver, event);
}

void KVelkaDoCloseLogHelper::afterDoCloseEvent(QObject* receiver, QEvent* event)
{
    logEvent("after do close", receiver, event);
}

void KVelkaDoCloseLogHelper::beforePostDoCloseEvent(QObject* receiver)
{
    logEvent("post do close", receiver, nullptr);
}
