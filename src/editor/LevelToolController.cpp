/*
 * Turns clicks, keys, field texts and dialogue answers into edits of the level document, and shows
 * what the document reports back. Input arrives through Update and the button handlers and goes
 * through Edit, which copies the fields into the document around each change; the document then
 * calls the listener methods here, which redraw tiles, marks and texts. Saving first needs a
 * solver check of the same level, matched by the document's edit serial. Start reads the level,
 * path and unsaved flag that the play test stores before it changes the scene.
 */
#include "editor/LevelToolController.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "editor/BoardView.h"
#include "editor/LevelChooser.h"
#include "editor/LevelFileUtils.h"
#include "editor/SimpleDialogue.h"
#include "editor/UIController.h"
#include "engine/Engine.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GamePlay.h"
#include "rules/Solver.h"
#include "screens/SceneFlow.h"
#include "utils/Log.h"

namespace Mahjong::LevelEditor {

using Gameplay::Data::LevelData;
using Gameplay::Data::TileData;
using Gameplay::Data::TilePtr;
using Gameplay::Data::TileType;
using Gameplay::Data::WrappedType;
using engine::Color;
using engine::Node;

const char* ToolModeName(ToolMode mode) {
    switch (mode) {
        case ToolMode::None: return "None";
        case ToolMode::SetWrap: return "SetWrap";
        case ToolMode::SetDoubleWrap: return "SetDoubleWrap";
        case ToolMode::SetTutPointer: return "SetTutPointer";
    }
    // Reached only by a value outside the enum; the switch has no default.
    return "None";
}

namespace {
// HandleKey casts the position plus one to a TileType, so the letters must stand in the order of
// the enum: 'b' at index 2 picks kind 3. These letters are looked up before the other
// single-letter commands, so a new one must not be w, e, p, c, f, q, l, x or v.
constexpr std::string_view KIND_KEYS = "nsbdkghaotir";  // by kind - 1
// "2 of 5 tile records"
std::string Records(std::size_t n, std::size_t of) {
    return std::to_string(n) + " of " + std::to_string(of) + " tile records";
}

// True only when the tile list exists, so callers may read its size after a true answer. A level
// without a list is not too big.
bool TooBigToCheck(const LevelData& level) {
    return level.rawDataTileList && level.rawDataTileList->size() > Gameplay::Solver::MAX_TILES;
}
std::string TooBigText(std::size_t tiles) {
    return "Too big for the solver: " + std::to_string(tiles) + " tiles, it checks at most " +
           std::to_string(Gameplay::Solver::MAX_TILES) + ". Not checked.";
}
}  // namespace

// Null when there is no engine, no node of that name, or no controller on it.
LevelToolController* FindLevelToolController() {
    if (!engine::Engine::HasInstance()) return nullptr;
    Node* n = engine::Engine::Instance().GetWorld().FindByName("LevelToolController");
    return n ? n->Get<LevelToolController>() : nullptr;
}

// Written by hand beside HandleKey and not derived from it: a key changed there must be changed
// here too.
const char* LevelToolController::HelpText() {
    return "Left click: place   Right click: delete   N S B D K G H A O T I R: kinds   W E P: wrap, double wrap, "
           "pointer   0-9 / Up Down: layer   C: copy or paste   Ctrl+Z / Ctrl+Shift+Z: undo / redo   Ctrl+S save   "
           "Ctrl+O load   Ctrl+L levels   Ctrl+K check   Ctrl+P play test   Ctrl+arrows: shift the board   Ctrl+M: "
           "mirror   F: free tiles   Tab: next field   Alt+arrows: cursor   Return / Delete: place / delete there   "
           "X: select   Shift+arrows: move it   V: change it   Q: counts   L: every layer   + - Ctrl+wheel: zoom";
}

// ---- lifecycle --------------------------------------------------------------------------

void LevelToolController::Start() {
    // Set before anything is loaded, so that the tiles reach the board view as the document takes
    // them in.
    doc_.SetListener(this);
    // Zoom works from this first size and position, so they are kept before anything moves the
    // camera.
    if (mainCamera) {
        baseCameraSize_ = mainCamera->OrthographicSize();
        baseCameraPosition_ = mainCamera->GetNode()->LocalPosition();
    }
    // The layers exist before the level is loaded, so that its tiles have a layer to stand on.
    // Each step makes the newest layer current, which is why layer 0 is selected further down.
    for (int i = 0; i < MAX_LAYERS; ++i) AddLayerStep();
    PullFields();
    // The start itself is no edit: undo never goes back past it.
    if (levelData) {
        doc_.Load(*levelData);
        ResetCheck();
    }
    doc_.StartHistoryHere();
    // The loaded level starts as saved; the flag kept with levelData then replaces this, so
    // changes not saved before a play test still count as unsaved after it.
    doc_.SetUnsaved(false);
    if (levelData) {
        levelName = levelData->name;
        levelPath_ = levelDataPath;
        doc_.SetUnsaved(levelDataUnsaved);
    }
    if (UiController) UiController->SelectLayer(0);
    RefreshKindMarks();
    RefreshStatus();
    if (engine::Engine::HasInstance()) {
        // The reference is tested first: once the node is gone the handler lets the engine quit
        // without touching this object. The second argument is the key by which OnDestroy clears
        // the handler.
        engine::Engine::Instance().SetQuitHandler([ref = GetNode()->Ref(), this] { return !ref || OnQuitRequested(); },
                                                  this);
    }
    // A file opened from the command line may hold records no board can: say which were
    // left out, and forget the file so that saving over it asks first.
    if (levelData && levelData->rawDataTileList) {
        // An empty board filled only to learn which records are refused; the document's own board
        // is not touched.
        Gameplay::Data::BoardData probe;
        const auto dropped = PlaceRecords(probe, *levelData->rawDataTileList);
        if (!dropped.empty()) {
            levelPath_.clear();
            doc_.SetUnsaved(true);
            if (messageBox) {
                messageBox->Show("Damaged file", levelName + ": " +
                                                     Records(dropped.size(), levelData->rawDataTileList->size()) +
                                                     " were left out:\n" + ListProblems(dropped));
            }
        }
    }
}

// Takes back what would still call this object after its end: the listener, the running check, the
// back button and the quit handler.
void LevelToolController::OnDestroy() {
    doc_.SetListener(nullptr);
    check_.Cancel();
    BackManager::Instance().UnRegister(this);
    if (engine::Engine::HasInstance()) engine::Engine::Instance().ClearQuitHandler(this);
}

void LevelToolController::OnBackBtn() {
    // One press closes one thing, the message box before the chooser.
    if (messageBox && messageBox->IsShown())
        messageBox->Hide();
    else if (levelChooser)
        levelChooser->Hide();
}

void LevelToolController::Update(float) {
    if (engine::Engine::HasInstance()) {
        for (const engine::KeyPress& key : engine::Engine::Instance().GetInput().KeyPresses()) {
            // Tab is used up here and does not reach HandleKey. While the message box is open it
            // falls through to HandleKey, which drops it.
            if (key.key == engine::Key::Tab && !(messageBox && messageBox->IsShown())) {
                FocusNextField((key.modifiers & engine::KeyModShift) != 0);
                continue;
            }
            // Ctrl+A in a field selects its text, so that typing replaces it.
            if ((key.modifiers & engine::KeyModCtrl) != 0 && key.character == 'a') {
                for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount,
                                ComboTileAmount, TileValue})
                    if (f && f->Focused()) f->SelectAll();
            }
            HandleKey(key);
        }
    }
    if (dragFrom_) FinishDrag();
    // A check was started and no longer runs, so its result is due. CheckFinished sets the serial
    // to 0, so this happens once for each check.
    if (checkSerial_ != 0 && !check_.Running()) CheckFinished();
    if (check_.Running() && checkText) {
        checkText->SetText("Checking... " + std::to_string(check_.Finished()) + " of " +
                           std::to_string(check_.Total()) + " deals");
    }
    // Comes after the keys, so a key handled above acts on the cell that was under the cursor in
    // the last frame, unless Alt and an arrow moved it in between.
    RefreshCursor();
    // Kept for the next frame's keys: a Return that has just ended a field's edit must not also
    // place a tile on the board.
    fieldWasFocused_ = AnyFieldFocused();
    // A selected text shows as a highlighted field.
    for (auto* f :
         {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount, TileValue}) {
        if (!f) continue;
        if (auto* image = f->GetNode()->Get<engine::ui::Image>())
            image->color = f->AllSelected() ? Color{0.6f, 0.8f, 1, 1} : Color::White();
    }
}

