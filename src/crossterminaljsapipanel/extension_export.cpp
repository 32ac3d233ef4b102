#include "crossterminaljsapipanel/panel_js_event_obj.h"
#include "manager/exports.h"

quintptr GetExtensionJsApiObj()
{
    return reinterpret_cast<quintptr>(&registerPanelJsExtension);
}
