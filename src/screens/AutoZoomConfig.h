#pragma once

namespace Mahjong::Screens {

// The stored auto-zoom setting ("AUTOZOOM": 1 on, 0 off; on when absent).
struct AutoZoomConfig {
    static bool AutoZoom();
    static void SetAutoZoom(bool on);
};

}  // namespace Mahjong::Screens
