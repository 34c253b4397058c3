#pragma once
// The SDL2 platform: window, renderer (OpenGL where available, software otherwise, or
// always software when headless), textures via SDL2_image, text via SDL2_ttf, the event
// pump, PNG screenshots and the persistent folder. The header names no SDL type.

#include <memory>
#include <string>

#include "engine/Platform.h"

namespace engine::sdl {

// Null (and the reason in *error) when SDL cannot start.
std::unique_ptr<Platform> CreatePlatform(const PlatformConfig& config, std::string* error = nullptr);

// Sends the game's log lines to SDL's log (standard error on desktop, the system log on
// phones).
void RouteLogToSdl();

}  // namespace engine::sdl
