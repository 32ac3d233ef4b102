#pragma once

#include "softbus/business/communicator.h"

#include <QString>

namespace SoftBus::Business {

/// A text reader of the wire codec.
template<typename Reply>
using BodyReader = bool (*)(const QString& text, Reply& out);

/// Hands a reply to `callback` as a record: (code, default record) for a non-zero code, (0, record) for a body that
/// `read` takes, (Error::kUnreadable, default record) for any other. Never a partly read record. Answers what the
/// callback answers.
template<typename Reply, typename Callback>
auto applyReplyRule(const Callback& callback, BodyReader<Reply> read, int code, const CommunicationContent& content)
{
    if (code != Error::kSuccess)
        return callback(code, Reply{});
    Reply reply{};
    if (!read(content.body, reply))
        return callback(Error::kUnreadable, Reply{});
    return callback(Error::kSuccess, reply);
}

} // namespace SoftBus::Business
