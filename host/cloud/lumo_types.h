#pragma once

#include "cloud/qor_cloud_types.h"

#include <QMetaType>

// Reply slots take these by value, also through queued invocations.
Q_DECLARE_METATYPE(qor::lumo::LumoIpcResult)
Q_DECLARE_METATYPE(qor::lumo::GetStorageInfoResult)
Q_DECLARE_METATYPE(qor::lumo::GetCloudFileInfoResult)
