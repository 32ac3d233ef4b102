#pragma once

#include "cloud/qor_cloud_types.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

// Reply slots take these by value, also through queued invocations.
Q_DECLARE_METATYPE(qor::lumo::LumoIpcResult)
Q_DECLARE_METATYPE(qor::lumo::GetStorageInfoResult)
Q_DECLARE_METATYPE(qor::lumo::GetCloudFileInfoResult)
Q_DECLARE_METATYPE(qor::lumo::CloudItem)
Q_DECLARE_METATYPE(QVector<qor::lumo::CloudItem>)

/// The answer of a cloud-service call that takes a list of texts ("getFileState"): named texts, the answer itself
/// under the empty key.
class KRpcResponse : public QMap<QString, QString>
{
public:
    using QMap<QString, QString>::QMap;
};
Q_DECLARE_METATYPE(KRpcResponse)

namespace qor::lumo {

/// Registers the result types under their plain and their qualified names, since reply slots are declared with
/// either ("LumoIpcResult" or "qor::lumo::LumoIpcResult"), and the recent-file states. The cloud-service proxy calls
/// it; calling it again does no harm.
void registerMetaTypes();

} // namespace qor::lumo
