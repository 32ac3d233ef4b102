#pragma once

#include "uikit/app_entry.h"

#include <QObject>

/// What the frame triggers to open the cloud service's transfer helper from the cross-terminal panel's entry. The
/// frame owns it.
class KAppEntryObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts the cloud service when it does not run, asks for a sign-in when nobody is signed in, and otherwise
    /// asks it for its transfer dialog.
    Q_INVOKABLE void trigger(const KAppObj& app, const KAppContext& context);
};
