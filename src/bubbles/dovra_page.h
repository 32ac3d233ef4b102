#pragma once

#include <QJsonObject>
#include <QString>

// The page JSON of a scan or print transfer, as the cloud service sends it and the bubble echoes it.
namespace dovra_page {

inline constexpr auto kAction = "page_action";
inline constexpr auto kSessionId = "session_id";
inline constexpr auto kTitle = "page_title";
inline constexpr auto kContent = "page_content";
inline constexpr auto kProgress = "page_progress";
inline constexpr auto kActionName = "action";

enum Action {
    Show = 1,
    Close = 2,
    Update = 3,
    Error = 4,
    Cancel = 5,
    /// Sent when a close arrives and this process has no bubble.
    Deleted = 6,
};

inline int action(const QJsonObject& page)
{
    return page.value(kAction).toInt();
}

} // namespace dovra_page