// ---- edits and undo ---------------------------------------------------------------------

template <typename F>
void LevelToolController::Edit(F&& change) {
    // The document records the step when the outermost Edit ends, so both pulls and the change
    // fall into one undo step, and an Edit inside another joins it.
    doc_.Edit([&] {
        // What was typed before belongs to the state this step goes back to, unless it is
        // recorded by a step of its own first.
        PullFields();
        change();
        // The change may have rewritten field texts, and the step must hold them. A change that
        // sets the document's settings itself must have pushed them into the fields by now, or the
        // old texts overwrite them here.
        PullFields();
    });
}

// A template so that it fills both the document's LevelSettings and the EditorState made by
// Capture. A field missing from the scene leaves its setting as it was.
template <class Settings>
void LevelToolController::ReadFields(Settings& s) const {
    auto text = [](const engine::ui::InputField* f, std::string& to) {
        if (f) to = f->GetText();
    };
    text(TimeConditionInSeconds, s.time);
    text(TimeTileAmount, s.timeTile);
    text(BombTileAmount, s.bomb);
    text(HintTileAmount, s.hint);
    text(ComboTileAmount, s.combo);
    // The field's own interactable state is the flag: OnTimeConditionEndEdit switches it with the
    // time limit, and undo brings it back through PushFields.
    if (TimeTileAmount) s.timeTileEnabled = TimeTileAmount->interactable;
    if (IsHardLevelToggle) s.hardLevel = IsHardLevelToggle->IsOn();
}

void LevelToolController::PullFields() { ReadFields(doc_.Settings()); }

// The way back from ReadFields, and it must cover the same members: one that is read but not
// pushed would keep its text through an undo and then be pulled in again as an edit.
void LevelToolController::PushFields() {
    const LevelSettings& s = doc_.Settings();
    auto set = [](engine::ui::InputField* f, const std::string& v) {
        if (f && f->GetText() != v) f->SetText(v);
    };
    set(TimeConditionInSeconds, s.time);
    set(TimeTileAmount, s.timeTile);
    set(BombTileAmount, s.bomb);
    set(HintTileAmount, s.hint);
    set(ComboTileAmount, s.combo);
    if (TimeTileAmount) TimeTileAmount->interactable = s.timeTileEnabled;
    if (IsHardLevelToggle) IsHardLevelToggle->SetIsOn(s.hardLevel, false);
}

// Reads the fields into the copy only; the document's settings stay as they were last pulled.
EditorState LevelToolController::Capture() const {
    EditorState s = doc_.Capture();
    // A field being typed in holds the text the next step records.
    ReadFields(s);
    return s;
}

void LevelToolController::TileAdded(const TileData& tile) {
    if (boardView) boardView->AddTile(tile);
}

void LevelToolController::TileRemoved(int id) {
    if (boardView) boardView->RemoveTile(id);
    // An ID is a cell, so one left in the selection would pick whichever tile is placed there
    // next.
    selection_.erase(std::remove(selection_.begin(), selection_.end(), id), selection_.end());
}

// Brings the whole look of one tile up to date. Wrap and pointer are each shown or hidden, so the
// same call serves for setting and for clearing them.
void LevelToolController::TileChanged(const TileData& tile) {
    if (!boardView) return;
    auto* view = boardView->GetTile(tile.ID);
    if (!view) return;
    // Passes the board's own pointer for this ID instead of the reference received.
    boardView->RefreshTiles({boardData.GetTile(tile.ID)});
    if (tile.wrappedType == WrappedType::None)
        view->HideWrapped();
    else
        view->ShowWrapped(tile.wrappedType == WrappedType::DoubleWrapped);
    const auto& marks = listTileIdsHasTutPointer;
    if (std::find(marks.begin(), marks.end(), tile.ID) != marks.end())
        view->ShowTutPointer();
    else
        view->HideTutPointer();
}

void LevelToolController::Reloaded() {
    // The pointers come after AddTiles, because GetTile finds only tiles that already have a view.
    if (boardView) {
        boardView->Clear();
        boardView->AddTiles(boardData.tilesList());
        for (int id : listTileIdsHasTutPointer)
            if (auto* v = boardView->GetTile(id)) v->ShowTutPointer();
    }
    // Undo and redo bring back settings as well as tiles. Without this the next PullFields would
    // write the old texts over them.
    PushFields();
    showCurrentTile();
    // The tiles may stand elsewhere now: what was selected is let go.
    selection_.clear();
}

// Runs for each step recorded, undone or redone. RefreshStatus rewrites the status line, so a
// message meant to stay there must be set after the edit has ended.
void LevelToolController::HistoryChanged() {
    RefreshStatus();
    RefreshFreeMarks();
    RefreshSelectionMarks();
    RefreshCounts();
}

bool LevelToolController::Undo() {
    // Text typed but not yet recorded goes into the document first, so that the step back starts
    // from what is on screen. Redo does the same.
    PullFields();
    return doc_.Undo();
}

bool LevelToolController::Redo() {
    PullFields();
    return doc_.Redo();
}

// ---- layers -----------------------------------------------------------------------------

void LevelToolController::AddLayerStep() {
    if (totalLayer >= MAX_LAYERS) return;
    // Layers count from 0, so the old total is the new layer's index: with three layers the next
    // is 3.
    const int index = totalLayer;
    currentLayerIndex = index;
    ++totalLayer;
    if (boardView) boardView->AddLayer();
    if (UiController) UiController->AddLayer(index);
}

void LevelToolController::OnAddLayerButtonClick() { AddLayerStep(); }

void LevelToolController::OnLayerSelect(int layerIndex) {
    // Other methods use currentLayerIndex as an index into the view's layers, so a number out of
    // range is dropped and the current layer stays.
    if (layerIndex < 0 || layerIndex >= totalLayer) return;
    currentLayerIndex = layerIndex;
    if (boardView) boardView->ShowLayer(layerIndex);
    RefreshStatus();
    RefreshFreeMarks();
}

// ---- tools ------------------------------------------------------------------------------

void LevelToolController::SetCurrentTileType(TileType newType) {
    currentTileType = newType;
    RefreshKindMarks();
    RefreshStatus();
}

void LevelToolController::OnToolToggleValueChange() {
    // If more than one toggle is on, wrap wins over pointer and pointer over double wrap.
    if (SetWrap && SetWrap->IsOn())
        currentToolMode = ToolMode::SetWrap;
    else if (SetTutPointer && SetTutPointer->IsOn())
        currentToolMode = ToolMode::SetTutPointer;
    else if (SetDoubleWrap && SetDoubleWrap->IsOn())
        currentToolMode = ToolMode::SetDoubleWrap;
    else
        currentToolMode = ToolMode::None;
    RefreshStatus();
}

