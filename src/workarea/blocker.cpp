#include "workarea/blocker.h"

KVelkaWorkareaBlocker::KVelkaWorkareaBlocker(QObject* parent)
    : QObject(parent)
{
}

void KVelkaWorkareaBlocker::block(bool on)
{
    m_count += on ? 1 : -1;
}

bool KVelkaWorkareaBlocker::isBlocked() const
{
    return m_count > 0;
}
