#pragma once

#include "frame/work_area_records.h"

/// The marks that make a recorded document a recently closed one, shared by closed tabs and closed windows.
namespace ResidualRecord {

/// The item type of a closed window's entry in the shared residual area; its id is the window's residual id.
inline constexpr int kWindowEntry = 1;

/// Stamps "lastClosedDateTime" (milliseconds since the epoch) and "isResidual".
void markClosed(KVelkaWorkAreaRecoverItem& record, qint64 closedAt);
/// The stamped close time; 0 when there is none. Stored records hold it as text.
qint64 lastClosedDateTime(const KVelkaWorkAreaRecoverItem& record);
/// A key that all paths the same as this one by `isSamePath` share, for indexing; a bucket of it still needs the exact
/// comparison.
QString pathBucket(const QString& path);

} // namespace ResidualRecord
