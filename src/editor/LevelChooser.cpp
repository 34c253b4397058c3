/*
 * Lists the level files of a folder in a fixed set of row buttons, a page at a time, and hands the
 * path of the pressed row to a callback. Create builds the widgets once and leaves them hidden;
 * Show takes the folders and the callback, and opens the first folder. ShowFolder reads the file
 * list and calls ShowPage, which refills the same rows, and Pick turns a row back into a file with
 * the same page arithmetic.
 */
#include "editor/LevelChooser.h"

#include <algorithm>

#include "editor/EditorLook.h"
#include "engine/ui/RectTransform.h"

namespace Mahjong::LevelEditor {

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float kWidth = 1100, kHeight = 900;
constexpr float kRowHeight = 46, kRowsTop = 170;
}  // namespace

LevelChooser* LevelChooser::Create(Node* canvas) {
    Node* root = CreateNode("LevelChooser", canvas);
    RectTransform::On(root)->Stretch();
    AddImage(root, nullptr)->color = Color{0, 0, 0, 0.55f};
    TouchBlocker::Create(root);
    Node* frame = CreateNode("Frame", root);
    RectTransform::On(frame)->SetSize({kWidth, kHeight});
    AddImage(frame, nullptr)->color = Color::Hex(0x222a33);
    auto* c = root->AddBehaviour<LevelChooser>();
    c->title = Look::Label(frame, "Levels", 30, 20, kWidth - 60, 50, Look::TEXT_SIZE + 4);
    c->title->SetFont(Look::FONT_BOLD);
    // Show hides the buttons that have no folder, and ShowFolder tints the ones not chosen.
    for (int i = 0; i < 2; ++i) {
        Node* b = Look::Button(frame, "buttonBlue", "Folder", 30 + 250.f * float(i), 80, 236, 56,
                               [c, i] { c->ShowFolder(static_cast<std::size_t>(i)); });
        b->SetName("ChooserFolder" + std::to_string(i));
        c->folderButtons_.push_back(b);
    }
    auto* header = Look::Label(frame, "Name", 46, kRowsTop - 34, 500, 30, Look::SMALL_TEXT_SIZE);
    header->color = Look::DIM_TEXT_COLOR;
    Look::Label(frame, "Size", 620, kRowsTop - 34, 150, 30, Look::SMALL_TEXT_SIZE)->color = Look::DIM_TEXT_COLOR;
    Look::Label(frame, "Changed", 790, kRowsTop - 34, 270, 30, Look::SMALL_TEXT_SIZE)->color = Look::DIM_TEXT_COLOR;
    for (int i = 0; i < ROWS; ++i) {
        Node* row = Look::Button(frame, "panel", "", 30, kRowsTop + kRowHeight * float(i), kWidth - 60, kRowHeight - 4,
                                 [c, i] { c->Pick(i); });
        row->SetName("LevelRow" + std::to_string(i));
        std::array<Text*, 3> cells{};
        // Positions inside the row, which starts at 30: cells at 46, 620 and 790 on the frame,
        // under their headers.
        const float xs[3] = {16, 590, 760}, ws[3] = {560, 150, 260};
        for (int k = 0; k < 3; ++k) {
            cells[static_cast<std::size_t>(k)] = Look::Label(row, "", xs[k], 4, ws[k], kRowHeight - 12,
                                                             Look::SMALL_TEXT_SIZE);
            cells[static_cast<std::size_t>(k)]->color = Color::Hex(0x3a2a1a);
        }
        c->rows_.push_back(row);
        c->cells_.push_back(cells);
    }
    // 170 + 46 * 14 + 16 = 830, so the 60 high buttons end at 890, inside the frame's 900. More
    // rows need a taller frame.
    const float navY = kRowsTop + kRowHeight * ROWS + 16;
    // The page may go below the first or past the last here, as ShowPage clamps it.
    Look::Button(frame, "buttonGrey", "Previous", 30, navY, 200, 60, [c] { c->ShowPage(c->page_ - 1); })
        ->SetName("ChooserPrevious");
    Look::Button(frame, "buttonGrey", "Next", 246, navY, 200, 60, [c] { c->ShowPage(c->page_ + 1); })
        ->SetName("ChooserNext");
    c->pageText_ = Look::Label(frame, "", 466, navY + 10, 380, 40, Look::SMALL_TEXT_SIZE);
    Look::Button(frame, "buttonOrange", "Close", kWidth - 230, navY, 200, 60, [c] {
        c->Hide();
    })->SetName("ChooserClose");
    root->SetActive(false);
    return c;
}

