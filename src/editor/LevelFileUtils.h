#pragma once
// Level files of the editor: text files holding exactly what a level file holds, chosen in
// the engine's file dialogue (the desktop's own when one is installed, the game's
// otherwise). Saving replaces the chosen file atomically; loading refuses what is not a
// regular file or is too large, ignores files of five characters or fewer, and reports a
// damaged file with its name and the problem.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "utils/FileIO.h"

namespace Mahjong::LevelEditor {

class LevelFileUtils {
public:
    static constexpr const char* SAVE_TITLE = "Save level";
    static constexpr const char* LOAD_TITLE = "Load Level";
    static constexpr const char* SAVE_FOLDER_NAME = "Levels";
    static constexpr const char* EXTENSION = "txt";
    static constexpr const char* DEFAULT_NAME = "NewLevel.txt";
    // A level file is a few kilobytes; anything past this is not one.
    static constexpr std::size_t MAX_FILE_BYTES = FileIO::MAX_LEVEL_FILE_BYTES;
    // Shorter contents are no level and are passed over without a word.
    static constexpr std::size_t MIN_CONTENT_CHARS = 5;

    // Where the dialogues start: the save dialogue in the folder "Levels" (made when
    // missing), the load dialogue in the folder of the shipped level files.
    static inline std::filesystem::path saveFolder = "Levels";
    static inline std::filesystem::path loadFolder;

    struct LoadResult {
        std::optional<Gameplay::Data::LevelData> level;  // set when a level was read
        std::string error;                               // the problem, naming the file
        std::filesystem::path path;                      // the file chosen (empty: cancelled)
    };

    // Asks where to save and writes data.ToJson2() there. done gets the path written, or
    // an empty path and the reason (empty too when the designer cancelled). A file that
    // exists already is replaced only through confirmReplace, when one is given: it gets the
    // file and the step that writes it, to run when the designer agrees (never: nothing).
    using ConfirmReplace = std::function<void(const std::filesystem::path& file, std::function<void()> replace)>;
    static void SaveLevelFile(const Gameplay::Data::LevelData& data,
                              std::function<void(const std::string& path, const std::string& error)> done,
                              ConfirmReplace confirmReplace = nullptr);
    // Asks for a file and reads it.
    static void LoadLevelFile(std::function<void(LoadResult)> done);

    // A level file of a folder as the chooser lists it.
    struct FileEntry {
        std::filesystem::path path;
        std::string name;
        std::uintmax_t bytes = 0;
        // Last changed, as a local date and time "2027-01-03 09:15".
        std::string modified;
    };
    // The level files (".json" and ".txt", regular files only) of a folder, by name with
    // numbers in their order ("level2" before "level10"); none when there is no such folder.
    static std::vector<FileEntry> ListLevelFiles(const std::filesystem::path& folder);
    // "812 B", "3.4 KB", "1.2 MB".
    static std::string SizeText(std::uintmax_t bytes);

    // The two halves without a dialogue.
    static bool WriteLevelFile(const std::filesystem::path& path, const Gameplay::Data::LevelData& data,
                               std::string* error);
    static LoadResult ReadLevelFile(const std::filesystem::path& path);
};

}  // namespace Mahjong::LevelEditor
