#pragma once

#include <QByteArray>

#include <memory>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

/// The Thrift protocol objects of one connection, on memory instead of a socket: generated clients and processors
/// write a message into `output` and read one from `input`, and the connection carries the bytes.
namespace qor::cloud {

/// Messages written through `protocol` come out of `takeFrame` with their length in front.
class KThriftOutput
{
public:
    KThriftOutput();

    const std::shared_ptr<apache::thrift::protocol::TProtocol>& protocol() const { return m_protocol; }
    /// What was written since the last call: one frame per message that was flushed.
    QByteArray takeFrames();

private:
    std::shared_ptr<apache::thrift::transport::TMemoryBuffer> m_buffer;
    std::shared_ptr<apache::thrift::protocol::TProtocol> m_protocol;
};

/// Reads one message at a time from a frame's bytes.
class KThriftInput
{
public:
    KThriftInput();

    const std::shared_ptr<apache::thrift::protocol::TProtocol>& protocol() const { return m_protocol; }
    /// Makes `message` the next input. It must outlive the reading, which works on it in place.
    void reset(const QByteArray& message);
    /// The kind of the message in the input, read without consuming it. Throws what the protocol throws.
    apache::thrift::protocol::TMessageType peekType();

private:
    void rewind();

    std::shared_ptr<apache::thrift::transport::TMemoryBuffer> m_buffer;
    std::shared_ptr<apache::thrift::protocol::TProtocol> m_protocol;
    QByteArray m_message;
};

} // namespace qor::cloud
