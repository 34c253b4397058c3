// data/Gameplay/SpriteStore.json: the sprite store's named sprites mapped to
// "<atlas path>:<sprite name>", and the gameplay background of each map.
#pragma once

#include <filesystem>

namespace assetgen {
void writeManifest(const std::filesystem::path& dataDir);
}  // namespace assetgen
