#include "app/DataFolder.h"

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
    if (!executableFolder.empty()) {
        out.push_back(executableFolder / "data");
        out.push_back(executableFolder / MAHJONG_INSTALLED_DATA_RELATIVE);
    }
    out.push_back(MAHJONG_INSTALLED_DATA_DIR);
    if (!currentFolder.empty()) out.push_back(currentFolder / "data");
    return out;
}

std::optional<fs::path> FindDataFolder(const fs::path& executableFolder, const fs::path& currentFolder) {
    for (const fs::path& candidate : DataFolderCandidates(executableFolder, currentFolder)) {
        std::error_code ec;
        if (!fs::is_directory(candidate / "Data", ec)) continue;
        fs::path found = fs::weakly_canonical(candidate, ec);
        return ec ? fs::absolute(candidate, ec) : found;
    }
    return std::nullopt;
}

}  // namespace Mahjong::App
