#include "crossterminaljsapipanel/skin_scheme.h"

#include "uikit/skin_image_scheme_handler.h"
#include "uikit/web_view_scheme.h"

KxWebViewScheme skinImageScheme()
{
    static auto* const handler = new KSkinImageSchemeHandler;
    return {KSkinImageSchemeHandler::schemeName(), handler};
}
