#include "cloud/wire/thrift_buffers.h"

#include "cloud/wire/frame.h"

#include <thrift/transport/TBufferTransports.h>

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::transport::TFramedTransport;
using apache::thrift::transport::TMemoryBuffer;

namespace qor::cloud {

namespace {

// No map of ours comes near this; it keeps a bad count from allocating much.
constexpr int32_t kContainerLimit = 1 << 20;

} // namespace

KThriftOutput::KThriftOutput()
    : m_buffer(std::make_shared<TMemoryBuffer>())
    , m_protocol(std::make_shared<TBinaryProtocol>(std::make_shared<TFramedTransport>(m_buffer)))
{
}

QByteArray KThriftOutput::takeFrames()
{
    const std::string bytes = m_buffer->getBufferAsString();
    m_buffer->resetBuffer();
    return QByteArray(bytes.data(), int(bytes.size()));
}

KThriftInput::KThriftInput()
    : m_buffer(std::make_shared<TMemoryBuffer>())
    , m_protocol(std::make_shared<TBinaryProtocol>(m_buffer, int32_t(kMaxFrameSize), kContainerLimit,
                                                   /*strict_read=*/true, /*strict_write=*/true))
{
}

void KThriftInput::reset(const QByteArray& message)
{
    m_message = message;
    rewind();
}

void KThriftInput::rewind()
{
    m_buffer->resetBuffer(reinterpret_cast<uint8_t*>(m_message.data()), uint32_t(m_message.size()));
}

TMessageType KThriftInput::peekType()
{
    std::string name;
    TMessageType type = apache::thrift::protocol::T_CALL;
    int32_t sequenceId = 0;
    m_protocol->readMessageBegin(name, type, sequenceId);
    rewind();
    return type;
}

} // namespace qor::cloud
