#pragma once
// Where the game's data folder is when --data does not say.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Mahjong::App {

// The folders looked at, first match wins:
//   1. data/ beside the executable: a build tree links its data folder there, and a copy of
//      the game unpacked anywhere keeps it there;
//   2. the installed data folder, found from the executable's own folder
//      (<prefix>/bin/../share/mahjong), so an installed tree works wherever it is put;
//   3. the installed data folder of the prefix the game was built for;
//   4. data/ in the current folder.
// Each folder is listed once, in its plain form (no "..").
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& executableFolder,
                                                         const std::filesystem::path& currentFolder);

// What a folder lacks to be the game's data folder, or nothing when it holds the data the
// game cannot start without (its "Data" folder with the map list, the shop and daily
// reward files and the first level), e.g. "it has no Data/MapData/infos.json".
std::optional<std::string> MissingGameData(const std::filesystem::path& folder);

// The first candidate that holds the game's data (MissingGameData finds nothing), made
// absolute; nothing when none does. --data DIR is held to the same test.
std::optional<std::filesystem::path> FindDataFolder(const std::filesystem::path& executableFolder,
                                                    const std::filesystem::path& currentFolder);

}  // namespace Mahjong::App
