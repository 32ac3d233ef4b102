#include "frame/cloud_svr_proxy.h"

#include "runtime/settings.h"

namespace {

constexpr auto kVipTypeKey = "account/vipType";

} // namespace

int KVelkaCloudSvrProxy::getVipType() const
{
    if (!isLogined())
        return VipNormal;
    return plx::KQORCloudSettings().value(QLatin1String(kVipTypeKey), int(VipNormal)).toInt();
}

bool KVelkaCloudSvrProxy::isVipTypeNomal(int type)
{
    return type == VipNormal;
}

bool KVelkaCloudSvrProxy::isVipTypeQorVip(int type)
{
    return type == VipQor;
}

bool KVelkaCloudSvrProxy::isVipTypeSVip(int type)
{
    return type == VipSuper;
}

bool KVelkaCloudSvrProxy::isVipTypeCompanyVip(int type)
{
    return type == VipCompany;
}
