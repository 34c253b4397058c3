// The notification schedule file: any bytes read without a crash, and what is read can be
// asked for its next firing at any time.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/services/Notifications.h"
#include "utils/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = std::filesystem::temp_directory_path() / "fuzz_notifications_none";
    static Mahjong::LogCapture quiet;
    static engine::services::FileNotificationService service(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!service.ReadText(text, &error)) {
        if (error.empty() || !service.Scheduled().empty()) std::abort();
        return 0;
    }
    for (const auto& n : service.Scheduled())
        for (std::int64_t now : {std::int64_t{0}, n.fireTime + 1, std::int64_t{4102444800},
                                 std::numeric_limits<std::int64_t>::max()}) {
            auto next = engine::services::NextFiring(n, now);
            if (next && *next < now) std::abort();
        }
    return 0;
}
