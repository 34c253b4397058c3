// The editor drawn at a desktop's 1920 by 1080 with a shipped level open: the layers below
// the edited one grey, the wraps shown, the error dialogue over the editor and the check
// panel's figures. MAHJONG_EDITOR_SHOTS names a folder for the pictures
// (editor-level.png, editor-error.png, editor-check.png; docs/ keeps them).

#include <cstdlib>
#include <fstream>
#include <set>

#include "EditorFixture.h"
#include "board_view/ResourcesController.h"
#include "editor/GameplayTest.h"
#include "editor/LevelChooser.h"
#include "editor/LevelFileUtils.h"
#include "editor/UIController.h"
#include "engine/Screen.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileData;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::LevelFileUtils;
using Mahjong::LevelEditor::LevelToolController;

class EditorLooks : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        RestartEngineAt(1920, 1080);
        Mahjong::ResourcesController::ResetInstance();
    }
    // The colour at the middle of a tile's face, as drawn.
    engine::Color FaceColour(const TileData& t) {
        auto* view = board().GetTile(t.ID);
        EXPECT_NE(view, nullptr);
        if (!view) return {};
        const engine::Vec3 c = view->FaceNode()->WorldPosition();
        const engine::Vec2 out = engine::Screen::ScreenToOutput(ed().mainCamera->WorldToScreenPoint(c));
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(game().ReadPixels(px, w, h));
        const int x = static_cast<int>(out.x), y = static_cast<int>(out.y);
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        const std::uint32_t p = px[static_cast<std::size_t>(y * w + x)];
        // Packed RGBA8888: red in the highest byte.
        return {float((p >> 24) & 0xff) / 255, float((p >> 16) & 0xff) / 255, float((p >> 8) & 0xff) / 255, 1};
    }
    void Keep(const char* name) {
        if (const char* folder = std::getenv("MAHJONG_EDITOR_SHOTS")) {
            ASSERT_TRUE(game().SaveScreenshot((std::filesystem::path(folder) / name).string()));
        }
    }
    std::size_t Colours() {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(game().ReadPixels(px, w, h));
        return std::set<std::uint32_t>(px.begin(), px.end()).size();
    }
};

