#pragma once

#include <functional>
#include <string>

namespace Mahjong::Screens {

// The opened links go through here, so tests can see them.
struct LinkOpener {
    static inline std::function<void(const std::string&)> open;
    static void Open(const std::string& url);
};

}  // namespace Mahjong::Screens
