#pragma once
// The question a player who left a level in the middle (the phone ended the game in the
// background, or it quit) meets at the next start, before anything else: "Continue level
// N?". Yes continues the level exactly where it was; no counts as a loss (the heart went
// when the level began) and the start goes on as it would have.

#include <filesystem>
#include <functional>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}
namespace Mahjong::Screens {
class SceneFlow;
}

namespace Mahjong::App {

inline constexpr const char* CONTINUE_SCENE_NAME = "ContinueLevel";

// Runs at start-up before the first scene. True when it took the start over (the question
// or, for a demo of that same level, the level itself is loading); false when there is
// nothing to continue, and the caller starts as usual. `startAsUsual` is what a "no" does.
bool OfferToContinue(engine::Engine& game, Screens::SceneFlow& flow, const Options& options,
                     const std::filesystem::path& dataRoot, std::function<void()> startAsUsual);

}  // namespace Mahjong::App
