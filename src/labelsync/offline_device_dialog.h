#pragma once

#include "uikit/content_dialog.h"

/// Asks the user to confirm that another of their devices is forced offline, and says what that does to it.
class KOfflineDeviceDlg : public KLiteContentDlg
{
    Q_OBJECT

public:
    explicit KOfflineDeviceDlg(QWidget* parent);

protected:
    void init() override;
};
