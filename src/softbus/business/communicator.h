#pragma once

#include "softbus/protocol/operation.h"

#include "bus/soft_bus_export.h"

#include <functional>
#include <memory>
#include <string>

namespace SoftBus::Error {

/// The first argument of every device-bus callback. Codes not named here are the bus's own, passed on unchanged.
using Code = int;

inline constexpr Code kSuccess = 0;
/// Direct channel: the core library lacks an export.
inline constexpr Code kCoreExportMissing = 1;
/// IPC channel: the request was not issued. Returned, never given to a callback.
inline constexpr Code kNotIssued = 2;
/// Pages only: arguments that cannot be read.
inline constexpr Code kBadArguments = 3;
/// The envelope, or the record in its body, cannot be read.
inline constexpr Code kUnreadable = 4;
/// IPC channel: the cloud-service call failed on its way; or-ed with the service's state when it refused the call.
inline constexpr Code kCloudCallFailed = 0x1000000;

} // namespace SoftBus::Error

namespace SoftBus::Business {

using Export::CobLifeState;
using Protocol::Operation;
using Protocol::Internal::CommunicationContent;

/// Answers Continue to hear more, Finished to be dropped.
using ContentCallback = std::function<CobLifeState(int code, const CommunicationContent& content)>;

/// One way to the device bus. A callback of `send` hears the replies of its request until it answers Finished or a
/// reply is `done`; one of `listenMessage` hears every notice of its operation until it answers Finished.
class IKCommunicator
{
public:
    virtual ~IKCommunicator() = default;

    /// 0 when handed on; Error::kNotIssued when not, and the callback is dropped without a call.
    virtual int send(const CommunicationContent& content, ContentCallback callback) = 0;
    virtual int listenMessage(const Operation& operation, ContentCallback callback) = 0;
};

/// Hands `callback` (code, default envelope) for a non-zero code, (0, envelope) for a readable envelope text and
/// (Error::kUnreadable, default envelope) for any other text, and answers what the callback answered.
CobLifeState parseAndDispatch(const ContentCallback& callback, int code, const std::string& text);

/// Talks to the device-bus core library in this process, which calls back on a thread of its own.
class KCommunicator : public IKCommunicator
{
public:
    int send(const CommunicationContent& content, ContentCallback callback) override;
    int listenMessage(const Operation& operation, ContentCallback callback) override;
};

/// Whether the device-bus core library is loaded in this process. Asked once; the answer stays.
bool softBusCoreLoaded();

} // namespace SoftBus::Business
