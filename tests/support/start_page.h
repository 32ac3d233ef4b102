#pragma once

#include "frame/central_area.h"
#include "frame/main_window.h"
#include "frame/sub_page.h"

/// The window's start page: the one tab that holds no document.
inline KVelkaSubPage* startPage(KVelkaMainWindow* window)
{
    for (const QPointer<KVelkaSubPage>& subPage : window->centralArea()->subPages()->subPageList())
        if (subPage && subPage->widgetType() == 0)
            return subPage;
    return nullptr;
}
