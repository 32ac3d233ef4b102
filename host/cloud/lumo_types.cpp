/*
 * Enters the value types of cloud answers into Qt's run-time type table, where a queued call looks
 * up, by the type name in the slot's signature, how to copy and destroy its arguments.
 */
#include "cloud/lumo_types.h"

namespace qor::lumo {

void registerMetaTypes()
{
    qRegisterMetaType<LumoIpcResult>("LumoIpcResult");
    qRegisterMetaType<LumoIpcResult>("qor::lumo::LumoIpcResult");
    qRegisterMetaType<GetStorageInfoResult>("GetStorageInfoResult");
    qRegisterMetaType<GetStorageInfoResult>("qor::lumo::GetStorageInfoResult");
    qRegisterMetaType<GetCloudFileInfoResult>("GetCloudFileInfoResult");
    qRegisterMetaType<GetCloudFileInfoResult>("qor::lumo::GetCloudFileInfoResult");
    qRegisterMetaType<CloudItem>("qor::lumo::CloudItem");
    qRegisterMetaType<QVector<CloudItem>>("QVector<qor::lumo::CloudItem>");
    qRegisterMetaType<KRpcResponse>("KRpcResponse");
}

} // namespace qor::lumo
