#pragma once
// Local notifications: channels the player can silence in the system's settings, and
// notifications scheduled for a time, optionally repeating. The desktop keeps the
// schedule in "notifications.json" in the persistent folder (written atomically) and logs
// it; phones hand it to the system.
//
//   auto& n = engine::services::NotificationService::Instance();
//   n.CancelAll();
//   n.RegisterChannel({"mahjong_local_notif", "Mahjong Local Notification", "...", Importance::High});
//   n.Schedule({"Collect daily reward", "Collect your daily reward", sixToday, 24 * 3600, "mahjong_local_notif"});

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/SingleInstance.h"

namespace engine::services {

enum class Importance { None, Min, Low, Default, High };

struct NotificationChannel {
    std::string id, name, description;
    Importance importance = Importance::Default;
};

struct LocalNotification {
    std::string title, text;
    std::int64_t fireTime = 0;        // seconds since 1970 (UTC), up to kLatestTime
    std::int64_t repeatInterval = 0;  // seconds; 0: once; up to kLongestRepeat
    std::string channelId;
    int id = 0;                       // given by Schedule
};

inline constexpr std::int64_t kLatestTime = 32503680000;        // the year 3000
inline constexpr std::int64_t kLongestRepeat = 10LL * 366 * 86400;  // ten years

// The next time a notification fires at or after now (a repeating one whose first time
// has passed fires at its next repeat); nullopt when a one-off has passed.
std::optional<std::int64_t> NextFiring(const LocalNotification& n, std::int64_t now);

class NotificationService : public Mahjong::SingleInstance<NotificationService, Mahjong::WhenMissing::StandIn> {
public:
    virtual ~NotificationService() = default;
    // Instance(): the newest service made; with none installed, the file one in the
    // persistent folder.

    virtual void CancelAll() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The notification's id; -1 (logged) for an unknown channel or an empty title.
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;

private:
    friend class Mahjong::SingleInstance<NotificationService, Mahjong::WhenMissing::StandIn>;
    static std::unique_ptr<NotificationService> MakeStandIn();
};

class FileNotificationService final : public NotificationService {
public:
    // folder: the persistent data folder. A damaged file is logged and read as empty.
    explicit FileNotificationService(std::filesystem::path folder);
    void CancelAll() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification) override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    const std::filesystem::path& File() const { return file_; }
    // Replaces channels and schedule with those of a schedule file's text; false (both
    // emptied, the reason in *error) when it is not one.
    bool ReadText(std::string_view text, std::string* error);

private:
    void Load();
    bool Save() const;
    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    int next_id_ = 1;
};

}  // namespace engine::services
