#pragma once

#include "frame/close_handler.h"

class KVelkaPage;

/// Closes a local diagram page, which has no work area to tell it: once its last sub-page is gone it gets the
/// do-close event itself.
class KVelkaDiagramLocalPageCloseHandler : public KVelkaCloseHandler
{
    Q_OBJECT
public:
    explicit KVelkaDiagramLocalPageCloseHandler(KVelkaPage* page);

protected slots:
    void on_this_finished(bool aborted) override;
};
