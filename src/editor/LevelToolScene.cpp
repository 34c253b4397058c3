/*
 * Builds the editor's scene entirely in code and wires its controls to a LevelToolController. The
 * controller comes first; the board, camera, panels and dialogues are then created around it and
 * their pointers stored in its fields. From then on input runs from a widget's callback into a
 * controller method, and the controller shows results through those stored pointers. Two
 * coordinate systems meet here: the board lives in world units, with its top left corner at the
 * origin and rows going down into negative y, while the panels are laid out in design pixels. The
 * camera is placed so that the board lands in the gap between the panels.
 */
#include "editor/LevelToolScene.h"

#include "board_view/ResourcesController.h"
#include "editor/BoardView.h"
#include "editor/EditorLook.h"
#include "editor/GameplayTest.h"
#include "editor/LevelChooser.h"
#include "editor/LevelFileUtils.h"
#include "editor/LevelToolController.h"
#include "editor/SimpleDialogue.h"
#include "editor/UIController.h"
#include "editor/UILayerList.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "screens/SceneFlow.h"
#include "services/BackManager.h"

namespace Mahjong::LevelEditor {

using namespace engine;
using namespace engine::ui;
using Gameplay::Data::TileType;

namespace {

// The board's area on screen, in design pixels from the top-left.
constexpr float kBoardLeft = 350, kBoardTop = 12, kBoardWidth = 900, kBoardHeight = 975;

// Takes presses on the grid of the current layer where no tile is.
class GridTouch : public Behaviour {
public:
    std::function<void(PointerEvent&)> onPointerDown;
    // Returns true even when no handler is set, so the result does not depend on whether the press
    // led to an edit.
    bool OnPointerDown(PointerEvent& e) override {
        if (onPointerDown) onPointerDown(e);
        return true;
    }
};

// The letter in brackets is display text only: the key itself is taken by the controller's
// HandleKey, so a changed shortcut has to be changed in both places. The switch has no default; a
// kind without a case gets the empty string, never null, and its button then shows no caption.
const char* KindLabel(TileType t) {
    switch (t) {
        case TileType::normal: return "Normal (N)";
        case TileType::smallBear: return "Bear (S)";
        case TileType::bigBear: return "Big bear (B)";
        case TileType::bigBear2: return "Bigger (D)";
        case TileType::block: return "Stone (K)";
        case TileType::gold: return "Gold (G)";
        case TileType::cloth: return "Honey (H)";
        case TileType::luggage: return "Bag (A)";
        case TileType::bomb: return "Bomb (O)";
        case TileType::time: return "Time (T)";
        case TileType::hint: return "Hint (I)";
        case TileType::star: return "Star (R)";
    }
    return "";
}

// Three kinds have a sprite of their own, fetched by name. The others come from the tile sprites,
// where a normal tile needs a face to show: face 1 stands for them all on the button, and the
// remaining kinds pass 0.
SpritePtr KindPicture(TileType t) {
    auto& store = ResourcesController::Instance();
    if (t == TileType::luggage) return store.GetSprite("luggageSprite");
    if (t == TileType::bigBear) return store.GetSprite("bigBearSprite");
    if (t == TileType::bigBear2) return store.GetSprite("bigBear2Sprite");
    return store.GetTileSprite(t == TileType::normal ? 1 : 0, t);
}

// The cell grid of the current layer: faint lines every cell, stronger every two.
void BuildGrid(Node* parent, const LevelEditor::BoardView& view) {
    // Cell sizes are read from the view, so the lines stay under the tiles if those sizes change.
    // The grid spans x from 0 to w and y from 0 down to -h; nodes are placed by their centre,
    // hence the halves. The backing is at z 50 and the lines at 49, which is nearer to the camera
    // at z -10, so the lines are not hidden by it.
    const float cw = view.cellWidth, ch = view.cellHeight;
    const float w = cw * Gameplay::Data::BoardData::BOARD_WIDTH, h = ch * Gameplay::Data::BoardData::BOARD_HEIGHT;
    Node* back = Node::Create("GridBack", parent);
    back->SetLocalPosition({w / 2, -h / 2, 50});
    auto* r = back->AddBehaviour<SpriteRenderer>();
    r->SetSize({w, h});
    r->SetColor(Color{0.16f, 0.2f, 0.25f, 1});
    auto line = [&](float x, float y, float lw, float lh, float alpha) {
        Node* n = Node::Create("GridLine", parent);
        n->SetLocalPosition({x, y, 49});
        auto* lr = n->AddBehaviour<SpriteRenderer>();
        lr->SetSize({lw, lh});
        lr->SetColor(Color{0.75f, 0.82f, 0.9f, alpha});
    };
    // The bound is inclusive because n cells have n + 1 edges: a board 4 cells wide would get 5
    // vertical lines. Even indexes take the stronger alpha of 0.2, so the outer left edge at 0 is
    // a strong line, 1 is faint and 2 is strong again.
    for (int i = 0; i <= Gameplay::Data::BoardData::BOARD_WIDTH; ++i)
        line(cw * float(i), -h / 2, 0.025f, h, i % 2 ? 0.08f : 0.2f);
    for (int j = 0; j <= Gameplay::Data::BoardData::BOARD_HEIGHT; ++j)
        line(w / 2, -ch * float(j), w, 0.025f, j % 2 ? 0.08f : 0.2f);
}

}  // namespace

// Builds the scene and returns its controller, which belongs to its node, so the caller must not
// delete it. The order matters: the grid, collider and camera need the view's cell sizes, and the
// callbacks capture the controller.
LevelToolController* BuildLevelToolScene() {
    Engine& game = Engine::Instance();
    Screen::SetFit(ScreenFit::Letterbox);
    Screen::SetDesignResolution(EDITOR_DESIGN_WIDTH, EDITOR_DESIGN_HEIGHT);
    game.SetTargetFrameRate(60);

    // Level files: saved into "Levels" in the player's data folder, loaded from the
    // shipped level files.
    LevelFileUtils::saveFolder = game.GetPlatform().PersistentDataPath() / LevelFileUtils::SAVE_FOLDER_NAME;
    LevelFileUtils::loadFolder = game.GetResources().Root() / "Data" / "LevelData";

    Node* controllerNode = Node::Create("LevelToolController");
    // The controller's control pointers are null at this point and are filled one by one below, so
    // nothing called on it before the end of this function may count on all of them.
    auto* c = controllerNode->AddBehaviour<LevelToolController>();

    // The board and the camera that frames its area.
    Node* boardNode = Node::Create("BoardView");
    auto* view = boardNode->AddBehaviour<BoardView>();
    c->boardView = view;
    const float gridW = view->cellWidth * Gameplay::Data::BoardData::BOARD_WIDTH;
    const float gridH = view->cellHeight * Gameplay::Data::BoardData::BOARD_HEIGHT;
    const float margin = view->tileOffsetY * 9 + view->tileOffsetY * 4;
    // Pixels per world unit, chosen from the height alone: the grid plus a margin of 13
    // tileOffsetY above and below fills the 975 pixels of the board's area. If that came to 19.5
    // units, ppu would be 50.
    const float ppu = kBoardHeight / (gridH + 2 * margin);
    const float areaCenterX = kBoardLeft + kBoardWidth / 2, areaCenterY = kBoardTop + kBoardHeight / 2;
    Node* camNode = Node::Create("Main Camera");
    // The camera looks at the middle of the screen, but the board's area is centred at (800,
    // 499.5), so the camera is moved off the grid's middle by the difference, turned into units.
    // With a 1920 by 1080 design and ppu 50 that is (960 - 800) / 50 = 3.2 units to the right,
    // which shows the grid 160 pixels left of the screen's centre. Vertically it is (499.5 - 540)
    // / 50 = -0.81; the camera goes down, so the grid shows higher.
    camNode->SetLocalPosition({gridW / 2 + (EDITOR_DESIGN_WIDTH / 2 - areaCenterX) / ppu,
                               -gridH / 2 + (areaCenterY - EDITOR_DESIGN_HEIGHT / 2) / ppu, -10});
    auto* cam = camNode->AddBehaviour<Camera>();
    // The orthographic size is half the visible height in units, so the whole design height
    // divided by ppu is seen: 540 / 50 = 10.8 in the same example.
    cam->SetOrthographicSize(EDITOR_DESIGN_HEIGHT / 2 / ppu);
    cam->background = Look::BACKGROUND;
    c->mainCamera = cam;

    Node* grid = Node::Create("Grid");
    BuildGrid(grid, *view);
    Node* touch = Node::Create("GridTouch");
    // The collider covers exactly the grid, so presses beyond its edge do not reach it. At z 60 it
    // lies behind the grid's own drawing, leaving anything nearer to the camera in front of it.
    touch->SetLocalPosition({gridW / 2, -gridH / 2, 60});
    touch->AddBehaviour<BoxCollider>(Vec2{gridW, gridH});
    // Shared by the empty grid and the tiles, so the controller gets both kinds of press through
    // one method. The node reference is tested first because c is a raw pointer, which must not be
    // used once the controller's node is gone.
    auto onPress = [ref = controllerNode->Ref(), c](PointerEvent& e) {
        if (ref) c->OnBoardClicked(e);
    };
    touch->AddBehaviour<GridTouch>()->onPointerDown = onPress;
    view->onPointerDown = onPress;
    Node* cursor = Node::Create("Cursor");
    cursor->AddBehaviour<SpriteRenderer>();
    cursor->SetActive(false);
    c->cursor = cursor;

    // The panels.
    Node* canvas = Node::Create("EditorCanvas");
    canvas->AddBehaviour<Canvas>();
    RectTransform::On(canvas)->Stretch();

    // Left: tile kinds, tools, tile value, hard level.
    Node* left = Look::Panel(canvas, "Tools", 10, 12, 330, 975);
    Look::Label(left, "Tile kinds", 16, 8, 300, 40, Look::TEXT_SIZE)->SetFont(Look::FONT_BOLD);
    // One slot for each kind, at index kind - 1; the loop below relies on the slots existing, as
    // it assigns by index.
    c->kindMarks.assign(Gameplay::Data::TILE_TYPE_COUNT, nullptr);
    for (int k = Gameplay::Data::TILE_TYPE_FIRST; k <= Gameplay::Data::TILE_TYPE_LAST; ++k) {
        const auto type = static_cast<TileType>(k);
        const int i = k - 1;
        // Three buttons to a row: kind 5 has i = 4, so it goes to column 1, row 1, at x = 116, y =
        // 176. The twelve kinds named in KindLabel make four rows ending at 538, just above the
        // tools at 560; a fifth row would run into them.
        const float x = 12 + float(i % 3) * 104, y = 52 + float(i / 3) * 124;
        // The highlight reaches 4 pixels beyond the 96 by 114 button on every side, which is what
        // shows as a frame when it is active.
        Node* mark = Look::Place(CreateNode("Selected", left), x - 4, y - 4, 104, 122);
        AddImage(mark, nullptr)->color = Color::Hex(0xf2c14e);
        mark->SetActive(false);
        c->kindMarks[static_cast<std::size_t>(i)] = mark;
        // The button's own text is left empty because the picture and the caption are added as
        // children below. It is therefore given a name from its kind, which tells the buttons
        // apart.
        Node* b = Look::Button(left, "panel", "", x, y, 96, 114, [c, type] { c->SetCurrentTileType(type); });
        b->SetName(std::string("Kind_") + std::string(Gameplay::Data::TileTypeName(type)));
        Node* pic = Look::Place(CreateNode("Picture", b), 14, 6, 68, 80);
        auto* img = AddImage(pic, KindPicture(type));
        img->preserveAspect = true;
        auto* label = Look::Label(b, KindLabel(type), 0, 86, 96, 26, 15, Text::HAlign::Center);
        label->color = Color::Hex(0x3a2a1a);
    }
    // The base for the rest of the panel: shifting it moves the tools, the tile value, the
    // hard-level switch and the status text together. The status text ends at 560 + 320 + 80 =
    // 960, so only 15 pixels are left in the 975 high panel.
    float y = 560;
    Look::Label(left, "Tools", 16, y, 300, 40, Look::TEXT_SIZE)->SetFont(Look::FONT_BOLD);
    // The three tool switches share this callback and the new state is dropped, so the controller
    // has to read the switches themselves to learn which tool is on.
    auto toolChanged = [c](bool) { c->OnToolToggleValueChange(); };
    c->SetWrap = Look::Switch(left, "Wrap (W)", 16, y + 44, 300, toolChanged);
    c->SetDoubleWrap = Look::Switch(left, "Double wrap (E)", 16, y + 94, 300, toolChanged);
    c->SetTutPointer = Look::Switch(left, "Tutorial pointer (P)", 16, y + 144, 300, toolChanged);
    c->TileValue = Look::Field(left, "Tile value", "0", 16, y + 204, 150, 150);
    c->TileValue->onEndEdit.push_back([c](const std::string&) { c->OnTileValueEndEdit(); });
    c->IsHardLevelToggle = Look::Switch(left, "Hard level", 16, y + 264, 300,
                                        [c](bool on) { c->OnHardLevelToggle(on); });
    c->statusText = Look::Label(left, "", 16, y + 320, 300, 80, Look::SMALL_TEXT_SIZE - 2);
    c->statusText->vAlign = Text::VAlign::Top;
    c->statusText->color = Look::DIM_TEXT_COLOR;

    // The layer list.
    Node* layersPanel = Look::Panel(canvas, "Layers", 1262, 12, 190, 975);
    Look::Label(layersPanel, "Layers", 14, 8, 170, 40, Look::TEXT_SIZE)->SetFont(Look::FONT_BOLD);
    Node* listNode = Look::Place(CreateNode("LayerList", layersPanel), 12, 56, 166, 0);
    auto* list = listNode->AddBehaviour<UILayerList>();
    Node* uiNode = CreateNode("UIController", canvas);
    auto* ui = uiNode->AddBehaviour<UIController>();
    // Both pointers are set before Connect so that it can use them. The controller's own
    // UiController is filled only afterwards and is still null while Connect runs.
    ui->levelToolController = c;
    ui->layerList = list;
    ui->Connect();
    c->UiController = ui;
    Look::Button(layersPanel, "buttonBlue", "Add layer", 12, 660, 166, 60, [c] { c->OnAddLayerButtonClick(); });
    Node* copy = Look::Button(layersPanel, "buttonPurple", "Copy Layer", 12, 730, 166, 60,
                              [c] { c->OnCopyLayerButtonClick(); });
    copy->SetName("CopyLayer");
    // Relies on the button having a child named "Label" that carries a Text; the result is not
    // checked, so renaming that child in Look::Button would break this line.
    c->CopyLayerButtonText = copy->Find("Label")->Get<Text>();
    c->CopyLayerButtonText->SetSize(Look::SMALL_TEXT_SIZE);
    c->CopyLayerButtonText->wrap = false;
    c->CopyLayerStatusText = Look::Label(layersPanel, "", 12, 796, 166, 36, Look::SMALL_TEXT_SIZE,
                                         Text::HAlign::Center);
    c->CopyLayerStatusText->color = Color::Hex(0xf2c14e);
    c->positionText = Look::Label(layersPanel, "", 12, 850, 166, 80, Look::SMALL_TEXT_SIZE, Text::HAlign::Center);
    c->positionText->vAlign = Text::VAlign::Top;

    // Right: the level's fields, the counter, files, play test and the check.
    Node* right = Look::Panel(canvas, "Level", 1462, 12, 448, 975);
    Look::Label(right, "Level", 16, 8, 400, 40, Look::TEXT_SIZE)->SetFont(Look::FONT_BOLD);
    c->TimeConditionInSeconds = Look::Field(right, "Time limit (s)", "0", 16, 56, 250, 160);
    c->TimeTileAmount = Look::Field(right, "Time tiles", "0", 16, 108, 250, 160);
    c->BombTileAmount = Look::Field(right, "Bomb tiles", "0", 16, 160, 250, 160);
    c->HintTileAmount = Look::Field(right, "Hint tiles", "0", 16, 212, 250, 160);
    c->ComboTileAmount = Look::Field(right, "Star tiles", "0", 16, 264, 250, 160);
    // Shows a figure but takes no typing; its text changes only from code.
    c->TimeTileAmount->interactable = false;
    c->TimeConditionInSeconds->onEndEdit.push_back([c](const std::string& v) { c->OnTimeConditionEndEdit(v); });
    // The item fields share one handler without their text, so the controller reads the fields
    // itself. The time limit above differs: its handler receives the text entered.
    for (auto* f : {c->TimeTileAmount, c->BombTileAmount, c->HintTileAmount, c->ComboTileAmount})
        f->onEndEdit.push_back([c](const std::string&) { c->OnItemTilesEndEdit(); });
    c->currentTileCountText = Look::Label(right, "", 16, 320, 416, 90, Look::TEXT_SIZE);
    c->currentTileCountText->vAlign = Text::VAlign::Top;

    Look::Button(right, "buttonOrange", "New level", 16, 420, 200, 64, [c] { c->OnNewLevelClick(); });
    Look::Button(right, "buttonBlue", "Load", 232, 420, 200, 64, [c] { c->OnLoadLevelClick(); });
    Look::Button(right, "buttonGreen", "Save", 16, 496, 200, 64, [c] { c->OnSaveClick(); });
    Look::Button(right, "buttonGreen", "Play test", 232, 496, 200, 64, [c] { c->OnPlayTestClick(); });
    Look::Button(right, "buttonGrey", "Undo", 16, 572, 130, 56, [c] { c->Undo(); });
    Look::Button(right, "buttonGrey", "Redo", 159, 572, 130, 56, [c] { c->Redo(); });
    Look::Button(right, "buttonBlue", "Levels", 302, 572, 130, 56, [c] { c->OnLevelListClick(); });

    Look::Label(right, "Check", 16, 650, 400, 40, Look::TEXT_SIZE)->SetFont(Look::FONT_BOLD);
    Look::Button(right, "buttonPurple", "Check 50 deals", 16, 694, 416, 60, [c] { c->OnCheckClick(); });
    c->checkText = Look::Label(right, "Not checked yet", 16, 764, 416, 120, Look::TEXT_SIZE);
    c->checkText->vAlign = Text::VAlign::Top;
    c->saveWarningText = Look::Label(right, "", 16, 890, 416, 70, Look::SMALL_TEXT_SIZE);
    c->saveWarningText->vAlign = Text::VAlign::Top;
    c->saveWarningText->color = Color::Hex(0xf2994a);

    // The counts by kind and face, over the board's top left corner when asked for (Q).
    c->countsPanel = Look::Panel(canvas, "Counts", 330, 12, 330, 560);
    c->countsPanel->Get<Image>()->color = Color::Hex(0x2b3440);
    c->countsText = Look::Label(c->countsPanel, "", 14, 10, 302, 540, Look::SMALL_TEXT_SIZE);
    c->countsText->vAlign = Text::VAlign::Top;
    c->countsPanel->SetActive(false);

    // The shortcuts.
    auto* help = Look::Label(canvas, LevelToolController::HelpText(), 12, 995, 1896, 76, Look::SMALL_TEXT_SIZE - 1,
                             Text::HAlign::Center);
    help->color = Look::DIM_TEXT_COLOR;

    // The message box over everything.
    Node* top = Node::Create("DialogueCanvas");
    top->AddBehaviour<Canvas>()->sortOrder = 10;
    RectTransform::On(top)->Stretch();
    c->levelChooser = LevelChooser::Create(top);
    c->messageBox = SimpleDialogue::Create(top);

    // Escape closes the dialogue: the editor is the screen on the back-key stack.
    BackManager::Instance().Register(c);
    return c;
}

// Ties two scene IDs to their builders. Gameplay is bound to the play-test scene here, so a
// program using this registration gets the editor's test under that ID. The controller pointer
// returned by the builder is dropped; FindLevelToolController gives access to it later.
void RegisterEditorScreens(Screens::SceneFlow& flow) {
    flow.Register(Screens::SceneId::LevelTool, {nullptr, [] { BuildLevelToolScene(); }});
    flow.Register(Screens::SceneId::Gameplay, {nullptr, [] { BuildPlayTestScene(); }});
}

}  // namespace Mahjong::LevelEditor
