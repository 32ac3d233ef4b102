#pragma once

#include <QMetaType>
#include <QString>

/// The application entry that the frame triggers: which entry, as the frame names it.
struct KAppObj
{
    QString name;
};

/// Where an entry was triggered from: the main window (its address, 0 for none) and the frame's source word.
struct KAppContext
{
    quintptr mainWindow = 0;
    QString source;
};

Q_DECLARE_METATYPE(KAppObj)
Q_DECLARE_METATYPE(KAppContext)
