// The main menu's notification set-up: the old schedule goes, the game's channel and the
// daily reminder on it stay, written to the schedule file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/TempDir.h"
#include "services/game/NotificationManager.h"

namespace Mahjong {
namespace {

using namespace engine::services;

// Local midnight of 2026-03-10 plus the given hour, in seconds since 1970.
std::int64_t LocalTime(int hour, int minute = 0) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

TEST(NotificationManager, ClearsTheOldScheduleAndKeepsOneDailyReminderOnTheChannel) {
    Testing::TempDir dir;
    FileNotificationService service(dir.path());
    service.RegisterChannel({"old", "Old", "", Importance::Low});
    service.Schedule({"Old reminder", "text", LocalTime(9), 0, "old"});
    NotificationManager::ScheduleNotification(service, LocalTime(5));
    NotificationManager::ScheduleNotification(service, LocalTime(5));  // a second launch replaces, adds nothing

    // Cancelling clears notifications, not channels: the game's channel is there once.
    const std::vector<NotificationChannel> channels = service.Channels();
    const NotificationChannel* game = nullptr;
    int count = 0;
    for (const auto& c : channels)
        if (c.id == "mahjong_local_notif") {
            game = &c;
            ++count;
        }
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(game->name, "Mahjong Local Notification");
    EXPECT_EQ(game->description, "Mahjong Local Notification");
    EXPECT_EQ(game->importance, Importance::High);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    const LocalNotification n = service.Scheduled()[0];
    EXPECT_EQ(n.title, "Collect daily reward");
    EXPECT_EQ(n.text, "Collect your daily reward");
    EXPECT_EQ(n.channelId, "mahjong_local_notif");
    EXPECT_EQ(n.repeatInterval, 24 * 3600);
    EXPECT_EQ(n.fireTime, LocalTime(6));

    // What the next launch reads from the file is the same schedule.
    FileNotificationService reread(dir.path());
    ASSERT_EQ(reread.Scheduled().size(), 1u);
    EXPECT_EQ(reread.Scheduled()[0].fireTime, LocalTime(6));
}

TEST(NotificationManager, TheReminderIsTheNextSixOClock) {
    const struct {
        int hour, minute;
        bool tomorrow;
    } cases[] = {{0, 0, false}, {5, 59, false}, {6, 0, false}, {6, 1, true}, {23, 30, true}};
    for (const auto& c : cases) {
        const std::int64_t now = LocalTime(c.hour, c.minute);
        const std::int64_t at = NotificationManager::NextReminderTime(now);
        EXPECT_GE(at, now) << c.hour << ":" << c.minute;
        const std::time_t t = static_cast<std::time_t>(at);
        std::tm local{};
        localtime_r(&t, &local);
        EXPECT_EQ(local.tm_hour, 6) << c.hour << ":" << c.minute;
        EXPECT_EQ(local.tm_min, 0);
        EXPECT_EQ(local.tm_mday, c.tomorrow ? 11 : 10) << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace Mahjong
