#include "frame/multi_control_bool.h"

#include <QMutex>

int KVelkaMultiControlBool::registerControlType(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, int> types;
    QMutexLocker lock(&mutex);
    auto found = types.constFind(name);
    if (found != types.constEnd())
        return *found;
    const int type = types.size() + 1;
    types.insert(name, type);
    return type;
}

bool KVelkaMultiControlBool::setValue(int controlType, bool value)
{
    if (this->value(controlType) == value)
        return false;
    m_values.insert(controlType, value);
    return true;
}

bool KVelkaMultiControlBool::value(int controlType) const
{
    return m_values.value(controlType, true);
}

bool KVelkaMultiControlBool::isTrue() const
{
    for (bool value : m_values)
        if (!value)
            return false;
    return true;
}
