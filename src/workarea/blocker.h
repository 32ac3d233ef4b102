#pragma once

#include <QObject>

/// A nesting switch: each `block(true)` needs its `block(false)`. An unbalanced release takes the count below zero,
/// and the next block then only brings it back to zero.
class KVelkaWorkareaBlocker : public QObject
{
public:
    explicit KVelkaWorkareaBlocker(QObject* parent = nullptr);

    void block(bool on);
    bool isBlocked() const;

private:
    int m_count = 0;
};
