/*
 * Turns a command's words into checked values and a checked level, and writes the error line when
 * that fails. A command first calls ParseArguments, then tests the positional count and converts
 * option texts, and last reads its level. Helpers that return an optional or false have already
 * reported the problem, so the caller only returns EXIT_BAD_INPUT. ParseInt, ParseSeed and
 * ReadLevelFile report nothing themselves and leave the message to the caller.
 */
#include "ToolSupport.h"

#include <charconv>

#include "Commands.h"
#include "board/LevelValidation.h"
#include "utils/EscapeText.h"
#include "utils/FileIO.h"

namespace MahjongTool {

using Mahjong::Gameplay::Data::BoardData;
using Mahjong::Gameplay::Data::LevelData;
using Mahjong::Gameplay::Data::ReadError;
using Mahjong::Gameplay::Data::ReadResult;
using Mahjong::Gameplay::Data::TilePtr;

// An option given with an empty value still returns a string, so nullopt means only that the
// option is absent.
std::optional<std::string> Arguments::Option(std::string_view name) const {
    for (const auto& [key, value] : options) {
        if (key == name) return value;
    }
    return std::nullopt;
}

// Walks the words once: {"a.json", "--level", "12"} gives the positional word "a.json" and the
// option level = "12". Options may stand before, between or after positional words.
std::optional<Arguments> ParseArguments(std::string_view command, const std::vector<std::string>& args,
                                        const std::vector<std::string_view>& known, std::ostream& err) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The size test makes a bare "--" a positional word. A single dash is not an option
        // either, so "-5" is positional too.
        if (word.size() > 2 && word.rfind("--", 0) == 0) {
            const std::string name = word.substr(2);
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                ArgumentError(command, "unknown option " + word, err);
                return std::nullopt;
            }
            if (i + 1 >= args.size()) {
                ArgumentError(command, "option " + word + " needs a value", err);
                return std::nullopt;
            }
            if (parsed.Option(name)) {
                ArgumentError(command, "option " + word + " given twice", err);
                return std::nullopt;
            }
            // The ++i steps over the value so that it is not read again as a word. The value is
            // taken as it stands, even when it begins with dashes.
            parsed.options.emplace_back(name, args[++i]);
        } else {
            parsed.positional.push_back(word);
        }
    }
    return parsed;
}

// The whole text must be the number: "12x" stops at the x and fails the end test, and a value
// outside 32 bits fails through ec. A minus sign is accepted, so callers test the range; a plus
// sign or a leading space is not.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Works as ParseInt does but for unsigned 64-bit values, where from_chars takes no minus sign:
// "-1" is refused instead of wrapping to a huge seed.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Returning the exit code lets a Run function report and leave in one statement.
int ArgumentError(std::string_view command, std::string_view problem, std::ostream& err) {
    err << "mahjong-tool " << Mahjong::EscapeText(command) << ": " << Mahjong::EscapeText(problem);
    // The usage comes from the command table; a name that is not in it gets the line without this
    // part.
    if (const Command* c = FindCommand(command)) err << " (usage: mahjong-tool " << c->name << " " << c->usage << ")";
    err << "\n";
    return EXIT_BAD_INPUT;
}

int FileError(std::string_view message, std::ostream& err) {
    err << "mahjong-tool: " << Mahjong::EscapeText(message) << "\n";
    return EXIT_BAD_INPUT;
}

// Hands the error back instead of printing it, so that validate can list it under its file and go
// on to the next one.
ReadResult<LevelData> ReadLevelFile(const std::string& path, bool checkBoard) {
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(path, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    if (!text) return ReadError{path, "cannot be read" + (error.empty() ? "" : ": " + error)};
    return LevelData::ParseJson(*text, path, checkBoard);
}

std::optional<int> ParseLevelNumber(std::string_view command, const std::string& text, std::ostream& err) {
    const auto n = ParseInt(text);
    // Text that is no number and a number below 1 share one message; a number that is too large
    // gets its own below.
    if (!n || *n < 1) {
        ArgumentError(command, "--level \"" + text + "\" is not a level number", err);
        return std::nullopt;
    }
    if (*n > LAST_LEVEL) {
        ArgumentError(
            command,
            "--level " + text + " is past the last level: the game ships " + std::to_string(LAST_LEVEL) + " levels",
            err);
        return std::nullopt;
    }
    return *n;
}

std::optional<LevelData> ReadLevelArgument(std::string_view command, const std::string& path, LevelChecks checks,
                                           std::ostream& err) {
    if (path.empty()) {
        ArgumentError(command, "needs a level file", err);
        return std::nullopt;
    }
    std::string error;
    const auto text = Mahjong::FileIO::ReadFile(path, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
    // The order of the tests matters: *text is reached only when the file was read. ReadResult is
    // spelled out in the first branch to give the branches one common type.
    auto level = !text ? ReadResult<LevelData>(ReadError{path, "cannot be read" + (error.empty() ? "" : ": " + error)})
                 : checks == LevelChecks::Playable ? Mahjong::Gameplay::Data::ReadPlayableLevel(*text, path)
                                                   : LevelData::ParseJson(*text, path);
    if (!level) {
        FileError(level.error().Message(), err);
        return std::nullopt;
    }
    return std::move(*level);
}

bool ExpectPositional(std::string_view command, const Arguments& args, std::size_t count, std::ostream& err) {
    // With too many words, positional[count] is the first one not expected: for a count of 1 and
    // the words "a" and "b", the message quotes "b".
    if (args.positional.size() == count) return true;
    ArgumentError(
        command,
        args.positional.size() < count ? "missing argument" : "unexpected argument \"" + args.positional[count] + "\"",
        err);
    return false;
}

// Builds a new level holding just the tile records and the three fields copied below. Each record
// is made at this point, after the deal, while the order is that of the list taken before it.
std::string LevelWithTileRecords(const LevelData& level, const std::vector<TilePtr>& tiles) {
    LevelData written;
    // Creates the list even when there are no tiles; the lines below need it to exist.
    written.rawDataTileList.emplace();
    written.rawDataTileList->reserve(tiles.size());
    for (const auto& tile : tiles) written.rawDataTileList->push_back(tile->ToRawData());
    written.isHardLevel = level.isHardLevel;
    written.timeCondition = level.timeCondition;
    written.tutorialTileIds = level.tutorialTileIds;
    return written.ToJson2();
}

}  // namespace MahjongTool
