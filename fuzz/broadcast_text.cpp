// Broadcast texts of the cloud service, which any client of the service can send. Nothing may crash, and no item
// comes out with an empty action key.

#include "softbus/business/broadcast.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    SoftBus::Business::BroadcastParams params;
    SoftBus::Business::getBroadcastParams(text, params);
    if (params.params.contains("act"))
        std::abort();
    return 0;
}
