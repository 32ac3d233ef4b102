#pragma once

#include <QHash>
#include <QString>

/// A flag made of several reasons ("control types"), each of which may switch it off. It is true only while every
/// reason says true; a reason that never spoke counts as true.
class KVelkaMultiControlBool
{
public:
    /// The number of a named reason, the same for the same name during the whole process. Never 0.
    static int registerControlType(const QString& name);

    /// Sets one reason. True when that reason changed.
    bool setValue(int controlType, bool value);
    bool value(int controlType) const;
    bool isTrue() const;

private:
    QHash<int, bool> m_values;
};
