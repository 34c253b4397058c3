/*
 * Drives the level editor scene for tests, from a clean start to reading back its dialogue. SetUp
 * clears the controller's static level state and registers the editor screens, and OpenEditor then
 * loads the scene and finds the controller. The helpers that reach the editor go through that
 * pointer, which is null until OpenEditor succeeds. Input helpers inject events and step the game
 * so it can take them, while FillTiles and Place call the controller directly.
 */
#include "EditorFixture.h"

#include "board_view/ResourcesController.h"
#include "editor/LevelToolScene.h"
#include "editor/SimpleDialogue.h"
#include "editor/UIController.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace editortest {

using namespace Mahjong;
using namespace Mahjong::LevelEditor;

void EditorTest::SetUp() {
    GameplayTest::SetUp();
    RestartEngineAt(480, 270);
    ResourcesController::ResetInstance();
    LevelToolController::levelData.reset();
    LevelToolController::levelDataPath.clear();
    LevelToolController::levelDataUnsaved = false;
    flow_ = std::make_unique<Screens::SceneFlow>();
    RegisterEditorScreens(*flow_);
}

// The level data, path and flags are static and would outlive this fixture, so they are put back
// here. The design resolution is restored last, after the base teardown.
void EditorTest::TearDown() {
    flow_.reset();
    LevelToolController::levelData.reset();
    LevelToolController::levelDataPath.clear();
    LevelToolController::levelDataUnsaved = false;
    Gameplay::GamePlay::toolTest = false;
    GameplayTest::TearDown();
    engine::Screen::SetDesignResolution(1080, 1920);
}

void EditorTest::OpenEditor() {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(flow_->Go(Screens::SceneId::LevelTool, Screens::SceneChange::AtOnce));
    game().Step();
    game().Step();
    editor_ = FindLevelToolController();
    ASSERT_NE(editor_, nullptr);
    ASSERT_EQ(editor_->totalLayer, 10);
}

void EditorTest::ClickCell(int x, int y, int button) {
    auto* layer = board().layers[static_cast<std::size_t>(ed().currentLayerIndex)];
    const engine::Vec3 origin = layer->WorldPosition();
    // Rows run downwards from the layer's origin, hence the minus on y. The added half aims at the
    // cell's middle: cell (2, 3) lies 2.5 widths right and 3.5 heights down.
    const engine::Vec3 world{origin.x + board().cellWidth * (float(x) + 0.5f),
                             origin.y - board().cellHeight * (float(y) + 0.5f), 0};
    const engine::Vec2 screen = ed().mainCamera->WorldToScreenPoint(world);
    game().InjectPointer(engine::PointerEvent::Phase::Down, screen, 0, button);
    game().InjectPointer(engine::PointerEvent::Phase::Up, screen, 0, button);
    game().Step();
}

void EditorTest::PressKey(char character, int modifiers, engine::Key key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.character = character;
    e.modifiers = modifiers;
    e.key = key;
    game().InjectEvent(e);
    game().Step();
}

void EditorTest::Tap(engine::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const engine::Vec3 at = widget->WorldPosition();
    auto* rt = engine::ui::RectTransform::On(widget);
    const engine::Vec2 size = rt->Size();
    const engine::Vec2 pivot = rt->Pivot();
    // Canvas units have the origin at the screen's centre.
    const engine::Vec2 screen{at.x + (0.5f - pivot.x) * size.x + engine::Screen::DesignWidth() / 2,
                              at.y + (0.5f - pivot.y) * size.y + engine::Screen::DesignHeight() / 2};
    game().InjectPointer(engine::PointerEvent::Phase::Down, screen);
    game().InjectPointer(engine::PointerEvent::Phase::Up, screen);
    game().Step();
}

void EditorTest::TapButton(const std::string& label) {
    engine::Node* button = game().GetWorld().FindByName(label);
    ASSERT_NE(button, nullptr) << label;
    Tap(button);
}

void EditorTest::TypeInto(engine::ui::InputField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    Tap(field->GetNode());
    ASSERT_TRUE(field->Focused());
    // The length is taken before the loop because the presses shorten the text.
    const std::size_t old = field->GetText().size();
    for (std::size_t i = 0; i < old; ++i) PressKey(0, 0, engine::Key::Backspace);
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TextInput;
    e.text = text;
    game().InjectEvent(e);
    game().Step();
    PressKey(0, 0, engine::Key::Return);
}

void EditorTest::FillTiles(int count) {
    constexpr int perRow = Gameplay::Data::BoardData::BOARD_WIDTH / 2;
    constexpr int perLayer = perRow * (Gameplay::Data::BoardData::BOARD_HEIGHT / 2);
    ed().SetCurrentTileType(Gameplay::Data::TileType::normal);
    ed().TileValue->SetText("0");
    for (int i = 0; i < count; ++i) {
        // Tiles go along a row, then to the next row, then to the next layer. If a layer held 8 by
        // 8 tiles, index 70 would give layer 1, at 6, cell (12, 0).
        const int layer = i / perLayer, at = i % perLayer;
        if (ed().currentLayerIndex != layer) ed().UiController->SelectLayer(layer);
        ed().PlaceTileAt((at % perRow) * 2, (at / perRow) * 2);
    }
}

void EditorTest::Place(int layer, Gameplay::Data::TileType type, const std::vector<std::pair<int, int>>& cells,
                       int value) {
    // PlaceTileAt takes only a cell, so layer, type and value must be set first. They stay
    // selected afterwards.
    ed().UiController->SelectLayer(layer);
    ed().SetCurrentTileType(type);
    ed().TileValue->SetText(std::to_string(value));
    for (auto [x, y] : cells) ed().PlaceTileAt(x, y);
}

void EditorTest::Confirm() {
    ASSERT_TRUE(DialogueShown());
    auto* button = editor_->messageBox->ConfirmButton();
    ASSERT_NE(button, nullptr) << DialogueTitle();
    Tap(button->GetNode());
}

void EditorTest::DiscardIfAsked() {
    // The title must match exactly; with another dialogue, or none, nothing is pressed.
    if (DialogueShown() && DialogueTitle() == "Unsaved changes") Confirm();
}

std::string EditorTest::DialogueTitle() const { return editor_->messageBox->title->GetText(); }
std::string EditorTest::DialogueText() const { return editor_->messageBox->content->GetText(); }
bool EditorTest::DialogueShown() const { return editor_->messageBox->IsShown(); }

}  // namespace editortest