TEST_F(EditorLooks, AShippedLevelWithItsLayersDimmedTheErrorDialogueAndTheCheckPanel) {
    const auto levels = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data/Data/LevelData";
    auto loaded = LevelFileUtils::ReadLevelFile(levels / "level493.json");
    ASSERT_TRUE(loaded.level) << loaded.error;
    int presetWraps = 0;
    for (const auto& r : *loaded.level->rawDataTileList)
        presetWraps += r.size() > 5 && r[5] != 0 && r[4] >= Mahjong::Gameplay::Data::RAW_RECORD_WRAP_KEPT_FROM_VALUE;
    LevelToolController::levelData = *loaded.level;
    OpenEditor();
    int wrapped = 0;
    for (const auto& t : ed().boardData.tilesList()) wrapped += t->wrappedType != WrappedType::None;
    EXPECT_EQ(wrapped, presetWraps);  // the level's preset wraps came in with it

    // A layer with an undealt tile on it, and a tile on a layer below with nothing of the
    // layers between around it: the lower one is drawn grey.
    const TileData* top = nullptr;
    const TileData* below = nullptr;
    int layer = 1;
    const auto plain = [](const TileData& t) {
        return t.type == Mahjong::Gameplay::Data::TileType::normal && t.value == 0;
    };
    for (; layer < 10 && !(top && below); ++layer) {
        top = below = nullptr;
        for (const auto& t : ed().boardData.tilesList()) {
            if (!plain(*t)) continue;
            if (t->layerIndex == layer && !top) top = t.get();
            if (t->layerIndex < layer && !below) {
                bool clear = true;
                for (int j = t->layerIndex + 1; j <= layer; ++j)
                    for (int dx = -1; dx <= 2; ++dx)
                        for (int dy = -1; dy <= 2; ++dy)
                            clear = clear && !ed().boardData.GetTileAt(j, t->x + dx, t->y + dy);
                if (clear) below = t.get();
            }
        }
    }
    ASSERT_NE(top, nullptr);
    ASSERT_NE(below, nullptr);
    ed().UiController->SelectLayer(top->layerIndex);
    game().StepFrames(3);
    const engine::Color lit = FaceColour(*top), grey = FaceColour(*below);
    EXPECT_GT(lit.r, 0.8f);
    EXPECT_LT(grey.r, lit.r * 0.8f);
    EXPECT_GT(Colours(), 500u);

    // A level of five layers opened through the load dialogue, edited on its third layer.
    dialog_.answer = levels / "level264.json";
    ed().OnLoadLevelClick();
    DiscardIfAsked();
    ed().UiController->SelectLayer(2);
    game().StepFrames(3);
    EXPECT_EQ(ed().levelName, "level264.json");
    EXPECT_EQ(board().tiles.size(), ed().boardData.TileCount());
    Keep("editor-level.png");

    // The free tiles marked over the level, the edited layer's tint aside.
    PressKey('f');
    game().StepFrames(2);
    EXPECT_FALSE(ed().FreeTileMarks().empty());
    Keep("editor-free.png");
    PressKey('f');

    // The error dialogue over the editor.
    ed().PlaceTileAt(22, 22);
    ed().OnPlayTestClick();
    game().StepFrames(2);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueText(), "Total NORMAL tiles amount must be even");
    Keep("editor-error.png");
    ed().messageBox->Hide();
    ed().Undo();

    // The check panel's figures for the level.
    ed().OnCheckClick();
    ed().FinishCheck();
    game().StepFrames(2);
    ASSERT_TRUE(ed().LastCheck().has_value());
    EXPECT_EQ(ed().LastCheck()->deals, 50);
    EXPECT_NE(ed().checkText->GetText().find("Winnable:"), std::string::npos);
    Keep("editor-check.png");

    // The question over a damaged file, its lost records listed above the two buttons.
    std::ofstream(files_ / "damaged.json")
        << "{\"datas\":[[0,0,0,1,0,0],[0,1,0,1,0,0],[0,4,0,1,0,0],[0,5,0,1,0,0],[0,7,0,1,0,0],[0,7,1,1,0,0]]}";
    dialog_.answer = files_ / "damaged.json";
    ed().OnLoadLevelClick();
    DiscardIfAsked();
    game().StepFrames(2);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Damaged file");
    EXPECT_NE(ed().messageBox->ConfirmButton(), nullptr);
    Keep("editor-damaged.png");
    ed().messageBox->Hide();

    // The question before unsaved changes go, its two buttons side by side.
    ed().OnNewLevelClick();
    game().StepFrames(2);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Unsaved changes");
    Keep("editor-unsaved.png");
    Tap(ed().messageBox->CloseButton()->GetNode());
    EXPECT_FALSE(DialogueShown());
    EXPECT_GT(ed().boardData.TileCount(), 0u);

    // Without the desktop's dialogue, the game's own asks for the path over the editor.
    {
        engine::services::DesktopFileDialog desktop;
        desktop.useZenity = false;
        ed().OnLoadLevelClick();
        DiscardIfAsked();
        game().StepFrames(2);
        ASSERT_NE(desktop.InGameDialog(), nullptr);
        EXPECT_GT(Colours(), 300u);
        Keep("editor-load-dialogue.png");
        desktop.InGameDialog()->Destroy();
        game().Step();
    }

    // The play test: the phone's upright layout in the editor's window.
    const std::size_t editedTiles = ed().boardData.TileCount();
    ed().OnPlayTestClick();
    game().StepFrames(2);
    ASSERT_EQ(game().Scenes().ActiveScene(), "Gameplay");
    auto* play = Mahjong::LevelEditor::FindGameplayTest();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(
        StepUntil([play] { return play->gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }));
    EXPECT_EQ(play->boardData()->TileCount(), editedTiles);
    EXPECT_GT(Colours(), 500u);
    Keep("editor-playtest.png");
}

