#pragma once

#include "frame/close_handler.h"

class KVelkaWorkArea;

/// Closes the tabs of one work area, the active tab last. When the close was not cancelled and the area is the one
/// its window shows, it writes the window's residual record.
class KVelkaWorkAreaCloseHandler : public KVelkaCloseHandler
{
    Q_OBJECT
public:
    /// `forceClose` closes the tabs without asking to save them.
    KVelkaWorkAreaCloseHandler(KVelkaWorkArea* area, bool forceClose);

protected:
    void on_this_finished(bool aborted) override;

private:
    bool m_forceClose = false;
};
