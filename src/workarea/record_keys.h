#pragma once

/// Names of the extension values of a recorded document and of other values that several files read or write. The
/// stored item and area keys themselves are private to the record format.
namespace RecordKey {
inline constexpr auto kLastClosedDateTime = "lastClosedDateTime"; ///< milliseconds since the epoch, 64-bit
inline constexpr auto kIsResidual = "isResidual";
inline constexpr auto kRelativeWorkAreaId = "relativeWorkAreaId"; ///< residual id of the window a tab closed in
inline constexpr auto kRecoverFileId = "recoverFileId";           ///< cloud file id kept for a recovery
inline constexpr auto kFileId = "fileId";
inline constexpr auto kIsRoaming = "isRoaming";
inline constexpr auto kUrl = "url";
inline constexpr auto kVirtualPath = "virtualPath";
inline constexpr auto kIsDirty = "isDirty";
inline constexpr auto kIsOleDocument = "isOleDocument";
inline constexpr auto kFileName = "fileName";

inline constexpr auto kLastVisible = "lastVisible";
inline constexpr auto kLastActiveWorkAreaId = "lastActiveWorkAreaId";
} // namespace RecordKey

/// Application ids of the sync-settings records of the work areas.
namespace RecordAppId {
inline constexpr auto kWorkArea = "workarea";
inline constexpr auto kActive = "active";
inline constexpr auto kResidual = "residual";
} // namespace RecordAppId

/// Keys of the suite's common settings that the work areas read or write.
namespace CommonSettingKey {
inline constexpr auto kApplicationSettings = "Application Settings";
inline constexpr auto kAutoRecoverPage = "autorecoverpage";
/// While set, "autorecoverpage" goes back to off once a work area has brought its tabs back.
inline constexpr auto kIsNeedRestoreAutoRecoverPage = "isNeedRestoreAutoRecoverpage";
} // namespace CommonSettingKey
