#pragma once

/// The names of the device bus on the cloud service's channel: the method of "lumoIpcCall" that carries it, its
/// arguments and the members of its "SoftBusEvent" broadcasts.
namespace qor::cloud::softbus {

inline constexpr auto kMethod = "requestSoftBusCommunicator";
/// Argument and member: "send" or "listenMessage".
inline constexpr auto kMethodKey = "__method__";
inline constexpr auto kSend = "send";
inline constexpr auto kListen = "listenMessage";
/// Argument of a send: the request envelope.
inline constexpr auto kContentKey = "content";
/// Argument of a subscription: the operation.
inline constexpr auto kOperationKey = "operation";
/// In a call's reply, the task id; in a broadcast, the reply or notice envelope.
inline constexpr auto kReturnKey = "__return__";
inline constexpr auto kCodeKey = "__code__";
/// In a notice's broadcast, the operation.
inline constexpr auto kActionKey = "__action__";
inline constexpr auto kBroadcastKey = "SoftBusEvent";

} // namespace qor::cloud::softbus
