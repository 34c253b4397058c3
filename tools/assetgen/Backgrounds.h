// The backgrounds of the ten maps and of the gameplay screen of each map.
#pragma once

#include <filesystem>

namespace assetgen {
constexpr int kMapCount = 10;
// Writes data/Backgrounds/MapBg{0..9}.png and data/Backgrounds/IngameBg{0..9}.png.
void generateBackgrounds(const std::filesystem::path& dataDir);
}  // namespace assetgen