void LevelChooser::Show(std::vector<Folder> folders, std::function<void(const std::filesystem::path&)> picked) {
    folders_ = std::move(folders);
    picked_ = std::move(picked);
    GetNode()->SetActive(true);
    // Made the last of its siblings again, so that nodes added to the canvas since Create don't
    // cover it.
    GetNode()->SetAsLastSibling();
    for (std::size_t i = 0; i < folderButtons_.size(); ++i) {
        folderButtons_[i]->SetActive(i < folders_.size());
        if (i < folders_.size())
            if (Node* label = folderButtons_[i]->Find("Label")) label->Get<Text>()->SetText(folders_[i].first);
    }
    ShowFolder(0);
}

void LevelChooser::Hide() { GetNode()->SetActive(false); }

bool LevelChooser::IsShown() const { return GetNode()->ActiveSelf(); }

void LevelChooser::ShowFolder(std::size_t index) {
    // With no folder at this index the earlier list and page stay as they are.
    if (index >= folders_.size()) return;
    folder_ = index;
    // Read anew on each switch, so files saved since the last look appear.
    files_ = LevelFileUtils::ListLevelFiles(folders_[index].second);
    if (title)
        title->SetText(folders_[index].first + ": " + std::to_string(files_.size()) + " level files in " +
                       folders_[index].second.filename().string());
    for (std::size_t i = 0; i < folderButtons_.size(); ++i)
        if (auto* img = folderButtons_[i]->Get<Image>())
            img->color = i == index ? Color::White() : Color{0.6f, 0.6f, 0.6f, 1};
    ShowPage(0);
}

// Rounds up: 14 files make 1 page, 15 make 2. An empty folder still counts as 1, which keeps the
// clamp in ShowPage valid.
int LevelChooser::PageCount() const { return std::max(1, static_cast<int>((files_.size() + ROWS - 1) / ROWS)); }

void LevelChooser::ShowPage(int page) {
    page_ = std::clamp(page, 0, PageCount() - 1);
    for (int i = 0; i < ROWS; ++i) {
        // Row 3 of page 1 shows file 1 * 14 + 3 = 17, counted from 0.
        const std::size_t at = static_cast<std::size_t>(page_ * ROWS + i);
        const bool used = at < files_.size();
        rows_[static_cast<std::size_t>(i)]->SetActive(used);
        auto& cells = cells_[static_cast<std::size_t>(i)];
        cells[0]->SetText(used ? files_[at].name : "");
        cells[1]->SetText(used ? LevelFileUtils::SizeText(files_[at].bytes) : "");
        cells[2]->SetText(used ? files_[at].modified : "");
    }
    if (pageText_) {
        pageText_->SetText(files_.empty() ? "No level files here"
                                          : "Page " + std::to_string(page_ + 1) + " of " + std::to_string(PageCount()));
    }
}

std::string LevelChooser::RowText(int i) const {
    // at() throws for a row outside 0 to 13. Rows with no file give empty texts between the bars.
    const auto& cells = cells_.at(static_cast<std::size_t>(i));
    return cells[0]->GetText() + " | " + cells[1]->GetText() + " | " + cells[2]->GetText();
}

void LevelChooser::Pick(int row) {
    const std::size_t at = static_cast<std::size_t>(page_ * ROWS + row);
    if (at >= files_.size()) return;
    // A copy, because the callback may list a folder again and so replace files_.
    const std::filesystem::path file = files_[at].path;
    Hide();
    if (picked_) picked_(file);
}

}  // namespace Mahjong::LevelEditor