void LevelToolController::OnDeleteModeToggle(bool) {
    // Only logs the mode. Deleting is done by the right mouse button and the Delete key.
    Log::Info(std::string("current mode is ") + ToolModeName(currentToolMode));
}

void LevelToolController::OnBoardClicked(const engine::PointerEvent& eventData) {
    if (!mainCamera || !boardView) return;
    const engine::Vec3 world = mainCamera->ScreenToWorldPoint(eventData.position);
    const auto [x, y] = boardView->GetCellPositionOnLayer(currentLayerIndex, world);
    // A cell off the grid is not refused here; PlaceTileAt makes its own check before it edits.
    const TilePtr pressed = boardData.GetTileAt(currentLayerIndex, x, y);
    const bool onSelected =
        pressed && std::find(selection_.begin(), selection_.end(), pressed->ID) != selection_.end();
    switch (currentToolMode) {
        case ToolMode::None:
            // A left press on a selected tile starts a drag instead of placing a tile. The move
            // comes in FinishDrag, when the button goes up.
            if (eventData.button == 0 && onSelected) {
                dragFrom_ = std::pair{x, y};
            } else if (eventData.button == 1) {
                Log::Info("Right Mouse Button Clicked on: " + GetNode()->Name());
                DeleteTileAt(x, y);
            } else {
                Log::Info("Left Mouse Button Clicked on: " + GetNode()->Name());
                PlaceTileAt(x, y);
            }
            break;
        // The tool modes do not look at the button: a right click toggles here too and deletes
        // nothing.
        case ToolMode::SetWrap: ToggleWrapAt(x, y, false); break;
        case ToolMode::SetDoubleWrap: ToggleWrapAt(x, y, true); break;
        case ToolMode::SetTutPointer: ToggleTutPointerAt(x, y); break;
    }
}

void LevelToolController::PlaceTileAt(int x, int y) {
    if (currentLayerIndex < 0) return;
    const auto size = Gameplay::Data::TileSizeOf(currentTileType);
    // The whole tile must fit, not just its first cell: a tile two cells wide is refused in the
    // last column, where x + 2 passes BOARD_WIDTH.
    if (x < 0 || y < 0 || x + size.width > Gameplay::Data::BoardData::BOARD_WIDTH ||
        y + size.height > Gameplay::Data::BoardData::BOARD_HEIGHT)
        return;
    // The field is rewritten to the value really used. It belongs to the tool and not to the
    // level: ReadFields leaves it out, so changing it makes no undo step.
    const int value = NormalizeField(TileValue, 0, Gameplay::Data::BoardData::MAX_FACE_VALUE, 0);
    Edit([&] { doc_.Place(currentLayerIndex, x, y, currentTileType, value); });
    showCurrentTile();
}

void LevelToolController::DeleteTileAt(int x, int y) {
    if (currentLayerIndex < 0) return;
    // An empty cell needs no test here: Remove then changes nothing, and an edit without a change
    // is no step.
    Edit([&] { doc_.Remove(currentLayerIndex, x, y); });
    showCurrentTile();
}

void LevelToolController::ToggleWrapAt(int x, int y, bool doubleWrap) {
    // Without a tile there is nothing to toggle, and the fields are not pulled either.
    if (!boardData.GetTileAt(currentLayerIndex, x, y)) return;
    Edit([&] { doc_.ToggleWrap(currentLayerIndex, x, y, doubleWrap); });
}

void LevelToolController::ToggleTutPointerAt(int x, int y) {
    if (!boardData.GetTileAt(currentLayerIndex, x, y)) return;
    Edit([&] { doc_.ToggleTutorialMark(currentLayerIndex, x, y); });
}

// ---- the whole board --------------------------------------------------------------------

bool LevelToolController::ShowMove(const LevelDocument::MoveResult& result) {
    // Must run after the Edit has ended, since a step recorded there rewrites the status line and
    // the refusal would be lost.
    if (!result.refusal.empty() && statusText) statusText->SetText(result.refusal);
    return result.moved;
}

bool LevelToolController::ShiftBoard(int dx, int dy) {
    // Declared outside because Edit returns nothing; the lambda fills it in.
    LevelDocument::MoveResult result;
    Edit([&] { result = doc_.Shift(dx, dy); });
    return ShowMove(result);
}

bool LevelToolController::MirrorBoard() {
    LevelDocument::MoveResult result;
    Edit([&] { result = doc_.Mirror(); });
    return ShowMove(result);
}

void LevelToolController::ShowFreeTiles(bool show) {
    showFree_ = show;
    RefreshFreeMarks();
    // Comes after RefreshFreeMarks, which fills the list counted here.
    if (statusText && show) statusText->SetText(std::to_string(freeIds_.size()) + " tiles free now (F hides)");
}

std::vector<int> LevelToolController::FreeTileMarks() const { return freeIds_; }

// Builds the marks anew each time instead of following single tiles, since one tile placed or
// removed can free or block others. While they are hidden the list of IDs is empty too.
void LevelToolController::RefreshFreeMarks() {
    freeIds_.clear();
    if (freeMarks_) {
        freeMarks_->Destroy();
        freeMarks_ = nullptr;
    }
    if (!showFree_ || !boardView) return;
    // Over every layer, the edited one's tint aside: a free tile is most often on top.
    freeMarks_ = Node::Create("FreeMarks");
    for (const auto& t : boardData.tilesList()) {
        if (!boardData.checkTileIsFreeLite(*t)) continue;
        // The view may have fewer layers than a tile names, so the index is tested before it is
        // used below.
        if (t->layerIndex < 0 || static_cast<std::size_t>(t->layerIndex) >= boardView->layers.size()) continue;
        freeIds_.push_back(t->ID);
        Node* mark = Node::Create("FreeMark", freeMarks_);
        const engine::Vec3 origin = boardView->layers[static_cast<std::size_t>(t->layerIndex)]->WorldPosition();
        const engine::Vec3 p = boardView->TilePositionInLayer(t->x, t->y, t->width, t->height);
        // The marks hang under a node of their own and not under the layer, so the layer's world
        // position is added to the tile's place within it.
        mark->SetLocalPosition({origin.x + p.x, origin.y + p.y, -5});
        auto* r = mark->AddBehaviour<engine::SpriteRenderer>();
        // At nine tenths of the tile's size, marks on neighbouring tiles stay apart.
        r->SetSize({boardView->cellWidth * float(t->width) * 0.9f, boardView->cellHeight * float(t->height) * 0.9f});
        r->SetColor(Color{0.3f, 1, 0.45f, 0.4f});
    }
}

void LevelToolController::FocusNextField(bool backwards) {
    const std::vector<engine::ui::InputField*> order = {TimeConditionInSeconds, TimeTileAmount, BombTileAmount,
                                                        HintTileAmount,         ComboTileAmount, TileValue};
    // Stays -1 when no field has the focus; Tab then starts at one end of the list.
    int at = -1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] && order[i]->Focused()) at = static_cast<int>(i);
    // Its edit ends first: a time limit set there lets the time tile field take part.
    if (at >= 0) order[static_cast<std::size_t>(at)]->EndEdit();
    const int n = static_cast<int>(order.size());
    for (int step = 1; step <= n; ++step) {
        // The index wraps round in both directions. With six fields and none focused, forwards
        // gives (-1 + 1 + 6) % 6 = 0 and backwards (0 - 1 + 6) % 6 = 5. The last step comes back
        // to the field it started from, so a lone usable field gets the focus again.
        const int i = ((at < 0 ? (backwards ? 0 : -1) : at) + (backwards ? -step : step) % n + n) % n;
        auto* f = order[static_cast<std::size_t>(i)];
        // Fields that are missing or switched off are passed over, such as the time tile amount of
        // a level without a time limit.
        if (f && f->interactable) {
            // Its text selected, as a desktop's fields do: typing replaces it.
            f->Focus();
            f->SelectAll();
            return;
        }
    }
}

