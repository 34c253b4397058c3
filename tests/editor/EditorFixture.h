#pragma once
// The editor scene on a headless engine with the shipped pictures, a landscape window, a
// fresh player, and a file dialogue that answers with the path a test gives it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "common/TempDir.h"
#include "editor/BoardView.h"
#include "editor/LevelToolController.h"
#include "editor/SimpleDialogue.h"
#include "engine/services/Platform.h"
#include "screens/SceneFlow.h"

namespace editortest {

// Answers every request at once with `answer` (none: cancelled) and remembers the requests.
class FakeFileDialog : public engine::services::FileDialog {
public:
    std::optional<std::filesystem::path> answer;
    std::vector<engine::services::FileDialogOptions> opened, saved;
    void Open(const engine::services::FileDialogOptions& o, engine::services::FileDialogResult done) override {
        opened.push_back(o);
        done(answer);
    }
    void Save(const engine::services::FileDialogOptions& o, engine::services::FileDialogResult done) override {
        saved.push_back(o);
        done(answer);
    }
};

class EditorTest : public gameplaytest::GameplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads "LevelTool" and steps until its start has run.
    void OpenEditor();
    Mahjong::LevelEditor::LevelToolController& ed() { return *editor_; }
    Mahjong::LevelEditor::BoardView& board() { return *editor_->boardView; }

    // A press and release at the middle of a cell of the current layer, through the real
    // pointer path, with the left (0) or right (1) button.
    void ClickCell(int x, int y, int button = 0);
    // A key press (a letter or digit, or a named key) with modifiers, and the frame that takes it.
    void PressKey(char character, int modifiers = 0, engine::Key key = engine::Key::Unknown);
    void Tap(engine::Node* widget);
    // Taps a button of the editor by its label.
    void TapButton(const std::string& label);
    // Taps a field, rubs out its text, types `text` and ends the edit with Return.
    void TypeInto(engine::ui::InputField* field, const std::string& text);
    // Fills whole layers from layer 0 with 2 by 2 normal tiles until `count` are placed.
    void FillTiles(int count);
    // Places tiles of a kind at cells of a layer directly through the controller.
    void Place(int layer, Mahjong::Gameplay::Data::TileType type, const std::vector<std::pair<int, int>>& cells,
               int value = 0);
    // Presses the dialogue's confirm button (as the designer would) when it asks whether to
    // throw unsaved changes away.
    void DiscardIfAsked();
    // Presses the confirm button of the question shown.
    void Confirm();
    std::string DialogueTitle() const;
    std::string DialogueText() const;
    bool DialogueShown() const;

    Mahjong::LevelEditor::LevelToolController* editor_ = nullptr;
    FakeFileDialog dialog_;
    // The game's scene flow, with the editor's two screens registered.
    std::unique_ptr<Mahjong::Screens::SceneFlow> flow_;
    Mahjong::Testing::TempDir files_{"editor"};
};

}  // namespace editortest
