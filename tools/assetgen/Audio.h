// The game's music and sound effects, synthesised (additive and FM voices with
// envelopes), normalised to one loudness and written as 16-bit mono WAV, the two
// long tunes as Ogg Vorbis.
#pragma once

#include <filesystem>

namespace assetgen {
void generateAudio(const std::filesystem::path& audioDir);
}  // namespace assetgen
