#pragma once

#include <QByteArray>

#include <optional>

/// Thrift's framed transport on a stream of bytes: each message goes as its length, four bytes in network order,
/// followed by the message. Both ends refuse frames larger than `kMaxFrameSize`.
namespace qor::cloud {

/// The limit that Thrift itself uses for a frame.
inline constexpr qint64 kMaxFrameSize = 16384000;

/// Cuts the bytes that arrive on a stream into frames.
class KFrameReader
{
public:
    void append(const QByteArray& bytes);

    /// The next whole message, or nothing while it is still incomplete or after the stream went bad.
    std::optional<QByteArray> next();

    /// A frame announced a size of 0 or beyond the limit. Nothing more can be read from this stream.
    bool isBroken() const { return m_broken; }

private:
    QByteArray m_pending;
    bool m_broken = false;
};

} // namespace qor::cloud