// ---- copy and paste ---------------------------------------------------------------------

void LevelToolController::OnCopyLayerButtonClick() {
    // One button does both: with nothing copied it copies, otherwise it pastes. copiedTiles alone
    // tells which.
    if (!copiedTiles) {
        const auto tiles = boardData.getTilesByLayer(currentLayerIndex);
        // An empty layer is not copied, so the button does not turn to pasting with nothing to
        // paste.
        if (tiles.empty()) return;
        std::vector<TileData> copy;
        copy.reserve(tiles.size());
        // Copies the tiles themselves, not the pointers, so edits made before the paste do not
        // change what is pasted.
        for (const auto& t : tiles) copy.push_back(*t);
        copiedTiles = std::move(copy);
        if (CopyLayerStatusText) CopyLayerStatusText->SetText("layer" + std::to_string(currentLayerIndex) + " copied");
        if (CopyLayerButtonText) CopyLayerButtonText->SetText("Paste Layer");
        return;
    }
    // PasteLayer expects an empty layer. After this refusal the copy is kept, and another layer
    // can be chosen.
    if (!boardData.getTilesByLayer(currentLayerIndex).empty()) {
        if (messageBox) messageBox->Show(ERROR_TITLE, "Current Layer is not empty");
        return;
    }
    Edit([&] { doc_.PasteLayer(currentLayerIndex, *copiedTiles); });
    // A copy serves for one paste. It is dropped only after the Edit, which reads it.
    copiedTiles.reset();
    if (CopyLayerStatusText) CopyLayerStatusText->SetText("");
    if (CopyLayerButtonText) CopyLayerButtonText->SetText("Copy Layer");
    showCurrentTile();
}

// ---- fields -----------------------------------------------------------------------------

int LevelToolController::FieldInt(const engine::ui::InputField* field) const {
    return field ? ParseInteger(field->GetText()).value_or(0) : 0;
}

// Normal and golden tiles are counted on the board, but the item figure is the sum of the amounts
// typed in the fields, so the two can differ until those amounts are applied.
void LevelToolController::showCurrentTile() {
    const int items = FieldInt(TimeTileAmount) + FieldInt(BombTileAmount) + FieldInt(HintTileAmount) +
                      FieldInt(ComboTileAmount);
    const int normal = doc_.CountOf(TileType::normal), gold = doc_.CountOf(TileType::gold);
    std::string text = "NormalTile: " + std::to_string(normal) + "\nItemTile: " + std::to_string(items) + "\n";
    if (gold > 0) text += "GoldTile: " + std::to_string(gold);
    if (currentTileCountText) currentTileCountText->SetText(text);
    // Tiles go in pairs: an odd count is told before Save is pressed.
    if (saveWarningText) saveWarningText->SetText(doc_.PairWarning());
}

void LevelToolController::OnTimeConditionEndEdit(const std::string& value) {
    Edit([&] {
        const auto seconds = ParseInteger(value);
        // "90" sets a limit of 90 seconds. Blank, "abc", "0" and "-5" all mean no limit and take
        // the other branch.
        if (seconds && *seconds > 0) {
            if (TimeConditionInSeconds) TimeConditionInSeconds->SetText(std::to_string(*seconds));
            if (TimeTileAmount) TimeTileAmount->interactable = true;
        } else {
            // Time tiles only with a time limit: without one they go, on the board too.
            if (TimeConditionInSeconds) TimeConditionInSeconds->SetText("0");
            if (TimeTileAmount) {
                TimeTileAmount->interactable = false;
                TimeTileAmount->SetText("0");
            }
            // The document gets the zeros just written before it clears the time tiles, so both
            // agree within this one undo step.
            PullFields();
            doc_.ClearTimeTiles();
        }
    });
    showCurrentTile();
}

