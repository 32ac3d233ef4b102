#pragma once

#include "frame/close_handler.h"

class KVelkaMainWindow;
class KVelkaWorkAreas;

/// Closes a main window: one child per work area, the current one first, then the window's pages and the objects
/// that it lists as needing a close handler. A window marked "ForceClose" closes its tabs without asking to save.
class KVelkaMainWindowCloseHandler : public KVelkaCloseHandler
{
    Q_OBJECT
public:
    explicit KVelkaMainWindowCloseHandler(KVelkaMainWindow* window);

private:
    void addWorkAreaHandlers(KVelkaWorkAreas* container, bool forceClose);
    void addPagesAndObjects(KVelkaMainWindow* window, bool pagesWithSubPages);
    void addPageHandlers(KVelkaMainWindow* window, bool withSubPages);
    void addObjectHandlers(KVelkaMainWindow* window);
};
