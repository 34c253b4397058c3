#pragma once
// The game's local notifications: when the main menu starts, everything the game had
// scheduled before is cancelled, the game's channel is registered, and the daily
// reminder to collect the daily reward is scheduled on it (at 06:00 local time, every
// day; a launch after 06:00 starts it tomorrow).

#include <cstdint>

#include "engine/services/Notifications.h"

namespace Mahjong {

class NotificationManager {
public:
    static constexpr const char* CHANNEL_ID = "mahjong_local_notif";
    static constexpr const char* CHANNEL_NAME = "Mahjong Local Notification";
    static constexpr const char* CHANNEL_DESCRIPTION = "Mahjong Local Notification";
    static constexpr const char* REMINDER_TITLE = "Collect daily reward";
    static constexpr const char* REMINDER_TEXT = "Collect your daily reward";
    static constexpr int REMINDER_HOUR = 6;
    static constexpr std::int64_t REMINDER_REPEAT_SECONDS = 24 * 3600;

    // On the engine's notification service, at the current time.
    static void ScheduleNotification();
    // On the given service, `now` in seconds since 1970 (UTC).
    static void ScheduleNotification(engine::services::NotificationService& service, std::int64_t now);
    // The next 06:00 of the local calendar at or after `now`.
    static std::int64_t NextReminderTime(std::int64_t now);
};

}  // namespace Mahjong
