#pragma once

/// Loads the device bus library (libmirtalhub.so) into the process when the switch "MirtalHub" is on, so that
/// the add-on talks to the bus directly instead of through the cloud-service proxy. Call it before the add-on is
/// loaded: the add-on decides once. False when the switch is on and the library cannot be loaded.
bool loadDeviceBusWhenSwitchedOn();
