#include "editor/LevelFileUtils.h"

#include "engine/services/Platform.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

namespace Mahjong::LevelEditor {

namespace fs = std::filesystem;
using Gameplay::Data::LevelData;

namespace {
engine::services::FileDialogOptions DialogOptions(const char* title, const fs::path& folder, std::string name) {
    engine::services::FileDialogOptions o;
    o.title = title;
    o.folder = folder;
    o.proposedName = std::move(name);
    o.filters = {{"Level files", {LevelFileUtils::EXTENSION}}};
    return o;
}
}  // namespace

namespace {
// Replaces a level file; never a folder, a device or a FIFO of that name.
FileIO::Result WriteLevelText(const fs::path& path, const std::string& text) {
    if (FileIO::ExistsAndIsNotRegular(path)) return {false, "it exists and is not a regular file"};
    return FileIO::WriteFileAtomic(path, text);
}
}  // namespace

bool LevelFileUtils::WriteLevelFile(const fs::path& path, const LevelData& data, std::string* error) {
    const FileIO::Result r = WriteLevelText(path, data.ToJson2());
    if (!r) {
        if (error) *error = "cannot save " + path.filename().string() + ": " + r.error;
        return false;
    }
    return true;
}

LevelFileUtils::LoadResult LevelFileUtils::ReadLevelFile(const fs::path& path) {
    LoadResult result;
    result.path = path;
    const std::string name = path.filename().string();
    Log::Info("level file: " + name);
    std::string readError;
    const auto text = FileIO::ReadFile(path, MAX_FILE_BYTES, &readError);
    if (!text) {
        result.error = "cannot read " + name + ": " + readError;
        return result;
    }
    if (text->size() <= MIN_CONTENT_CHARS) return result;
    auto parsed = LevelData::ParseJson(*text, name);
    if (!parsed.ok()) {
        result.error = parsed.error().Message();
        return result;
    }
    result.level = std::move(*parsed);
    result.level->name = name;
    return result;
}

void LevelFileUtils::SaveLevelFile(const LevelData& data,
                                   std::function<void(const std::string&, const std::string&)> done,
                                   ConfirmReplace confirmReplace) {
    std::error_code ec;
    fs::create_directories(saveFolder, ec);
    const std::string proposed = data.name.empty() ? DEFAULT_NAME : data.name;
    const std::string json = data.ToJson2();
    engine::services::FileDialog::Instance().Save(
        DialogOptions(SAVE_TITLE, saveFolder, proposed),
        [json, done = std::move(done), confirmReplace = std::move(confirmReplace)](std::optional<fs::path> file) {
            if (!file) {
                Log::Info("save level: cancelled");
                if (done) done("", "");
                return;
            }
            auto write = [json, done, path = *file] {
                const FileIO::Result r = WriteLevelText(path, json);
                if (!r) {
                    const std::string error = "cannot save " + path.filename().string() + ": " + r.error;
                    Log::Error(error);
                    if (done) done("", error);
                    return;
                }
                if (done) done(path.string(), "");
            };
            std::error_code exists;
            if (confirmReplace && fs::is_regular_file(*file, exists)) {
                confirmReplace(*file, std::move(write));
                return;
            }
            write();
        });
}

void LevelFileUtils::LoadLevelFile(std::function<void(LoadResult)> done) {
    engine::services::FileDialog::Instance().Open(
        DialogOptions(LOAD_TITLE, loadFolder, ""), [done = std::move(done)](std::optional<fs::path> file) {
            LoadResult result;
            if (file) {
                result = ReadLevelFile(*file);
                if (!result.error.empty()) Log::Error("load level: " + result.error);
            }
            if (done) done(std::move(result));
        });
}

}  // namespace Mahjong::LevelEditor
