/*
 * Keeps the notification channels and the schedule in memory and mirrors them to a JSON file. The
 * constructor loads the file through ReadText, and each change made by CancelAll, RegisterChannel
 * or Schedule rewrites it whole through Save. A channel must be registered before a notification
 * can be scheduled on it. The limits on times are the same when scheduling and when reading, so an
 * accepted time can be read back. NextFiring stands apart: it only computes a time and touches no
 * stored state.
 */
#include "engine/services/Notifications.h"

#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "utils/FileIO.h"
#include "utils/JsonInt.h"
#include "utils/Log.h"

namespace engine::services {

namespace {
using nlohmann::json;
}  // namespace

std::optional<std::int64_t> NextFiring(const LocalNotification& n, std::int64_t now) {
    if (n.fireTime >= now) return n.fireTime;
    // These bounds keep the sums below far inside 64 bits.
    if (now > kLatestTime + kLongestRepeat || n.fireTime < 0 || n.repeatInterval > kLongestRepeat) return std::nullopt;
    if (n.repeatInterval <= 0) return std::nullopt;
    // Division rounded up gives the fewest whole repeats that reach now. With a first time of 100
    // and a repeat of 60, now = 230 gives (130 + 59) / 60 = 3 and so 280, while now = 220 gives 2
    // and so 220 itself.
    const std::int64_t periods = (now - n.fireTime + n.repeatInterval - 1) / n.repeatInterval;
    return n.fireTime + periods * n.repeatInterval;
}

std::unique_ptr<NotificationService> NotificationService::MakeStandIn() {
    // Without an engine there is no platform to ask for the persistent folder, so the system's
    // temporary folder is used.
    std::filesystem::path folder = Engine::HasInstance() ? Engine::Instance().GetPlatform().PersistentDataPath()
                                                         : std::filesystem::temp_directory_path();
    return std::make_unique<FileNotificationService>(folder);
}

FileNotificationService::FileNotificationService(std::filesystem::path folder) : file_(folder / "notifications.json") {
    Load();
}

void FileNotificationService::Load() {
    std::error_code ec;
    // No file yet is the normal first start: the lists stay empty and nothing is logged. The
    // error_code form keeps a file system error from throwing.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    auto text = Mahjong::FileIO::ReadFile(file_, Mahjong::FileIO::MAX_SETTINGS_FILE_BYTES, &error);
    if (!text) {
        Mahjong::Log::Error("cannot read " + file_.string() + ": " + error);
        return;
    }
    if (!ReadText(*text, &error))
        Mahjong::Log::Error("damaged notification schedule " + file_.string() + " (read as empty): " + error);
}

namespace {
// Reads a whole number between low and high and throws otherwise, which makes ReadText reject the
// entire text. A missing optional field gives 0 without a range check.
std::int64_t TimeField(const json& j, const char* key, std::int64_t low, std::int64_t high, bool required) {
    if (!j.contains(key)) {
        if (required) throw std::runtime_error(std::string("no \"") + key + "\"");
        return 0;
    }
    const json& v = j.at(key);
    const Mahjong::JsonInt n = Mahjong::ReadJsonInt(v, low, high);
    if (n.fault == Mahjong::JsonIntFault::NotWhole)
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    if (!n) throw std::runtime_error(std::string("\"") + key + "\" out of range");
    return n.value;
}
}  // namespace

bool FileNotificationService::ReadText(std::string_view text, std::string* error) {
    channels_.clear();
    scheduled_.clear();
    next_id_ = 1;
    // A missing list, a wrong type or a bad number throws, and the handler below empties
    // everything again, so entries read before the fault are not kept.
    try {
        const json j = json::parse(text);
        for (const auto& c : j.at("channels")) {
            // The range 0 to 4 matches Importance from None to High, which makes the cast below
            // valid.
            const int importance = static_cast<int>(TimeField(c, "importance", 0, 4, false));
            channels_.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                                 static_cast<Importance>(importance)});
        }
        for (const auto& n : j.at("scheduled")) {
            LocalNotification ln;
            ln.title = n.at("title").get<std::string>();
            ln.text = n.value("text", "");
            ln.fireTime = TimeField(n, "fireTime", 0, kLatestTime, true);
            ln.repeatInterval = TimeField(n, "repeatInterval", 0, kLongestRepeat, false);
            ln.channelId = n.value("channel", "");
            ln.id = static_cast<int>(TimeField(n, "id", 0, 1000000000, false));
            // Keeps the next id above each id read: 3 and 7 give 8. The limit of 1000000000 on ids
            // keeps the + 1 within an int.
            next_id_ = std::max(next_id_, ln.id + 1);
            scheduled_.push_back(ln);
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        channels_.clear();
        scheduled_.clear();
        next_id_ = 1;
        return false;
    }
}

// The keys must match those ReadText looks up; channelId, for one, is stored as "channel". The
// next id is not stored, since loading derives it from the entries. A failed write is logged, and
// the lists in memory keep the change.
bool FileNotificationService::Save() const {
    json j;
    j["channels"] = json::array();
    for (const auto& c : channels_)
        j["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", int(c.importance)}});
    j["scheduled"] = json::array();
    for (const auto& n : scheduled_)
        j["scheduled"].push_back({{"id", n.id},
                                  {"title", n.title},
                                  {"text", n.text},
                                  {"fireTime", n.fireTime},
                                  {"repeatInterval", n.repeatInterval},
                                  {"channel", n.channelId}});
    auto r = Mahjong::FileIO::WriteFileAtomic(file_, j.dump(2));
    if (!r) {
        Mahjong::Log::Error("cannot write " + file_.string() + ": " + r.error);
        return false;
    }
    return true;
}

// Channels stay registered, and the id counter runs on, so ids given earlier in this run are not
// handed out again.
void FileNotificationService::CancelAll() {
    Mahjong::Log::Info("notifications: cancelled " + std::to_string(scheduled_.size()));
    scheduled_.clear();
    Save();
}

void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
    // An id that is already known is replaced in place, so no second entry appears, and
    // notifications that name the channel by id still find it.
    for (auto& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            Save();
            return;
        }
    channels_.push_back(channel);
    Mahjong::Log::Info("notifications: channel " + channel.id + " registered");
    Save();
}

int FileNotificationService::Schedule(const LocalNotification& notification) {
    bool known = false;
    for (auto& c : channels_) known = known || c.id == notification.channelId;
    // The same time limits as in ReadText, where a single value out of range would discard the
    // whole file. A refusal comes before an id is taken and leaves the file untouched.
    if (!known || notification.title.empty() || notification.repeatInterval < 0 ||
        notification.repeatInterval > kLongestRepeat || notification.fireTime < 0 ||
        notification.fireTime > kLatestTime) {
        Mahjong::Log::Error(
            "notification \"" + notification.title + "\" refused: " +
            (!known ? "unknown channel \"" + notification.channelId + "\"" : "no title or a bad repeat"));
        return -1;
    }
    LocalNotification n = notification;
    // Any id set by the caller is overwritten in the copy; the caller learns the real one from the
    // return value.
    n.id = next_id_++;
    scheduled_.push_back(n);
    Mahjong::Log::Info("notification " + std::to_string(n.id) + " \"" + n.title + "\" at " +
                       std::to_string(n.fireTime) +
                       (n.repeatInterval > 0 ? ", every " + std::to_string(n.repeatInterval) + " s" : ""));
    Save();
    return n.id;
}

}  // namespace engine::services
