#pragma once
// The browser build's files that come after the first frame (WebFiles.cpp).

#include <string_view>

namespace Mahjong::App {

// Whether the pictures the named scene shows (for the player's current map) are in the data
// folder: the scene manager's gate in the browser.
bool WebScenePicturesIn(std::string_view scene);

}  // namespace Mahjong::App

extern "C" void mahjong_web_files_arrived(int all);
