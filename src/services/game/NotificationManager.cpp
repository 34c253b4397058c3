/*
 * Works out the next reminder moment through the C library's local calendar and hands the service
 * a fresh schedule built on it; the overload without arguments supplies the shared service and the
 * system clock.
 */
#include "services/game/NotificationManager.h"

#include <ctime>

namespace Mahjong {

std::int64_t NotificationManager::NextReminderTime(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = REMINDER_HOUR;
    local.tm_min = 0;
    local.tm_sec = 0;
    // The flag from localtime_r describes `now`; -1 makes mktime decide whether summer time holds
    // at the reminder hour.
    local.tm_isdst = -1;
    std::int64_t at = static_cast<std::int64_t>(std::mktime(&local));
    // Strict, so a call at exactly 06:00:00 returns `now` itself, while 06:00:01 moves on a day.
    if (at < now) {
        // Tomorrow's date at 06:00, counted on the calendar so a change to or from summer
        // time keeps the hour.
        local.tm_mday += 1;
        // The first mktime may have normalised these fields, so they are set again; 32 January
        // becomes 1 February.
        local.tm_hour = REMINDER_HOUR;
        local.tm_isdst = -1;
        at = static_cast<std::int64_t>(std::mktime(&local));
    }
    return at;
}

void NotificationManager::ScheduleNotification(engine::services::NotificationService& service, std::int64_t now) {
    using namespace engine::services;
    // Comes before Schedule, or the new reminder would be cancelled too.
    service.CancelAll();
    service.RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION, Importance::High});
    LocalNotification reminder;
    reminder.title = REMINDER_TITLE;
    reminder.text = REMINDER_TEXT;
    reminder.fireTime = NextReminderTime(now);
    reminder.repeatInterval = REMINDER_REPEAT_SECONDS;
    reminder.channelId = CHANNEL_ID;
    service.Schedule(reminder);
}

void NotificationManager::ScheduleNotification() {
    ScheduleNotification(engine::services::NotificationService::Instance(),
                         static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace Mahjong
