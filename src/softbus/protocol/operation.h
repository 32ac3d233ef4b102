#pragma once

#include <QString>

#include <compare>

namespace SoftBus::Protocol {

/// What an exchange with the device bus does: a kind of exchange (`type`) and one ability within it. Maps keyed by
/// it order by type, then by ability.
struct Operation
{
    qint32 type = 0;
    qint32 ability = 0;

    // The comparison that the compiler writes compares with a literal zero.
    auto operator<=>(const Operation&) const = default; // NOLINT(modernize-use-nullptr)
};

namespace Internal {

/// One exchange with the device bus: a request, one of its replies, or a notice.
struct CommunicationContent
{
    qint64 taskId = -1; ///< -1 on a new request; else the bus's number of the task
    Operation operation;
    QString body;           ///< the JSON text of the request or reply record
    bool done = false;      ///< the last reply of its task
    qint32 channelType = 0; ///< the channel that a message came through, as the bus gives it
};

} // namespace Internal

} // namespace SoftBus::Protocol
