#pragma once

#include <QString>

/// The machine maker that the firmware reports, read anew on each call; empty when it cannot be read. The
/// environment variable KVELKA_DMI_DIR names another folder of firmware values in place of the system's.
QString biosManufacturer();
