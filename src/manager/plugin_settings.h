#pragma once

#include "runtime/settings.h"

/// The add-on's plug-in settings: the user's settings store with the group "kvelkaworkarea" open, so every key is
/// read below it. Make one for a read and let it go.
class KVelkaWorkAreaSettings : public plx::KPluginsSettings
{
public:
    KVelkaWorkAreaSettings();
};
