#include "Manifest.h"
namespace assetgen { void writeManifest(const std::filesystem::path&) {} }
