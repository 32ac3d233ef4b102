#include "cloud/wire/frame.h"

#include <QtEndian>

namespace qor::cloud {

namespace {

constexpr int kLengthSize = 4;

} // namespace

void KFrameReader::append(const QByteArray& bytes)
{
    if (!m_broken)
        m_pending.append(bytes);
}

std::optional<QByteArray> KFrameReader::next()
{
    if (m_broken || m_pending.size() < kLengthSize)
        return std::nullopt;
    const qint64 length = qFromBigEndian<qint32>(m_pending.constData());
    if (length <= 0 || length > kMaxFrameSize) {
        m_broken = true;
        m_pending.clear();
        return std::nullopt;
    }
    if (m_pending.size() - kLengthSize < length)
        return std::nullopt;
    QByteArray message = m_pending.mid(kLengthSize, int(length));
    m_pending.remove(0, kLengthSize + int(length));
    return message;
}

} // namespace qor::cloud
