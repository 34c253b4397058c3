// The backgrounds of the main menu, of the ten maps and of the gameplay screen
// of each map, and the scene-change curtain.
#pragma once

#include "Ui.h"

#include <filesystem>

namespace assetgen {
constexpr int kMapCount = 10;
// Writes data/Backgrounds/*.png; returns small thumbnails for the contact sheet.
NamedPictures generateBackgrounds(const std::filesystem::path& dataDir);
// Writes data/Maps/MapView*.png, the tall pictures the home screen scrolls, and
// data/Maps/map*.json, where the 60 level buttons of each sit on its path; returns
// thumbnails.
NamedPictures generateMapViews(const std::filesystem::path& dataDir);
}  // namespace assetgen
