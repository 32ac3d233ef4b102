#pragma once

#include "uikit/web_view_asyn_js_object.h"

/// The script object of a page in a frame browser, from which every page object of the frame's browsers derives:
/// what the frame offers all of its pages belongs here. Its window is the frame window that holds the browser
/// (`KVelkaApplication::findRelativeVelkaMainWindow` of the object).
class KVelkaCommonJSAPI : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    explicit KVelkaCommonJSAPI(KxWebViewContainer* container);
    ~KVelkaCommonJSAPI() override;
};
