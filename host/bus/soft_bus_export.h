#pragma once

#include <functional>
#include <string>

/// The device bus inside the process, libmirtalhub.so: the same bus as the cloud service's, reached directly. Both
/// functions take a JSON text and a callback and return at once; the library keeps the callback and calls it later,
/// on a thread of its own, with a code (0 success) and the JSON text of a reply or notice envelope (empty with a
/// code that is not 0), until it answers `Finished`. A reply whose envelope says "done" is the last of its request.
/// The library needs the application object, and stops its thread when that goes.
namespace SoftBus::Export {

/// What a callback answers.
enum CobLifeState : int {
    Continue = 0,
    Finished = 1,
};

/// The library's own codes. Any other code that is not 0 is the bus's.
enum Code : int {
    /// The library has no connection to the bus, or lost it before the reply came.
    NotConnected = 0x2000000,
    /// The bus refused the request as a whole; the bus's reason is or-ed in.
    Refused = 0x4000000,
};

using Callback = std::function<CobLifeState(int code, const std::string& text)>;
using SoftBusSendFunction = void (*)(const std::string& envelope, Callback callback);
using SoftBusListenMessageFunction = void (*)(const std::string& operation, Callback callback);

} // namespace SoftBus::Export

extern "C" {
/// Sends one request envelope ({"body", "channelType", "done", "operation": {"ability", "type"}, "taskId"}); the
/// callback gets its replies.
__attribute__((visibility("default"))) void SoftBusSend(const std::string& envelope,
                                                        SoftBus::Export::Callback callback);
/// Subscribes to the notices of one operation ({"ability", "type"}), also after the bus was away.
__attribute__((visibility("default"))) void SoftBusListenMessage(const std::string& operation,
                                                                 SoftBus::Export::Callback callback);
}
