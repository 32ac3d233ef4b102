#pragma once

#include "cloud/qor_cloud_types.h"

#include <QMetaType>

// Reply slots take these by value, also through queued invocations.
Q_DECLARE_METATYPE(qor::lumo::LumoIpcResult)
Q_DECLARE_METATYPE(qor::lumo::GetStorageInfoResult)
Q_DECLARE_METATYPE(qor::lumo::GetCloudFileInfoResult)

namespace qor::lumo {

/// Registers the result types under their plain and their qualified names, since reply slots are declared with
/// either ("LumoIpcResult" or "qor::lumo::LumoIpcResult"). The cloud-service proxy calls it; calling it again
/// does no harm.
void registerMetaTypes();

} // namespace qor::lumo
