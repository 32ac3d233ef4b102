#pragma once

#include "uikit/cloud_svr_proxy.h"

/// The frame's way to the cloud service: the kit's proxy, and the membership tier of the signed-in account.
class KVelkaCloudSvrProxy : public KCloudSvrProxy
{
    Q_OBJECT

public:
    /// Membership tiers as the cloud settings give them ("account/vipType").
    enum VipType : int {
        VipNormal = 0,
        VipBasic = 1,
        VipQor = 20,
        VipSuper = 40,
        VipCompany = 50,
    };
    Q_ENUM(VipType)

    using KCloudSvrProxy::KCloudSvrProxy;

    /// The tier of the signed-in account; `VipNormal` when nobody is signed in.
    int getVipType() const;

    static bool isVipTypeNomal(int type);
    static bool isVipTypeQorVip(int type);
    static bool isVipTypeSVip(int type);
    static bool isVipTypeCompanyVip(int type);
};