// The four amounts go to the document together, because SetItemTiles turns the old item tiles
// normal again before it picks new ones; a single amount could not be applied alone.
void LevelToolController::OnItemTilesEndEdit() {
    Edit([&] {
        // Only amounts a level can have: whole numbers from 0 (blank or anything else: 0).
        for (auto* f : {TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            NormalizeField(f, 0, LevelDocument::MAX_ITEM_AMOUNT, 0);
        // Taken in after the fields were normalised, so that the settings hold the same amounts as
        // those handed to SetItemTiles.
        PullFields();
        doc_.SetItemTiles(FieldInt(TimeTileAmount), FieldInt(BombTileAmount), FieldInt(HintTileAmount),
                          FieldInt(ComboTileAmount));
    });
    showCurrentTile();
}

// Returns the value and leaves the field showing exactly that. With a range from 0 and fallback 0,
// " 7 " becomes "7" if the maximum allows it, "-3" becomes "0" and a blank "0". A missing field
// gives the fallback, which is not clamped.
int LevelToolController::NormalizeField(engine::ui::InputField* field, int min, int max, int fallback) {
    if (!field) return fallback;
    const int value = std::clamp(ParseInteger(field->GetText()).value_or(fallback), min, max);
    if (field->GetText() != std::to_string(value)) field->SetText(std::to_string(value));
    return value;
}

void LevelToolController::OnTileValueEndEdit() {
    NormalizeField(TileValue, 0, Gameplay::Data::BoardData::MAX_FACE_VALUE, 0);
}

void LevelToolController::OnHardLevelToggle(bool) {
    // A toggle changed inside a running edit is part of that step: the closing PullFields of Edit
    // reads it, and a commit here would split the step.
    if (doc_.Editing()) return;
    PullFields();
    // No tile changes, so no Edit is needed. Commit records nothing when the flag is the same as
    // before.
    doc_.Commit();
}

// ---- whole levels -----------------------------------------------------------------------

void LevelToolController::ConfirmDiscard(const std::string& what, std::function<void()> then) {
    // With nothing to lose, or no box to ask in, the action runs at once. Otherwise it runs only
    // if the designer picks Discard.
    if (!doc_.Unsaved() || !messageBox) {
        if (then) then();
        return;
    }
    const std::string name = levelName.empty() ? std::string("this level") : levelName;
    messageBox->ShowQuestion("Unsaved changes",
                             "The changes to " + name + " are not saved.\n" + what + " throws them away.",
                             "Discard", std::move(then));
}

bool LevelToolController::OnQuitRequested() {
    if (!doc_.Unsaved()) return true;
    // Returning false holds the engine back while the question is open; the Discard answer then
    // quits by itself.
    ConfirmDiscard("Closing the editor", [] {
        if (engine::Engine::HasInstance()) engine::Engine::Instance().Quit();
    });
    return false;
}

void LevelToolController::ResetCheck() {
    check_.Cancel();
    checkSerial_ = 0;
    lastCheck_.reset();
    // The highest possible number, which the edit counter does not reach in practice, so no level
    // matches it.
    lastCheckSerial_ = ~0ull;
    // A save waiting for the cancelled check belonged to the earlier level and must not go ahead
    // with the new one.
    pendingSave_.reset();
    if (checkText) checkText->SetText("Not checked yet");
}

void LevelToolController::OnNewLevelClick() {
    // The answer may come long after the click, so the node is tested before the controller is
    // used.
    ConfirmDiscard("A new level", [ref = GetNode()->Ref(), this] {
        if (ref) NewLevel();
    });
}

// Clearing is an ordinary edit, and the history is not started afresh, so undo can bring the old
// level back.
void LevelToolController::NewLevel() {
    Edit([&] {
        for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            if (f) f->SetText("0");
        // ClearBoard leaves the settings alone, so the zeros must reach the document by way of the
        // fields.
        PullFields();
        doc_.ClearBoard();
    });
    if (UiController) UiController->SelectLayer(0);
    showCurrentTile();
    // An empty level has nothing to lose, and no file yet: saving it over one asks.
    levelPath_.clear();
    // Set after the Edit, so that it has the last word on the flag whatever the step did to it.
    doc_.SetUnsaved(false);
    ResetCheck();
    RefreshStatus();
}

void LevelToolController::DisplayData(const LevelData* data) {
    if (!data) return;
    // The whole load is one undo step. Its settings have to reach the fields before Edit pulls
    // them at the end.
    Edit([&] { doc_.Load(*data); });
    showCurrentTile();
    // The figures of the check spoke of the level that was on screen before.
    ResetCheck();
}

// Takes in text still being typed, then builds the level. With no result the reason has already
// been shown, so callers just return.
std::optional<LevelData> LevelToolController::generateLevelData() {
    PullFields();
    std::string problem;
    auto level = doc_.Build(problem);
    if (!level) ShowError(problem);
    return level;
}

// The reason is logged even when the scene has no message box.
void LevelToolController::ShowError(const std::string& message) {
    if (messageBox) messageBox->Show(ERROR_TITLE, message);
    Log::Info("level check: " + message);
}

void LevelToolController::OnSaveClick() {
    auto level = generateLevelData();
    if (!level) return;
    level->name = levelName;
    // Beyond the solver's reach no check can speak for the level: it is saved unchecked.
    if (TooBigToCheck(*level)) {
        if (checkText) checkText->SetText(TooBigText(level->rawDataTileList->size()));
        SaveLevel(std::move(*level));
        return;
    }
    // A level whose deals are too often lost is saved only when the designer says so; the
    // check runs first when it has not seen this level yet.
    if (!CheckIsCurrent()) {
        // Keeps the level as it is now; CheckFinished takes it up from here when the report
        // arrives.
        pendingSave_ = *level;
        StartCheckFor(*level);
        // Set after StartCheckFor, which writes a text of its own to the same place.
        if (checkText) checkText->SetText("Checking before saving...");
        return;
    }
    if (!lastCheck_->Acceptable()) {
        auto copy = *level;
        if (messageBox) {
            // The answer saves the copy that was checked, not what the board may hold by then.
            messageBox->ShowQuestion("Check", lastCheck_->Summary() + "\nFewer than 98 % of deals are winnable.",
                                     "Save anyway", [this, copy] { SaveLevel(copy); });
        }
        return;
    }
    SaveLevel(std::move(*level));
}

void LevelToolController::SaveLevel(LevelData level) {
    // Compared again when the file is written: an edit made while the dialogue was open gives
    // another serial, and the level stays unsaved.
    const std::uint64_t serial = doc_.EditSerial();
    auto ref = GetNode()->Ref();
    // Another file of that name is replaced only when the designer says so; the level's own
    // file (loaded from or saved to) is saved over without a word.
    auto confirmReplace = [ref, this](const std::filesystem::path& file, std::function<void()> replace) {
        if (!ref) return;
        std::error_code ec;
        // Compares the files and not the spelling of their paths, so a relative path or a link to
        // the level's own file counts as the same. If they cannot be compared, the designer is
        // asked.
        if (!levelPath_.empty() && std::filesystem::equivalent(file, levelPath_, ec)) {
            replace();
            return;
        }
        if (!messageBox) return;
        messageBox->ShowQuestion("Replace file?",
                                 file.filename().string() + " already exists.\nReplace it with this level?",
                                 "Replace", std::move(replace));
    };
    LevelFileUtils::SaveLevelFile(
        level,
        [ref, this, serial](const std::string& path, const std::string& error) {
            if (!ref) return;
            // A cancelled save has neither path nor error, and nothing changes.
            if (!path.empty()) {
                Log::Info("Save Ok =>> " + path);
                levelPath_ = path;
                levelName = std::filesystem::path(path).filename().string();
                if (doc_.EditSerial() == serial) doc_.SetUnsaved(false);
                RefreshStatus();
                // Comes after RefreshStatus, which would otherwise write over it.
                if (statusText) statusText->SetText("Saved " + levelName);
            } else if (!error.empty() && messageBox) {
                messageBox->Show(ERROR_TITLE, error);
            }
        },
        confirmReplace);
}

void LevelToolController::OnLoadLevelClick() {
    // Two waits follow each other, for the answer and then for the file, and the node is tested
    // after each.
    ConfirmDiscard("Loading a level", [ref = GetNode()->Ref(), this] {
        if (!ref) return;
        LevelFileUtils::LoadLevelFile([ref, this](LevelFileUtils::LoadResult result) {
            if (ref) OpenLoadResult(std::move(result));
        });
    });
}

void LevelToolController::OnLevelListClick() {
    if (!levelChooser) return;
    ConfirmDiscard("Loading a level", [ref = GetNode()->Ref(), this] {
        if (!ref) return;
        levelChooser->Show({{"My levels", LevelFileUtils::saveFolder}, {"Shipped levels", LevelFileUtils::loadFolder}},
                           [ref, this](const std::filesystem::path& file) {
                               if (ref) OpenLoadResult(LevelFileUtils::ReadLevelFile(file));
                           });
    });
}

void LevelToolController::OpenLoadResult(LevelFileUtils::LoadResult result) {
    // A cancelled dialogue or a file of five bytes or fewer has no error either, so nothing is
    // shown for it.
    if (!result.level) {
        // A file no level can be read from leaves the board as it was.
        if (!result.error.empty() && messageBox) messageBox->Show(ERROR_TITLE, result.error);
        return;
    }
    // Records no board can hold would be left out: the designer hears which before the
    // board changes, and opens the rest only when they say so.
    Gameplay::Data::BoardData probe;
    // A trial run on an empty board: the records refused here are those the level would lose,
    // found before the editor's own board changes.
    const auto dropped = result.level->rawDataTileList ? PlaceRecords(probe, *result.level->rawDataTileList)
                                                       : std::vector<std::string>{};
    // Without a message box the level opens unasked, but still marked as damaged.
    if (dropped.empty() || !messageBox) {
        ShowLoaded(*result.level, result.path, !dropped.empty());
        return;
    }
    auto level = std::move(*result.level);
    // A dropped record means the list exists, so it can be read without another test.
    const std::size_t total = level.rawDataTileList->size();
    messageBox->ShowQuestion("Damaged file",
                             level.name + ": " + Records(dropped.size(), total) + " cannot be placed:\n" +
                                 ListProblems(dropped) + "\nOpen it without them?",
                             "Open anyway", [ref = GetNode()->Ref(), this, level, path = result.path] {
                                 if (ref) ShowLoaded(level, path, true);
                             });
}

void LevelToolController::ShowLoaded(const LevelData& level, const std::filesystem::path& path, bool damaged) {
    levelName = level.name;
    // Comes before the path and the unsaved flag are set, as loading is itself an edit and the
    // flag below must be the final word.
    DisplayData(&level);
    // What is on screen is not what the file holds when records were left out: saving it
    // over the file is a choice the designer makes again.
    levelPath_ = damaged ? std::filesystem::path() : path;
    // A damaged level counts as changed at once, because the file holds records the board does
    // not.
    doc_.SetUnsaved(damaged);
    RefreshStatus();
}

void LevelToolController::OnPlayTestClick() {
    auto level = generateLevelData();
    if (!level) return;
    // Build must succeed first, so a level that could not be saved cannot be tested either.
    level->name = levelName;
    levelData = *level;
    // Level, path and unsaved flag are stored together, since Start reads all three; without the
    // path the next save over the level's own file would ask first.
    levelDataPath = levelPath_;
    levelDataUnsaved = doc_.Unsaved();
    Gameplay::GamePlay::Hand(Gameplay::LevelRequest::PlayTest(*level));
    Screens::SceneFlow::Instance().Go(Screens::SceneId::Gameplay, Screens::SceneChange::AtOnce);
}

// ---- the check panel --------------------------------------------------------------------

void LevelToolController::OnCheckClick() {
    auto level = generateLevelData();
    if (!level) return;
    StartCheckFor(*level);
}

void LevelToolController::StartCheckFor(const LevelData& level) {
    if (TooBigToCheck(level)) {
        // An earlier check would report on another state of the level, so it is stopped and its
        // last report dropped.
        check_.Cancel();
        checkSerial_ = 0;
        lastCheck_.reset();
        if (checkText) checkText->SetText(TooBigText(level.rawDataTileList->size()));
        return;
    }
    check_.Start(level);
    checkSerial_ = doc_.EditSerial() + 1;  // 0 means no check is running
    if (checkText) checkText->SetText("Checking...");
}

// Takes the report of a check that has ended, shows it and settles a save that waited for it. That
// save goes ahead only if the level is still the one checked and the result is acceptable, or the
// designer insists.
void LevelToolController::CheckFinished() {
    const std::uint64_t serial = checkSerial_ - 1;
    // Cleared before anything else, so that Update does not handle the same check again in the
    // next frame.
    checkSerial_ = 0;
    CheckReport report;
    // No report means that the check was stopped before its end; a waiting save is then given up
    // with a message.
    if (!check_.TakeReport(report)) {
        if (pendingSave_ && messageBox) {
            pendingSave_.reset();
            messageBox->Show("Not saved", "The check before saving was stopped.\nPress Save again.");
        }
        return;
    }
    lastCheck_ = report;
    // Stored with the report, so that a later save can tell whether the report still speaks of the
    // level.
    lastCheckSerial_ = serial;
    if (checkText)
        checkText->SetText(report.Summary() + (serial == doc_.EditSerial() ? "" : "\n(the level has changed since)"));
    if (pendingSave_) {
        // Taken out before SaveLevel or a question runs, so that this request cannot be served
        // twice.
        LevelData level = std::move(*pendingSave_);
        pendingSave_.reset();
        if (serial != doc_.EditSerial()) {
            // The save asked for is not dropped without a word.
            if (messageBox) {
                messageBox->Show("Not saved", "The level changed while it was checked before saving.\n"
                                              "Press Save again to check and save it as it is now.");
            }
        } else if (report.Acceptable()) {
            SaveLevel(std::move(level));
        } else if (messageBox) {
            messageBox->ShowQuestion("Check", report.Summary() + "\nFewer than 98 % of deals are winnable.",
                                     "Save anyway", [this, level] { SaveLevel(level); });
        }
    }
}

// Blocks the calling thread, looking every 2 milliseconds, and then handles the result as Update
// would.
void LevelToolController::FinishCheck() {
    while (check_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (checkSerial_ != 0) CheckFinished();
}

// ---- keys, cursor and status ------------------------------------------------------------

bool LevelToolController::AnyFieldFocused() const {
    // The game's own file dialogue takes typed paths.
    auto* desktop = dynamic_cast<engine::services::DesktopFileDialog*>(&engine::services::FileDialog::Instance());
    // With another kind of dialogue the cast gives null, and only the editor's fields count.
    if (desktop && desktop->InGameDialog()) return true;
    for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount, TileValue})
        if (f && f->Focused()) return true;
    return false;
}

void LevelToolController::HandleKey(const engine::KeyPress& key) {
    // The order matters: a focused field gets its letters, then an open message box, then the
    // chooser, and only after them does the board get the key.
    if (AnyFieldFocused()) return;
    if (messageBox && messageBox->IsShown()) {
        // Return only closes the box here. Other keys are dropped, so nothing changes behind it.
        if (key.key == engine::Key::Return) messageBox->Hide();
        return;
    }
    if (levelChooser && levelChooser->IsShown()) return;
    const bool ctrl = (key.modifiers & engine::KeyModCtrl) != 0;
    const bool shift = (key.modifiers & engine::KeyModShift) != 0;
    if (ctrl) {
        switch (key.key) {
            case engine::Key::Left: ShiftBoard(-1, 0); return;
            case engine::Key::Right: ShiftBoard(1, 0); return;
            case engine::Key::Up: ShiftBoard(0, -1); return;
            case engine::Key::Down: ShiftBoard(0, 1); return;
            default: break;
        }
        switch (key.character) {
            case 'm': MirrorBoard(); break;
            case '+': Zoom(1); break;
            case '-': Zoom(-1); break;
            case '0': ResetZoom(); break;
            case 'z': shift ? Redo() : Undo(); break;
            case 'y': Redo(); break;
            case 's': OnSaveClick(); break;
            case 'o': OnLoadLevelClick(); break;
            case 'l': OnLevelListClick(); break;
            case 'k': OnCheckClick(); break;
            case 'p': OnPlayTestClick(); break;
            default: break;
        }
        // A key with Ctrl never goes on to the plain commands: otherwise Ctrl+P would also switch
        // the pointer tool, and Ctrl+K pick a kind.
        return;
    }
    const bool alt = (key.modifiers & engine::KeyModAlt) != 0;
    int dx = 0, dy = 0;
    switch (key.key) {
        case engine::Key::Left: dx = -1; break;
        case engine::Key::Right: dx = 1; break;
        case engine::Key::Up: dy = -1; break;
        case engine::Key::Down: dy = 1; break;
        default: break;
    }
    if ((dx || dy) && alt) {
        // The keyboard's cursor: from where the cursor is, a cell at a time, on the grid.
        auto at = keyCursor_ ? keyCursor_ : cursorCell_;
        // With no cursor yet the first press shows it at column 0, row 0 without moving it; later
        // presses go one cell and stop at the edges.
        if (!at) at = std::pair{0, 0};
        else
            at = std::pair{std::clamp(at->first + dx, 0, Gameplay::Data::BoardData::BOARD_WIDTH - 1),
                           std::clamp(at->second + dy, 0, Gameplay::Data::BoardData::BOARD_HEIGHT - 1)};
        keyCursor_ = at;
        // Done at once, so that a Return later in the same frame already acts on the new cell.
        RefreshCursor();
        return;
    }
    // With nothing selected Shift is ignored, and Up and Down go on to change the layer.
    if ((dx || dy) && shift && !selection_.empty()) {
        MoveSelection(dx, dy);
        return;
    }
    // cursorCell_ is empty while the pointer is over the screen's controls or off the grid, so
    // Return and Delete then do nothing here.
    if (!fieldWasFocused_ && cursorCell_) {
        const auto [x, y] = *cursorCell_;
        if (key.key == engine::Key::Return) {
            switch (currentToolMode) {
                case ToolMode::None: PlaceTileAt(x, y); break;
                case ToolMode::SetWrap: ToggleWrapAt(x, y, false); break;
                case ToolMode::SetDoubleWrap: ToggleWrapAt(x, y, true); break;
                case ToolMode::SetTutPointer: ToggleTutPointerAt(x, y); break;
            }
            return;
        }
        if (key.key == engine::Key::Delete || key.key == engine::Key::Backspace) {
            DeleteTileAt(x, y);
            return;
        }
    }
    if (key.key == engine::Key::Up && currentLayerIndex + 1 < totalLayer)
        UiController->SelectLayer(currentLayerIndex + 1);
    if (key.key == engine::Key::Down && currentLayerIndex > 0) UiController->SelectLayer(currentLayerIndex - 1);
    if (key.character >= '0' && key.character <= '9') {
        const int layer = key.character - '0';
        // The ten digits reach all ten layers, 0 to 9.
        if (layer < totalLayer && UiController) UiController->SelectLayer(layer);
        return;
    }
    if (const auto at = KIND_KEYS.find(key.character); key.character != 0 && at != std::string_view::npos) {
        // 'k' stands at index 4 and gives kind 5.
        SetCurrentTileType(static_cast<TileType>(static_cast<int>(at) + 1));
        return;
    }
    auto flip = [](engine::ui::Toggle* t) {
        if (t) t->SetIsOn(!t->IsOn());
    };
    switch (key.character) {
        case 'w': flip(SetWrap); break;
        case 'e': flip(SetDoubleWrap); break;
        case 'p': flip(SetTutPointer); break;
        case 'c': OnCopyLayerButtonClick(); break;
        case 'f': ShowFreeTiles(!showFree_); break;
        case 'q': ShowCounts(!countsShown_); break;
        case '+': Zoom(1); break;
        case '-': Zoom(-1); break;
        case 'l':
            if (boardView) boardView->ShowAllLayers(!boardView->AllLayersShown());
            break;
        case 'x':
            if (cursorCell_) ToggleSelectionAt(cursorCell_->first, cursorCell_->second);
            break;
        case 'v': ChangeSelectedTiles(); break;
        default: break;
    }
}

// Marks stand in the same order as KIND_KEYS: the mark at index i belongs to kind i + 1.
void LevelToolController::RefreshKindMarks() {
    for (std::size_t i = 0; i < kindMarks.size(); ++i)
        if (kindMarks[i]) kindMarks[i]->SetActive(static_cast<int>(i) == static_cast<int>(currentTileType) - 1);
}

// Finds the cell that the keys act on and draws the cursor there. The cell is cleared first, so an
// early return leaves none and no key acts on an old one.
void LevelToolController::RefreshCursor() {
    cursorCell_.reset();
    if (!cursor || !boardView || !mainCamera || !engine::Engine::HasInstance()) return;
    engine::Engine& game = engine::Engine::Instance();
    const engine::Vec2 screen = game.GetInput().PointerPosition();
    // The pointer moved: the cursor is the pointer's again.
    if (screen.x != lastPointer_.x || screen.y != lastPointer_.y) {
        // A cell chosen with the keyboard holds only until the mouse moves, however little.
        lastPointer_ = screen;
        keyCursor_.reset();
    }
    bool show = currentLayerIndex >= 0 && !(messageBox && messageBox->IsShown()) &&
                !(levelChooser && levelChooser->IsShown());
    int x = 0, y = 0;
    if (show && keyCursor_) {
        std::tie(x, y) = *keyCursor_;
    } else if (show && !game.HitTestScreenSpace(screen)) {
        std::tie(x, y) = boardView->GetCellPositionOnLayer(currentLayerIndex, mainCamera->ScreenToWorldPoint(screen));
    } else {
        show = false;
    }
    // The cell only has to be on the grid, while the drawn cursor needs room for the whole tile.
    // In the last column a wide kind shows no cursor, yet Delete still works there.
    if (show && x >= 0 && y >= 0 && x < Gameplay::Data::BoardData::BOARD_WIDTH &&
        y < Gameplay::Data::BoardData::BOARD_HEIGHT)
        cursorCell_ = std::pair{x, y};
    if (show) {
        const auto size = Gameplay::Data::TileSizeOf(currentTileType);
        const bool placing = currentToolMode == ToolMode::None;
        // Placing covers the size of the current kind; the wrap and pointer tools act on a single
        // cell.
        const int w = placing ? size.width : 1, h = placing ? size.height : 1;
        show = x >= 0 && y >= 0 && x + w <= Gameplay::Data::BoardData::BOARD_WIDTH &&
               y + h <= Gameplay::Data::BoardData::BOARD_HEIGHT;
        if (show) {
            Node* layer = boardView->layers[static_cast<std::size_t>(currentLayerIndex)];
            // The cursor hangs under the edited layer, because its position is given within that
            // layer.
            if (cursor->Parent() != layer) cursor->SetParent(layer);
            engine::Vec3 p = boardView->TilePositionInLayer(x, y, w, h);
            p.z = 0.5f;
            cursor->SetLocalPosition(p);
            // Green where a tile would go, red where one is in the way.
            bool free = true;
            if (placing) {
                // A tile made only for this question; it is never added to the board.
                TileData probe(currentLayerIndex, x, y, currentTileType, 0);
                free = !boardData.checkTileOverlapOccupiedCells(probe);
            }
            if (auto* r = cursor->Get<engine::SpriteRenderer>()) {
                r->SetSize({boardView->cellWidth * float(w), boardView->cellHeight * float(h)});
                r->SetColor(free ? Color{0.3f, 1, 0.45f, 0.45f} : Color{1, 0.3f, 0.25f, 0.45f});
            }
        }
    }
    cursor->SetActive(show);
    if (positionText) {
        positionText->SetText(cursorCell_ ? "Column " + std::to_string(cursorCell_->first) + "  Row " +
                                                std::to_string(cursorCell_->second) + "\nLayer " +
                                                std::to_string(currentLayerIndex)
                                          : std::string());
    }
}

// Steps through the ZOOMS table and stops at its ends. Nothing happens without a camera size kept
// by Start.
void LevelToolController::Zoom(int steps) {
    constexpr int last = static_cast<int>(std::size(ZOOMS)) - 1;
    const int next = std::clamp(zoomIndex_ + steps, 0, last);
    if (next == zoomIndex_ || !mainCamera || baseCameraSize_ <= 0) return;
    Node* cam = mainCamera->GetNode();
    if (next == 0) {
        // The whole board, framed as at the start.
        cam->SetLocalPosition(baseCameraPosition_);
    } else {
        // The cell under the cursor keeps its place on screen; without one, the middle of
        // the view does.
        engine::Vec3 focus = cam->LocalPosition();
        if (cursorCell_ && boardView && currentLayerIndex >= 0) {
            const engine::Vec3 origin = boardView->layers[static_cast<std::size_t>(currentLayerIndex)]->WorldPosition();
            // The half added gives the middle of the cell; y is subtracted because rows count
            // downwards while world y grows upwards.
            focus = {origin.x + boardView->cellWidth * (float(cursorCell_->first) + 0.5f),
                     origin.y - boardView->cellHeight * (float(cursorCell_->second) + 0.5f), 0};
        }
        // The camera's distance from the focus shrinks as the view does. From zoom 1 to 2 the
        // ratio is 0.5: a camera at 10 with its focus at 4 goes to 4 + 6 * 0.5 = 7.
        const float ratio = ZOOMS[zoomIndex_] / ZOOMS[next];
        const engine::Vec3 at = cam->LocalPosition();
        cam->SetLocalPosition({focus.x + (at.x - focus.x) * ratio, focus.y + (at.y - focus.y) * ratio, at.z});
    }
    zoomIndex_ = next;
    // Worked out from the first size and not from the present one, so repeated zooming gathers no
    // rounding error.
    mainCamera->SetOrthographicSize(baseCameraSize_ / ZOOMS[zoomIndex_]);
    RefreshSelectionMarks();
    RefreshCursor();
    if (statusText)
        statusText->SetText("Zoom " + std::to_string(static_cast<int>(ZOOMS[zoomIndex_] * 100 + 0.5f)) + " %");
}

// ---- selection and counts ---------------------------------------------------------------

void LevelToolController::ToggleSelectionAt(int x, int y) {
    // Looks only at the current layer, but the selection keeps IDs, so it may hold tiles of
    // several layers.
    TilePtr tile = boardData.GetTileAt(currentLayerIndex, x, y);
    if (!tile) {
        // X over an empty cell lets the selection go.
        selection_.clear();
    } else if (const auto it = std::find(selection_.begin(), selection_.end(), tile->ID); it != selection_.end()) {
        selection_.erase(it);
    } else {
        selection_.push_back(tile->ID);
    }
    RefreshSelectionMarks();
    if (statusText) statusText->SetText(std::to_string(selection_.size()) + " tiles selected");
}

bool LevelToolController::MoveSelection(int dx, int dy) {
    if (selection_.empty()) return false;
    LevelDocument::MoveResult result;
    Edit([&] { result = doc_.ShiftTiles(selection_, dx, dy); });
    // The moved tiles have new IDs, since an ID is a cell. Set after the Edit, because the
    // listener calls during it may clear the selection.
    if (result.moved) selection_ = result.ids;
    RefreshSelectionMarks();
    return ShowMove(result);
}

// Called each frame while a drag is open, and does nothing until a button goes up.
void LevelToolController::FinishDrag() {
    if (!engine::Engine::HasInstance() || !boardView || !mainCamera) return;
    for (const engine::PointerEvent& e : engine::Engine::Instance().GetInput().PointerEvents()) {
        if (e.phase != engine::PointerEvent::Phase::Up) continue;
        const auto [x, y] = boardView->GetCellPositionOnLayer(currentLayerIndex,
                                                              mainCamera->ScreenToWorldPoint(e.position));
        const auto [fromX, fromY] = *dragFrom_;
        dragFrom_.reset();
        // A press and release in the same cell is no move, and the tile stays selected.
        if (x != fromX || y != fromY) MoveSelection(x - fromX, y - fromY);
        return;
    }
}

bool LevelToolController::ChangeSelectedTiles() {
    // A copy, because the listener takes IDs out of selection_ while the tiles are being changed.
    std::vector<int> ids = selection_;
    if (ids.empty() && cursorCell_)
        if (TilePtr t = boardData.GetTileAt(currentLayerIndex, cursorCell_->first, cursorCell_->second))
            ids.push_back(t->ID);
    if (ids.empty()) return false;
    const int value = NormalizeField(TileValue, 0, Gameplay::Data::BoardData::MAX_FACE_VALUE, 0);
    const std::vector<int> kept = selection_;
    int refused = 0;
    Edit([&] {
        // One undo step for all the tiles. A refused tile is counted and the others are still
        // changed.
        for (int id : ids) refused += !doc_.ChangeTile(id, currentTileType, value);
    });
    // A tile keeps its ID (its cell) through a change: the selection stays.
    selection_.clear();
    // Puts back what the listener calls took out, but only IDs that still have a tile.
    for (int id : kept)
        if (boardData.HasTile(id)) selection_.push_back(id);
    RefreshSelectionMarks();
    showCurrentTile();
    if (statusText && refused > 0)
        statusText->SetText("Cannot change " + std::to_string(refused) + " tiles: a tile is in the way");
    return refused == 0;
}

// Drawn anew from the IDs each time, on a node apart from the layers, as the free marks are.
void LevelToolController::RefreshSelectionMarks() {
    if (selectionMarks_) {
        selectionMarks_->Destroy();
        selectionMarks_ = nullptr;
    }
    if (selection_.empty() || !boardView) return;
    selectionMarks_ = Node::Create("SelectionMarks");
    for (int id : selection_) {
        TilePtr t = boardData.GetTile(id);
        // An ID whose tile has gone gets no mark; it is not removed from the selection here.
        if (!t || t->layerIndex < 0 || static_cast<std::size_t>(t->layerIndex) >= boardView->layers.size()) continue;
        Node* mark = Node::Create("SelectionMark", selectionMarks_);
        const engine::Vec3 origin = boardView->layers[static_cast<std::size_t>(t->layerIndex)]->WorldPosition();
        const engine::Vec3 p = boardView->TilePositionInLayer(t->x, t->y, t->width, t->height);
        mark->SetLocalPosition({origin.x + p.x, origin.y + p.y, -5});
        auto* r = mark->AddBehaviour<engine::SpriteRenderer>();
        r->SetSize({boardView->cellWidth * float(t->width), boardView->cellHeight * float(t->height)});
        r->SetColor(Color{0.25f, 0.55f, 1, 0.45f});
    }
}

std::string LevelToolController::CountsText(const LevelDocument& doc) {
    // Kinds first, then the faces of normal tiles (0: dealt by the game); an odd count
    // breaks a pair.
    std::map<TileType, int> kinds;
    // KindCounts has one entry for each kind and face, so a kind's entries are added up.
    for (const auto& c : doc.KindCounts()) kinds[c.type] += c.count;
    std::string text = "Counts (Q hides)";
    for (const auto& [type, count] : kinds) {
        text += "\n" + std::string(Gameplay::Data::TileTypeName(type)) + ": " + std::to_string(count);
        if (type == TileType::normal || type == TileType::gold)
            text += "  (" + std::to_string(count / 2) + " pairs" + (count % 2 ? ", one odd" : "") + ")";
    }
    if (kinds.empty()) text += "\nno tiles";
    std::string faces;
    int shown = 0, more = 0;
    for (const auto& c : doc.KindCounts()) {
        if (c.type != TileType::normal || c.value == 0) continue;
        // At most twelve faces are listed: of fifteen, the last three are only counted, as "(and 3
        // more)".
        if (shown++ >= 12) {
            ++more;
            continue;
        }
        faces += "\n  face " + std::to_string(c.value) + ": " + std::to_string(c.count) + (c.count % 2 ? "  odd" : "");
    }
    if (!faces.empty()) text += "\nPreset faces:" + faces;
    if (more > 0) text += "\n  (and " + std::to_string(more) + " more)";
    return text;
}

void LevelToolController::ShowCounts(bool show) {
    countsShown_ = show;
    RefreshCounts();
}

void LevelToolController::RefreshCounts() {
    if (countsPanel) countsPanel->SetActive(countsShown_);
    // The text is not built while the panel is hidden; ShowCounts calls this again when it opens.
    if (!countsShown_ || !countsText) return;
    const std::string text = CountsText(doc_);
    countsText->SetText(text);
    // As tall as its lines: the board shows below it.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // Three lines give 20 + 3 * 25 = 95, and the panel around them 115.
    const float height = 20 + lines * 25;
    engine::ui::RectTransform::On(countsText->GetNode())->SetSize({302, height});
    if (countsPanel) engine::ui::RectTransform::On(countsPanel)->SetSize({330, height + 20});
}

// Replaces the whole line, including any message there, so callers with a message of their own set
// it after this.
void LevelToolController::RefreshStatus() {
    if (!statusText) return;
    std::string text = "Tiles: " + std::to_string(boardData.TileCount()) + "   Layer " +
                       std::to_string(currentLayerIndex) + "   Kind: " +
                       std::string(Gameplay::Data::TileTypeName(currentTileType)) + "   Tool: " +
                       ToolModeName(currentToolMode) + "   Undo: " + std::to_string(doc_.UndoSteps()) +
                       "   Redo: " + std::to_string(doc_.RedoSteps());
    if (!levelName.empty()) text += "   File: " + levelName;
    statusText->SetText(text);
}

}  // namespace Mahjong::LevelEditor