TEST_F(EditorLooks, TheLayersAboveAreNotDrawnUntilLShowsEveryLayerUntinted) {
    using Mahjong::Gameplay::Data::TileType;
    OpenEditor();
    // One undealt tile on each of layers 0, 2 and 4, apart from each other; layer 2 edited.
    for (int layer : {0, 2, 4}) {
        ed().UiController->SelectLayer(layer);
        ed().SetCurrentTileType(TileType::normal);
        ed().PlaceTileAt(4 * layer, 4 * layer);
    }
    ed().UiController->SelectLayer(2);
    game().StepFrames(3);
    const TileData below = *ed().boardData.GetTileAt(0, 0, 0), edited = *ed().boardData.GetTileAt(2, 8, 8),
                   above = *ed().boardData.GetTileAt(4, 16, 16);
    struct Look {
        bool all;
        float belowMin, belowMax, aboveMin, aboveMax;
    };
    const Look looks[] = {
        {false, 0.3f, 0.75f, 0.f, 0.3f},  // below grey, above not drawn (the grid shows)
        {true, 0.8f, 1.f, 0.8f, 1.f},     // every layer drawn as the edited one
        {false, 0.3f, 0.75f, 0.f, 0.3f},
    };
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        const auto& l = looks[i];
        if (i > 0) PressKey('l');
        game().StepFrames(2);
        EXPECT_EQ(board().AllLayersShown(), l.all) << i;
        const float lit = FaceColour(edited).r, grey = FaceColour(below).r, top = FaceColour(above).r;
        EXPECT_GT(lit, 0.8f) << i;
        EXPECT_GE(grey, l.belowMin) << i;
        EXPECT_LE(grey, l.belowMax) << i;
        EXPECT_GE(top, l.aboveMin) << i;
        EXPECT_LE(top, l.aboveMax) << i;
        // The tiles stay where a click finds them, drawn or not.
        EXPECT_TRUE(board().GetTile(above.ID)->GetNode()->ActiveInHierarchy());
        // Not drawn is not drawn faintly: the software renderer's slow path for a tint
        // is not taken for the layers above.
        EXPECT_EQ(board().LayerDrawn(4), l.all) << i;
        auto* face = board().GetTile(above.ID)->FaceNode()->Get<engine::SpriteRenderer>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Enabled(), l.all) << i;
        if (l.all) Keep("editor-all-layers.png");
    }
    // A tile placed on a layer above while it is not drawn is not drawn either.
    ed().UiController->SelectLayer(4);
    ed().PlaceTileAt(20, 0);
    ed().UiController->SelectLayer(2);
    game().StepFrames(2);
    EXPECT_LT(FaceColour(*ed().boardData.GetTileAt(4, 20, 0)).r, 0.3f);
}

TEST_F(EditorLooks, TheCountsASelectionAndTheKeyboardCursorInView) {
    const auto levels = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data/Data/LevelData";
    auto loaded = LevelFileUtils::ReadLevelFile(levels / "level264.json");
    ASSERT_TRUE(loaded.level) << loaded.error;
    LevelToolController::levelData = *loaded.level;
    OpenEditor();
    ed().UiController->SelectLayer(0);
    // Two tiles of the ground selected with X at the keyboard's cursor.
    std::vector<int> picked;
    for (const auto& t : ed().boardData.tilesList())
        if (t->layerIndex == 0 && picked.size() < 2) picked.push_back(t->ID);
    ASSERT_EQ(picked.size(), 2u);
    for (int id : picked) {
        const auto t = ed().boardData.GetTile(id);
        PressKey(0, engine::KeyModAlt, engine::Key::Left);
        for (int guard = 0; guard < 60 && *ed().CursorCell() != std::pair{t->x, t->y}; ++guard) {
            const auto [cx, cy] = *ed().CursorCell();
            PressKey(0, engine::KeyModAlt,
                     cx < t->x   ? engine::Key::Right
                     : cx > t->x ? engine::Key::Left
                     : cy < t->y ? engine::Key::Down
                                 : engine::Key::Up);
        }
        PressKey('x');
    }
    ASSERT_EQ(ed().Selection().size(), 2u);
    PressKey(0, engine::KeyModAlt, engine::Key::Right);
    PressKey('q');
    game().StepFrames(2);
    EXPECT_TRUE(ed().countsPanel->ActiveSelf());
    EXPECT_TRUE(ed().cursor->ActiveSelf());
    EXPECT_NE(ed().countsText->GetText().find("normal: "), std::string::npos);
    EXPECT_GT(Colours(), 500u);
    Keep("editor-comfort.png");

    // The list of level files, the shipped ones on its second switch.
    PressKey('q');
    PressKey('l', engine::KeyModCtrl);
    DiscardIfAsked();
    TapButton("ChooserFolder1");
    game().StepFrames(2);
    ASSERT_TRUE(ed().levelChooser->IsShown());
    EXPECT_GT(ed().levelChooser->Files().size(), 100u);
    EXPECT_GT(Colours(), 300u);
    Keep("editor-levels.png");
}

}  // namespace
}  // namespace editortest
