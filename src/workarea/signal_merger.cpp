/*
 * Folds a burst of execute() calls into one startAtion() signal, sent when the single-shot timer
 * runs out or earlier by flush(), which stops the timer so that no second signal follows.
 */
#include "workarea/signal_merger.h"

KVelkaSignalMerger::KVelkaSignalMerger(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelay);
    connect(&m_timer, &QTimer::timeout, this, &KVelkaSignalMerger::onTimeout);
}

bool KVelkaSignalMerger::isPending() const
{
    return m_timer.isActive();
}

void KVelkaSignalMerger::execute()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void KVelkaSignalMerger::flush()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit startAtion();
}

void KVelkaSignalMerger::onTimeout()
{
    emit startAtion();
}
