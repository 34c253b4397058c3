// Icons and UI pieces of every screen, packed into the UI atlases, and the
// application icon.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

using NamedPictures = std::vector<std::pair<std::string, CanvasPtr>>;

// Writes data/UI/Icons.*, data/UI/Widgets.*, data/UI/SpinWheel.*, data/UI/AppIcon.png;
// returns every sprite for the contact sheet.
NamedPictures generateUi(const std::filesystem::path& dataDir);
// Writes docs/ui.png from the UI sprites and the background thumbnails.
void generateUiSheet(const std::filesystem::path& docsDir, const NamedPictures& ui, const NamedPictures& backgrounds);

}  // namespace assetgen
