#include "Audio.h"
namespace assetgen { void generateAudio(const std::filesystem::path&) {} }
