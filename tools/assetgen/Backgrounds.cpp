#include "Backgrounds.h"
namespace assetgen { void generateBackgrounds(const std::filesystem::path&) {} }
