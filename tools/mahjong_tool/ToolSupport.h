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
inline constexpr int EXIT_INVALID = 1;    // validate: some file is not a valid level
inline constexpr int EXIT_BAD_INPUT = 2;  // unreadable or damaged input, wrong arguments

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

// Checks the number of positional words; writes the usage error when wrong.
bool ExpectPositional(std::string_view command, const Arguments& args, std::size_t count, std::ostream& err);

// The level written back with records regenerated from its tiles, listed in the order
// given (the board order before a deal, so that a dealt file differs from the original
// only in its values and wraps).
std::string LevelWithTileRecords(const Mahjong::Gameplay::Data::LevelData& level,
                                 const std::vector<Mahjong::Gameplay::Data::TilePtr>& tiles);

}  // namespace MahjongTool
