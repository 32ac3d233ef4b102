#include "frame/common_js_api.h"

KVelkaCommonJSAPI::KVelkaCommonJSAPI(KxWebViewContainer* container)
    : KxWebViewAsynJSObject(container)
{
}

KVelkaCommonJSAPI::~KVelkaCommonJSAPI() = default;
