#pragma once

#include "softbus/protocol/operation.h"

// What each exchange with the device bus is, as (type, ability).

namespace SoftBus::Business::Operations {

using Protocol::Operation;

inline constexpr Operation kDeviceChange{1, 3};
inline constexpr Operation kSendMsg{1, 4};
inline constexpr Operation kMessages{1, 6};
inline constexpr Operation kHandleMsg{1, 9};
inline constexpr Operation kOfflineMsgNotice{1, 13};
inline constexpr Operation kQueryOfflineMsg{1, 14};

inline constexpr Operation kDeviceList{2, 2};
inline constexpr Operation kDeviceInfo{2, 3};
inline constexpr Operation kDeleteDevice{2, 4};
inline constexpr Operation kAppendAbility{2, 5};
inline constexpr Operation kRenameDevice{2, 7};
inline constexpr Operation kCurrentDevice{2, 8};
inline constexpr Operation kDeviceOnline{2, 9};

inline constexpr Operation kPingNearField{5, 0};
inline constexpr Operation kFileTaskInfo{5, 1};
inline constexpr Operation kRecoverTask{5, 2};
inline constexpr Operation kResumeTask{5, 3};
inline constexpr Operation kPauseTask{5, 4};
inline constexpr Operation kCancelTask{5, 5};

/// Discovery by the request's mode: 0 search, 1 stop that search, 2 and 3 without a body.
inline constexpr Operation kDiscoverService[] = {{7, 0}, {7, 1}, {7, 2}, {7, 3}};
/// Discovery in any other mode.
inline constexpr Operation kDiscoverServiceOther{0, 0};
inline constexpr Operation kDiscoveredService{7, 4};

} // namespace SoftBus::Business::Operations
