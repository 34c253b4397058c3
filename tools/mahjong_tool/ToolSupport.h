#pragma once
// What the commands share: exit codes, argument parsing, reading a level file, and the
// one-line error report.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelData.h"

namespace MahjongTool {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_INVALID = 1;       // validate: some file is not a valid level
inline constexpr int EXIT_BAD_INPUT = 2;     // unreadable or damaged input, wrong arguments
inline constexpr int EXIT_WRITE_FAILED = 1;  // the result could not be written to standard output

// The last level the game ships (data/Data/LevelData/level600.json): a level number past it
// is one the game never deals.
inline constexpr int LAST_LEVEL = 600;

using Json = nlohmann::ordered_json;

// The words of a command line split into positional words and --name VALUE options.
struct Arguments {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;

    std::optional<std::string> Option(std::string_view name) const;
};

// Splits args; options must be among `known` (names without the dashes) and take a value.
// On a fault writes the error line for `command` and returns nullopt.
std::optional<Arguments> ParseArguments(std::string_view command, const std::vector<std::string>& args,
                                        const std::vector<std::string_view>& known, std::ostream& err);

std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// The error lines quote paths, words of the command line and file contents: they are
// written escaped (Mahjong::EscapeText), one line of valid UTF-8 whatever the bytes.
// "mahjong-tool COMMAND: problem", one line; returns EXIT_BAD_INPUT.
int ArgumentError(std::string_view command, std::string_view problem, std::ostream& err);
// "mahjong-tool: FILE: problem", one line; returns EXIT_BAD_INPUT.
int FileError(std::string_view message, std::ostream& err);

// Reads and parses a level file; the error message names the file. `checkBoard` false
// leaves the board checks to ValidateLevel (validate lists every problem).
Mahjong::Gameplay::Data::ReadResult<Mahjong::Gameplay::Data::LevelData> ReadLevelFile(const std::string& path,
                                                                                      bool checkBoard = true);

// --level TEXT of `command`: a level number from 1 to LAST_LEVEL, or nullopt after the error line.
std::optional<int> ParseLevelNumber(std::string_view command, const std::string& text, std::ostream& err);

// How much of the game's checks a command's level must pass: the records alone (a level
// written back or re-dealt as it is), or every check the game makes before it plays a
// level (ReadPlayableLevel, which runs ValidateLevel), with the game's message.
enum class LevelChecks { Records, Playable };
// The level FILE given to `command`, read and checked; on a fault (no file named, a file
// that cannot be read or that fails the checks) writes the one error line and returns nullopt.
std::optional<Mahjong::Gameplay::Data::LevelData> ReadLevelArgument(std::string_view command, const std::string& path,
                                                                    LevelChecks checks, std::ostream& err);

// Checks the number of positional words; writes the usage error when wrong.
bool ExpectPositional(std::string_view command, const Arguments& args, std::size_t count, std::ostream& err);

// The level written back with records regenerated from its tiles, listed in the order
// given (the board order before a deal, so that a dealt file differs from the original
// only in its values and wraps).
std::string LevelWithTileRecords(const Mahjong::Gameplay::Data::LevelData& level,
                                 const std::vector<Mahjong::Gameplay::Data::TilePtr>& tiles);

}  // namespace MahjongTool
