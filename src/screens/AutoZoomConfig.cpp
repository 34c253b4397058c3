/*
 * Keeps the flag in Settings, where any stored value but 1 reads as off; a change is saved
 * immediately.
 */
#include "screens/AutoZoomConfig.h"

#include "engine/Settings.h"

using namespace engine;

namespace Mahjong::Screens {

bool AutoZoomConfig::AutoZoom() { return Settings::Instance().GetInt("AUTOZOOM", 1) == 1; }

void AutoZoomConfig::SetAutoZoom(bool on) {
    Settings::Instance().SetInt("AUTOZOOM", on ? 1 : 0);
    Settings::Instance().Save();
}

}  // namespace Mahjong::Screens
