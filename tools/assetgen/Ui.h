// Icons and UI pieces of every screen, packed into the UI atlases.
#pragma once

#include <filesystem>

namespace assetgen {
// Writes data/UI/*.atlas.json + PNGs, data/UI/AppIcon.png and docs/ui.png.
void generateUi(const std::filesystem::path& dataDir, const std::filesystem::path& docsDir);
}  // namespace assetgen
