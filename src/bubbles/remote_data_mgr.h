#pragma once

#include "manager/plugin_settings.h"

#include <QObject>

/// The remote configuration of the relay bubble and of transfers between accounts. The values are read on the
/// first question and again when the configuration reports that it is ready; until then each getter answers its
/// default, and the relay bubble's visibility the value that the last read left in the plug-in settings.
class KCrossTerminalRemoteDataMgr : public QObject
{
    Q_OBJECT

public:
    static KCrossTerminalRemoteDataMgr* instance();
    ~KCrossTerminalRemoteDataMgr() override;

    bool isRelayBubbleVisible();
    int getRelayBubbleCloseTimeoutMSec();
    bool getCrossAccountTransferSwitch();

public slots:
    void onRemoteCfgInited();

private:
    KCrossTerminalRemoteDataMgr();

    void ensureInit();
    void loadRemoteCfgData();
    void loadRemoteCrossAccountTransfer();

    bool m_inited = false;
    bool m_isRelayBubbleVisible = true;
    bool m_crossAccountTransferSwitch = false;
    qint32 m_relayBubbleLoadTimeoutMSec = 6000;
    qint32 m_relayBubbleCloseTimeoutMSec = 5000;
    qint32 m_relayHandleTimeoutMSec = 1500;
    KVelkaWorkAreaSettings m_settings;
};
