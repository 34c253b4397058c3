#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mahjong::App {

struct Options {
    bool headless = false;
    long long frames = -1;   // stop after this many frames
    double seconds = -1;     // stop after this many seconds
    std::string screenshot;  // PNG of the last frame
    std::optional<std::uint64_t> seed;
    std::string saveDir;
    std::string dataDir;
    std::string scene;         // a scene to start in instead of the first one
    std::string editFile;      // --edit FILE: the level editor with that level file open
    std::optional<int> level;  // --level N: straight into level N
    std::string levelFile;     // --level-file PATH: play this file (with the dealing rules of --level, default 1)
    bool demo = false;         // --demo: the game plays the level itself
    std::optional<int> career;  // --career N (with --demo): a new player's game up to level N
    int windowWidth = 0;       // --window WxH: the window's size in pixels (0: the default)
    int windowHeight = 0;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Accepts "--flag value" and "--flag=value".
ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string Usage();

}  // namespace Mahjong::App
