#pragma once

class KCloudService;

/// The calls that list, rename and log out the user's devices outside the device bus.
void addDeviceCalls(KCloudService& service);
