/*
 * Turns two starting paths into an ordered list of folders, then tests each against the disk until
 * one passes. The list is built from path text alone, so a listed folder need not exist.
 */
#include "app/DataFolder.h"

#include <algorithm>
#include <system_error>

// The build passes where the data is installed; these are the defaults of a plain install.
#ifndef MAHJONG_INSTALLED_DATA_RELATIVE
#define MAHJONG_INSTALLED_DATA_RELATIVE "../share/mahjong"
#endif
#ifndef MAHJONG_INSTALLED_DATA_DIR
#define MAHJONG_INSTALLED_DATA_DIR "/usr/local/share/mahjong"
#endif

namespace Mahjong::App {

namespace fs = std::filesystem;

std::vector<fs::path> DataFolderCandidates(const fs::path& executableFolder, const fs::path& currentFolder) {
    std::vector<fs::path> out;
    // Works on the text without following links: /opt/bin/../share/mahjong becomes
    // /opt/share/mahjong, so two spellings of one path compare equal.
    auto add = [&out](const fs::path& folder) {
        const fs::path normal = folder.lexically_normal();
        if (std::find(out.begin(), out.end(), normal) == out.end()) out.push_back(normal);
    };
    // An empty path here would give a bare "data", which means the current folder, ahead of its
    // turn.
    if (!executableFolder.empty()) {
        add(executableFolder / "data");
        add(executableFolder / MAHJONG_INSTALLED_DATA_RELATIVE);
    }
    add(MAHJONG_INSTALLED_DATA_DIR);
    if (!currentFolder.empty()) add(currentFolder / "data");
    return out;
}

std::optional<std::string> MissingGameData(const fs::path& folder) {
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as lacking instead of throwing.
    if (!fs::is_directory(folder / "Data", ec)) return "it has no Data folder";
    for (const char* file : {"Data/MapData/infos.json", "Data/shop_data.json", "Data/daily_reward_data.json",
                             "Data/LevelData/level1.json"}) {
        if (!fs::is_regular_file(folder / file, ec)) return std::string("it has no ") + file;
    }
    return std::nullopt;
}

std::optional<fs::path> FindDataFolder(const fs::path& executableFolder, const fs::path& currentFolder) {
    for (const fs::path& candidate : DataFolderCandidates(executableFolder, currentFolder)) {
        std::error_code ec;
        if (MissingGameData(candidate)) continue;
        // Resolves symbolic links; if that fails, the path is made absolute with its links left
        // in.
        fs::path found = fs::weakly_canonical(candidate, ec);
        return ec ? fs::absolute(candidate, ec) : found;
    }
    return std::nullopt;
}

}  // namespace Mahjong::App
