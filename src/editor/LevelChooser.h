#pragma once
// The editor's own file chooser: the level files of a folder listed with their sizes and
// dates, a page at a time, over the editor; a row picks its file. The designer switches
// between their own levels and the shipped ones; the file dialogue stays for any other path.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/LevelFileUtils.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::LevelEditor {

class LevelChooser : public engine::Behaviour {
public:
    static constexpr int ROWS = 14;
    using Folder = std::pair<std::string, std::filesystem::path>;  // its name on the switch, and where

    // Builds the chooser, hidden, over everything under the canvas.
    static LevelChooser* Create(engine::Node* canvas);

    // Lists the first folder; `picked` gets the file of the row pressed (the chooser closes).
    void Show(std::vector<Folder> folders, std::function<void(const std::filesystem::path&)> picked);
    void Hide();
    bool IsShown() const;
    void ShowFolder(std::size_t index);
    void ShowPage(int page);

    std::size_t FolderIndex() const { return folder_; }
    int PageIndex() const { return page_; }
    int PageCount() const;
    const std::vector<LevelFileUtils::FileEntry>& Files() const { return files_; }
    // The row buttons, top to bottom ("LevelRow0" ...), and the texts they show.
    engine::Node* Row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }
    std::string RowText(int i) const;
    engine::ui::Text* title = nullptr;

private:
    void Pick(int row);
    std::vector<Folder> folders_;
    std::size_t folder_ = 0;
    int page_ = 0;
    std::vector<LevelFileUtils::FileEntry> files_;
    std::function<void(const std::filesystem::path&)> picked_;
    std::vector<engine::Node*> rows_;
    std::vector<std::array<engine::ui::Text*, 3>> cells_;
    std::vector<engine::Node*> folderButtons_;
    engine::ui::Text* pageText_ = nullptr;
};

}  // namespace Mahjong::LevelEditor
