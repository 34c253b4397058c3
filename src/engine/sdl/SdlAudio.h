#pragma once
// The SDL2_mixer audio device: music streamed, effects decoded once and cached, and
// resampled copies for pitched effects (one per clip and pitch). With the dummy audio
// driver it plays to nothing.

#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine::sdl {

// Null (and the reason in *error) when there is no sound device; the game then runs silent.
std::unique_ptr<AudioDevice> CreateAudioDevice(std::string* error = nullptr);

}  // namespace engine::sdl
