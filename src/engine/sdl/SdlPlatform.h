#pragma once
// The SDL2 platform: window, renderer (OpenGL where available, software otherwise, or
// always software when headless), textures via SDL2_image, text via SDL2_ttf, the event
// pump, PNG screenshots and the persistent folder. The header names no SDL type.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine::sdl {

// Null (and the reason in *error) when SDL cannot start.
std::unique_ptr<Platform> CreatePlatform(const PlatformConfig& config, std::string* error = nullptr);

// Whether the window is drawn by the software renderer straight into it, with no OpenGL
// loaded at all (not even to show the software renderer's picture): headless, asked for
// (softwareRenderer, or SDL_RENDER_DRIVER=software, in any case), or where OpenGL would be
// drawn by the CPU (glOnCpu) and neither another renderer was named nor openglOnCpu set.
bool DrawsInSoftware(bool headless, bool softwareRenderer, bool openglOnCpu, std::string_view namedRenderer,
                     bool glOnCpu);
// Whether the renderer the user named (SDL_RENDER_DRIVER) is SDL's software renderer.
bool NamesSoftwareRenderer(std::string_view namedRenderer);

// Why a window on the video driver SDL picked would be seen by nobody: SDL falls back to a
// driver without a screen (offscreen, dummy) when there is no display, and a window there
// is invisible. Empty when the driver shows its windows, or when the user named the driver
// (SDL_VIDEODRIVER=dummy for tests and CI is respected).
std::string InvisibleDisplayReason(std::string_view driver, std::string_view askedDriver);

// Whether a refusal to start may also open a message box: not for a headless run, and not
// when the user asked for a driver without a screen (a box would stop an unattended run).
bool MayShowMessageBox(bool headless, std::string_view askedDriver);
// The user's choice of video driver (SDL_VIDEODRIVER), or empty.
std::string AskedVideoDriver();
// Tells the player why the game does not start: one line on standard error and, where a
// desktop can show one, a message box (which fails harmlessly without a display).
void ShowStartError(const std::string& title, const std::string& message, bool box);

// Sends the game's log lines to SDL's log (standard error on desktop, the system log on
// phones).
void RouteLogToSdl();

}  // namespace engine::sdl
