/*
 * Drives the editing of one tile level: clicks, keys, fields and toggles change boardData, and the
 * board view is updated alongside it. Changes run through Edit, which compares a snapshot of board
 * and controls with committed_ and, if they differ, files the earlier one for undo and raises
 * editSerial_. That serial ties a background check to the level it was started for, so a save can
 * wait for its check and resume in CheckFinished. Start must come first, as it makes the layers
 * and the baseline snapshot; Update then handles keys, the check and the cursor every frame.
 */
#include "editor/LevelToolController.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "editor/BoardView.h"
#include "editor/LevelFileUtils.h"
#include "editor/SimpleDialogue.h"
#include "editor/UIController.h"
#include "engine/Engine.h"
#include "engine/services/Platform.h"
#include "gameplay/GamePlay.h"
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
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "None";
}

// Strict parsing: the whole trimmed text must be one number. " +45 " gives 45, while "12a", a lone
// "+" and blank text give nullopt, so callers can tell bad input from a typed 0.
std::optional<int> ParseInteger(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    // from_chars does not accept a leading plus, so it is stepped over here; a minus it reads
    // itself.
    if (text[b] == '+') ++b;
    int value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // ec catches text without digits and numbers too big for an int; ptr short of last means
    // something was left over, like the "a" in "12a".
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

namespace {
// True for empty text too, since all_of over nothing holds. The unsigned char parameter keeps
// isspace defined for bytes above 127.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
// The position of a letter decides the kind it picks: 'n' at 0 gives kind 1, 'g' at 5 gives kind
// 6. Reordering TileType or this string without the other would bind keys to the wrong kinds.
constexpr std::string_view KIND_KEYS = "nsbdkghaotir";  // by kind - 1
}  // namespace

// Looks the controller up by its node's name, so renaming that node in the scene makes this return
// null, as do a missing engine and a node without the component.
LevelToolController* FindLevelToolController() {
    if (!engine::Engine::HasInstance()) return nullptr;
    Node* n = engine::Engine::Instance().GetWorld().FindByName("LevelToolController");
    return n ? n->Get<LevelToolController>() : nullptr;
}

// The text is written by hand and not built from the bindings, so a change in KIND_KEYS or
// HandleKey has to be repeated here.
const char* LevelToolController::HelpText() {
    return "Left click: place   Right click: delete   N S B D K G H A O T I R: tile kinds   W E P: wrap, double "
           "wrap, pointer   0-9 / Up Down: layer   C: copy or paste   Ctrl+Z / Ctrl+Shift+Z: undo / redo   "
           "Ctrl+S save   Ctrl+O load   Ctrl+K check   Ctrl+P play test";
}

// ---- lifecycle --------------------------------------------------------------------------

void LevelToolController::Start() {
    // Each step makes the new layer current, so after the loop currentLayerIndex is 9; the
    // SelectLayer(0) call further down is there to bring the selection back to the bottom layer.
    for (int i = 0; i < MAX_LAYERS; ++i) AddLayerStep();
    // The start itself is no edit: undo never goes back past it.
    ++editDepth_;
    // DisplayData wraps its work in Edit. With the depth already raised, that Edit just runs the
    // change and records nothing.
    DisplayData(levelData ? &*levelData : nullptr);
    --editDepth_;
    // The baseline for the first real edit. Without it, that edit would be compared with an empty
    // EditorState, and undoing it would wipe the level shown at the start.
    committed_ = Capture();
    if (levelData) levelName = levelData->name;
    if (UiController) UiController->SelectLayer(0);
    RefreshKindMarks();
    RefreshStatus();
}

// A check may still be working in the background when the scene goes away, so it is cancelled with
// the controller.
void LevelToolController::OnDestroy() { check_.Cancel(); }

void LevelToolController::Update(float) {
    if (engine::Engine::HasInstance()) {
        for (const engine::KeyPress& key : engine::Engine::Instance().GetInput().KeyPresses()) HandleKey(key);
    }
    // checkSerial_ stays nonzero from the start of a check until its result is collected, so a
    // finished check is picked up once and not again on later frames.
    if (checkSerial_ != 0 && !check_.Running()) CheckFinished();
    if (check_.Running() && checkText) {
        checkText->SetText("Checking... " + std::to_string(check_.Finished()) + " of " +
                           std::to_string(check_.Total()) + " deals");
    }
    RefreshCursor();
}

// ---- edits and undo ---------------------------------------------------------------------

template <typename F>
void LevelToolController::Edit(F&& change) {
    // An edit made inside another edit joins it: only the outermost call commits, so the designer
    // undoes the whole action in one step.
    if (editDepth_ > 0) {
        change();
        return;
    }
    // The depth is raised while the change runs, so that nested Edit calls and OnHardLevelToggle
    // do not commit a half-made state.
    ++editDepth_;
    change();
    --editDepth_;
    Commit();
}

void LevelToolController::Commit() {
    // The step goes back to the state after the last edit, so what was typed into a field
    // before its edit ended is undone with it.
    EditorState now = Capture();
    // Edits that changed nothing, such as a right click on an empty cell, end here: no undo step,
    // the redo list survives and the last check stays current.
    if (now == committed_) return;
    undo_.push_back(std::move(committed_));
    // With 200 steps held, the 201st pushes out the oldest one.
    if (undo_.size() > UNDO_STEPS) undo_.pop_front();
    // The redo steps led on from a state that has just been replaced, so they can no longer be
    // applied.
    redo_.clear();
    committed_ = std::move(now);
    // Raising the serial makes CheckIsCurrent false until a check of the new state has finished.
    ++editSerial_;
    RefreshStatus();
}

// Reads the board and the live text of the controls, not stored numbers. Whatever should be
// undoable has to be in this snapshot and in Restore; the level name, the copied layer and the
// selected layer are not.
EditorState LevelToolController::Capture() const {
    EditorState s;
    s.tiles.reserve(boardData.TileCount());
    for (const auto& t : boardData.tilesList()) {
        s.tiles.push_back({t->layerIndex, t->x, t->y, static_cast<int>(t->type), t->value,
                           static_cast<int>(t->wrappedType)});
    }
    // A control that is not set reads as empty text each time, so it never makes two snapshots
    // differ.
    auto text = [](const engine::ui::InputField* f) { return f ? f->GetText() : std::string(); };
    s.time = text(TimeConditionInSeconds);
    s.timeTile = text(TimeTileAmount);
    s.bomb = text(BombTileAmount);
    s.hint = text(HintTileAmount);
    s.combo = text(ComboTileAmount);
    s.timeTileEnabled = TimeTileAmount ? TimeTileAmount->interactable : true;
    s.hardLevel = IsHardLevelToggle && IsHardLevelToggle->IsOn();
    s.tutorialTiles = listTileIdsHasTutPointer;
    return s;
}

// Rebuilds board and view from a snapshot without going through Edit, so that stepping through the
// history adds no steps of its own. StepHistory does the bookkeeping around it.
void LevelToolController::Restore(const EditorState& s) {
    // Both are emptied first, since the tiles are added anew below and would otherwise meet the
    // old ones in their cells.
    boardData.Clear();
    if (boardView) boardView->Clear();
    for (const auto& t : s.tiles) {
        TilePtr tile = boardData.AddTile(t.layer, t.x, t.y, static_cast<TileType>(t.type), t.value);
        if (!tile) continue;
        // The wrap is set before the view gets the tile, because AddTile on the board takes no
        // wrap and the view is handed the finished tile.
        tile->wrappedType = static_cast<WrappedType>(t.wrap);
        if (boardView) boardView->AddTile(*tile);
    }
    auto set = [](engine::ui::InputField* f, const std::string& v) {
        if (f) f->SetText(v);
    };
    set(TimeConditionInSeconds, s.time);
    set(TimeTileAmount, s.timeTile);
    set(BombTileAmount, s.bomb);
    set(HintTileAmount, s.hint);
    set(ComboTileAmount, s.combo);
    if (TimeTileAmount) TimeTileAmount->interactable = s.timeTileEnabled;
    if (IsHardLevelToggle) IsHardLevelToggle->SetIsOn(s.hardLevel, false);
    listTileIdsHasTutPointer = s.tutorialTiles;
    // The pointer marks come last: they are looked up by tile ID among views that the loop above
    // has just made.
    if (boardView) {
        for (int id : listTileIdsHasTutPointer)
            if (auto* v = boardView->GetTile(id)) v->ShowTutPointer();
    }
    showCurrentTile();
}

// With states A and B on the undo list and C on screen, Undo puts C on the redo list and shows B;
// Redo then does the reverse by swapping the two lists.
bool LevelToolController::Undo() { return StepHistory(undo_, redo_); }

bool LevelToolController::Redo() { return StepHistory(redo_, undo_); }

// Undo and redo alike: the level as it is goes onto the other list, and the level taken
// from this one is shown.
bool LevelToolController::StepHistory(std::deque<EditorState>& from, std::deque<EditorState>& to) {
    if (from.empty()) return false;
    // The live state is taken rather than committed_, so text typed into a field whose edit has
    // not ended is kept and comes back with the opposite step.
    to.push_back(Capture());
    // Restore reads the entry by reference, so it may be popped only afterwards.
    Restore(from.back());
    from.pop_back();
    // Read back from board and controls instead of copied from the entry, so the next Commit
    // compares with what is really there.
    committed_ = Capture();
    // A step through the history counts as a change as well. Even undoing back to the very level
    // that was checked makes the next save check it again.
    ++editSerial_;
    RefreshStatus();
    return true;
}

// ---- layers -----------------------------------------------------------------------------

void LevelToolController::AddLayerStep() {
    // At MAX_LAYERS a further request is ignored. The digit keys 0 to 9 reach exactly these ten
    // layers.
    if (totalLayer >= MAX_LAYERS) return;
    const int index = totalLayer;
    currentLayerIndex = index;
    ++totalLayer;
    if (boardView) boardView->AddLayer();
    if (UiController) UiController->AddLayer(index);
}

void LevelToolController::OnAddLayerButtonClick() { AddLayerStep(); }

// An index outside the existing layers is ignored and the selection stays. Selecting a layer is no
// edit and leaves undo alone.
void LevelToolController::OnLayerSelect(int layerIndex) {
    if (layerIndex < 0 || layerIndex >= totalLayer) return;
    currentLayerIndex = layerIndex;
    if (boardView) boardView->ShowLayer(layerIndex);
    RefreshStatus();
}

// ---- tools ------------------------------------------------------------------------------

void LevelToolController::SetCurrentTileType(TileType newType) {
    currentTileType = newType;
    RefreshKindMarks();
    RefreshStatus();
}

void LevelToolController::OnToolToggleValueChange() {
    // Should several toggles be on at once, the first in this order wins: wrap, then pointer, then
    // double wrap.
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
    Log::Info(std::string("current mode is ") + ToolModeName(currentToolMode));
}

void LevelToolController::OnBoardClicked(const engine::PointerEvent& eventData) {
    if (!mainCamera || !boardView) return;
    const engine::Vec3 world = mainCamera->ScreenToWorldPoint(eventData.position);
    // The cell is worked out for the current layer, so the same screen point can be another cell
    // on another layer.
    const auto [x, y] = boardView->GetCellPositionOnLayer(currentLayerIndex, world);
    switch (currentToolMode) {
        case ToolMode::None:
            // Button 1 is the right one; any other button places a tile. The buttons are told
            // apart only without a tool: with a tool on, a right click toggles the mark just as a
            // left click does.
            if (eventData.button == 1) {
                Log::Info("Right Mouse Button Clicked on: " + GetNode()->Name());
                DeleteTileAt(x, y);
            } else {
                Log::Info("Left Mouse Button Clicked on: " + GetNode()->Name());
                PlaceTileAt(x, y);
            }
            break;
        case ToolMode::SetWrap: ToggleWrapAt(x, y, false); break;
        case ToolMode::SetDoubleWrap: ToggleWrapAt(x, y, true); break;
        case ToolMode::SetTutPointer: ToggleTutPointerAt(x, y); break;
    }
}

void LevelToolController::PlaceTileAt(int x, int y) {
    if (currentLayerIndex < 0) return;
    // Only on the grid: a tile hanging over its edge could never be laid out in play.
    const auto size = Gameplay::Data::TileSizeOf(currentTileType);
    // A tile may touch the far edge but not pass it: one that is two cells wide fits up to x =
    // BOARD_WIDTH - 2.
    if (x < 0 || y < 0 || x + size.width > Gameplay::Data::BoardData::BOARD_WIDTH ||
        y + size.height > Gameplay::Data::BoardData::BOARD_HEIGHT)
        return;
    // A missing, blank or unreadable value field counts as 0 and does not stop the placing.
    const int value = TileValue ? ParseInteger(TileValue->GetText()).value_or(0) : 0;
    Edit([&] {
        TilePtr tile = boardData.AddTile(currentLayerIndex, x, y, currentTileType, value);
        // The view gets a tile only if the board took it, which keeps the two in step.
        if (tile && boardView) boardView->AddTile(*tile);
    });
    showCurrentTile();
}

void LevelToolController::DeleteTileAt(int x, int y) {
    if (currentLayerIndex < 0) return;
    Edit([&] {
        TilePtr removed = boardData.RemoveTile(currentLayerIndex, x, y);
        // Leaves only the lambda; Edit still runs Commit, which finds no difference and records
        // nothing.
        if (!removed) return;
        if (boardView) boardView->RemoveTile(removed->ID);
        auto& list = listTileIdsHasTutPointer;
        // The ID goes from the tutorial list within the same edit, so the list does not keep
        // pointing at a removed tile and one undo brings back both.
        list.erase(std::remove(list.begin(), list.end(), removed->ID), list.end());
    });
    showCurrentTile();
}

void LevelToolController::ToggleWrapAt(int x, int y, bool doubleWrap) {
    TilePtr tile = boardData.GetTileAt(currentLayerIndex, x, y);
    if (!tile) return;
    Edit([&] {
        auto* view = boardView ? boardView->GetTile(tile->ID) : nullptr;
        // Any wrap is taken off, whichever tool is active. Turning a single wrap into a double one
        // therefore takes two clicks with the double-wrap tool: the first clears it, the second
        // sets it.
        if (tile->wrappedType != WrappedType::None) {
            tile->wrappedType = WrappedType::None;
            if (view) view->HideWrapped();
        } else {
            tile->wrappedType = doubleWrap ? WrappedType::DoubleWrapped : WrappedType::Wrapped;
            if (view) view->ShowWrapped(doubleWrap);
        }
    });
}

void LevelToolController::ToggleTutPointerAt(int x, int y) {
    TilePtr tile = boardData.GetTileAt(currentLayerIndex, x, y);
    if (!tile) return;
    Edit([&] {
        auto& list = listTileIdsHasTutPointer;
        auto* view = boardView ? boardView->GetTile(tile->ID) : nullptr;
        // The list itself is the only record of the mark, so being in it decides whether the click
        // adds or removes the pointer.
        auto it = std::find(list.begin(), list.end(), tile->ID);
        if (it != list.end()) {
            list.erase(it);
            if (view) view->HideTutPointer();
        } else {
            list.push_back(tile->ID);
            if (view) view->ShowTutPointer();
        }
    });
}

// ---- copy and paste ---------------------------------------------------------------------

void LevelToolController::OnCopyLayerButtonClick() {
    // One button serves both halves: with nothing held it copies the current layer, otherwise it
    // pastes. Copying an empty layer does nothing, so the button stays on copy.
    if (!copiedTiles) {
        const auto tiles = boardData.getTilesByLayer(currentLayerIndex);
        if (tiles.empty()) return;
        std::vector<TileData> copy;
        copy.reserve(tiles.size());
        // Tiles are copied by value, so later edits of the source layer do not reach the held
        // copy.
        for (const auto& t : tiles) copy.push_back(*t);
        copiedTiles = std::move(copy);
        if (CopyLayerStatusText) CopyLayerStatusText->SetText("layer" + std::to_string(currentLayerIndex) + " copied");
        if (CopyLayerButtonText) CopyLayerButtonText->SetText("Paste Layer");
        return;
    }
    // Pasting needs an empty layer. On refusal the copy is kept, and the designer can choose
    // another layer and press again.
    if (!boardData.getTilesByLayer(currentLayerIndex).empty()) {
        if (messageBox) messageBox->Show(ERROR_TITLE, "Current Layer is not empty");
        return;
    }
    Edit([&] {
        for (const TileData& t : *copiedTiles) {
            // Luggage tiles are left out of a paste, and item tiles arrive as normal ones, since
            // item amounts are ruled by the fields. Wraps and tutorial pointers are not carried
            // over either: only position, kind and value are passed on.
            if (t.type == TileType::luggage) continue;
            const TileType type = Gameplay::Data::IsItemTileType(t.type) ? TileType::normal : t.type;
            TilePtr tile = boardData.AddTile(currentLayerIndex, t.x, t.y, type, t.value);
            if (tile && boardView) boardView->AddTile(*tile);
        }
    });
    // A copy is good for one paste. It is not part of EditorState, so undoing the paste removes
    // the tiles but does not bring the copy back.
    copiedTiles.reset();
    if (CopyLayerStatusText) CopyLayerStatusText->SetText("");
    if (CopyLayerButtonText) CopyLayerButtonText->SetText("Copy Layer");
    showCurrentTile();
}

// ---- fields -----------------------------------------------------------------------------

int LevelToolController::FieldInt(const engine::ui::InputField* field) const {
    return field ? ParseInteger(field->GetText()).value_or(0) : 0;
}

void LevelToolController::showCurrentTile() {
    // The item count comes from the amount fields while normal and gold are counted on the board,
    // so the fields have to be up to date before this is called.
    const int items = FieldInt(TimeTileAmount) + FieldInt(BombTileAmount) + FieldInt(HintTileAmount) +
                      FieldInt(ComboTileAmount);
    int normal = 0, gold = 0;
    for (const auto& [type, count] : boardData.getTotalTileByType()) {
        if (type == TileType::normal) normal = count;
        if (type == TileType::gold) gold = count;
    }
    std::string text = "NormalTile: " + std::to_string(normal) + "\nItemTile: " + std::to_string(items) + "\n";
    if (gold > 0) text += "GoldTile: " + std::to_string(gold);
    if (currentTileCountText) currentTileCountText->SetText(text);
}

void LevelToolController::OnTimeConditionEndEdit(const std::string& value) {
    Edit([&] {
        const auto seconds = ParseInteger(value);
        // Time tiles make sense only with a time limit. "90" unlocks their field; "0" or "-5"
        // writes the limit as 0, locks the field and sets its amount to 0.
        if (seconds && *seconds > 0) {
            if (TimeTileAmount) TimeTileAmount->interactable = true;
        } else if (seconds) {
            if (TimeConditionInSeconds) TimeConditionInSeconds->SetText("0");
            if (TimeTileAmount) {
                TimeTileAmount->interactable = false;
                TimeTileAmount->SetText("0");
            }
        } else {
            if (TimeConditionInSeconds) TimeConditionInSeconds->SetText("0");
            if (TimeTileAmount) TimeTileAmount->interactable = false;
        }
    });
    showCurrentTile();
}

void LevelToolController::OnItemTilesEndEdit() {
    Edit([&] {
        // Blank fields are filled in before the amounts are read, so the designer sees the 0 that
        // is used.
        for (auto* f : {TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            if (f && IsBlank(f->GetText())) f->SetText("0");
        // Old items are cleared before the new amounts are set, so each amount is a total and not
        // added to the last one. Wraps go with them, but the whole change is one edit and undo
        // restores them.
        boardData.clearItemTileAndWrapped();
        boardData.SetItemTile(TileType::time, FieldInt(TimeTileAmount));
        boardData.SetItemTile(TileType::bomb, FieldInt(BombTileAmount));
        boardData.SetItemTile(TileType::hint, FieldInt(HintTileAmount));
        boardData.SetItemTile(TileType::star, FieldInt(ComboTileAmount));
        if (boardView) {
            boardView->RefreshTiles(boardData.tilesList());
            // The wraps are gone from the level: the view shows it at once.
            for (auto& [id, view] : boardView->tiles) view->HideWrapped();
        }
    });
    showCurrentTile();
}

void LevelToolController::OnHardLevelToggle(bool) {
    // The toggle has already flipped by now, so Commit finds the difference by itself. Inside a
    // running edit the outer Commit covers it.
    if (editDepth_ == 0) Commit();
}

// ---- whole levels -----------------------------------------------------------------------

void LevelToolController::OnNewLevelClick() {
    // Clearing the board and resetting the fields form one edit, so a new level started by mistake
    // is undone in one step.
    Edit([&] {
        boardData.Clear();
        if (boardView) boardView->Clear();
        for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            if (f) f->SetText("0");
    });
    if (UiController) UiController->SelectLayer(0);
    showCurrentTile();
}

void LevelToolController::DisplayData(const LevelData* data) {
    // Start relies on this when there was no play test: null leaves the board as it is.
    if (!data) return;
    Edit([&] {
        if (TimeConditionInSeconds) TimeConditionInSeconds->SetText(std::to_string(data->timeCondition));
        boardData.Clear();
        if (boardView) boardView->Clear();
        if (data->rawDataTileList) boardData.ParseRawData(*data->rawDataTileList);
        int bomb = 0, time = 0, hint = 0, star = 0;
        for (const auto& t : boardData.tilesList()) {
            // Each comparison adds 1 or 0. The amount fields are filled by counting the loaded
            // tiles, so they agree with the board; star tiles belong to the combo field.
            bomb += t->type == TileType::bomb;
            time += t->type == TileType::time;
            hint += t->type == TileType::hint;
            star += t->type == TileType::star;
        }
        if (BombTileAmount) BombTileAmount->SetText(std::to_string(bomb));
        if (TimeTileAmount) TimeTileAmount->SetText(std::to_string(time));
        if (HintTileAmount) HintTileAmount->SetText(std::to_string(hint));
        if (ComboTileAmount) ComboTileAmount->SetText(std::to_string(star));
        // A level that already holds time tiles keeps the field usable even with a limit of 0, so
        // that they can still be changed.
        if (TimeTileAmount) TimeTileAmount->interactable = data->timeCondition > 0 || time > 0;
        if (IsHardLevelToggle) IsHardLevelToggle->SetIsOn(data->isHardLevel, false);
        if (boardView) boardView->AddTiles(boardData.tilesList());
    });
    showCurrentTile();
}

// Builds the level from board and fields and changes neither. The first broken rule is shown and
// ends it with nullopt. The name is left for the callers to set.
std::optional<LevelData> LevelToolController::generateLevelData() {
    LevelData level;
    const int timeLimit = FieldInt(TimeConditionInSeconds);
    const int items = FieldInt(TimeTileAmount) + FieldInt(BombTileAmount) + FieldInt(HintTileAmount) +
                      FieldInt(ComboTileAmount);
    int normal = 0, gold = 0;
    for (const auto& [type, count] : boardData.getTotalTileByType()) {
        if (type == TileType::normal) normal = count;
        if (type == TileType::gold) gold = count;
    }
    level.tutorialTileIds = listTileIdsHasTutPointer;
    // Items are measured against the normal tiles: 9 items with 8 normal tiles are refused, while
    // 8 with 8 pass.
    if (normal < items) {
        ShowError("Total Item tiles must be less than total normal tiles");
        return std::nullopt;
    }
    // Normal tiles, and gold ones below, are counted over the whole board and not per layer, so 3
    // on one layer and 5 on another pass as 8.
    if (normal % 2 != 0) {
        ShowError("Total NORMAL tiles amount must be even");
        return std::nullopt;
    }
    if (gold % 2 != 0) {
        ShowError("Total GOLD tiles amount must be even");
        return std::nullopt;
    }
    level.isHardLevel = IsHardLevelToggle && IsHardLevelToggle->IsOn();
    level.rawDataTileList = boardData.ToRawData();
    level.timeCondition = timeLimit;
    // Runs last, once the tiles and the time limit are in the level.
    level.CalculateGameConditions();
    return level;
}

void LevelToolController::ShowError(const std::string& message) {
    if (messageBox) messageBox->Show(ERROR_TITLE, message);
    Log::Info("level check: " + message);
}

void LevelToolController::OnSaveClick() {
    auto level = generateLevelData();
    if (!level) return;
    level->name = levelName;
    // A level whose deals are too often lost is saved only when the designer says so; the
    // check runs first when it has not seen this level yet.
    if (!CheckIsCurrent()) {
        pendingSave_ = *level;
        StartCheckFor(*level);
        return;
    }
    // lastCheck_ can be read without a test here, because CheckIsCurrent is true only when it
    // holds a report.
    if (!lastCheck_->Acceptable()) {
        auto copy = *level;
        if (messageBox) {
            // The answer comes after this method has returned, so the callback owns its own copy
            // of the level.
            messageBox->ShowQuestion("Check", lastCheck_->Summary() + "\nFewer than 98 % of deals are winnable.",
                                     "Save anyway", [this, copy] { SaveLevel(copy); });
        }
        return;
    }
    SaveLevel(std::move(*level));
}

void LevelToolController::SaveLevel(LevelData level) {
    LevelFileUtils::SaveLevelFile(level, [ref = GetNode()->Ref(), this](const std::string& path, const std::string& error) {
        // The dialogue can answer after the scene has changed. The node reference is tested before
        // any member is touched, since this would no longer be valid by then.
        if (!ref) return;
        if (!path.empty()) {
            Log::Info("Save Ok =>> " + path);
            levelName = std::filesystem::path(path).filename().string();
            if (statusText) statusText->SetText("Saved " + levelName);
        } else if (!error.empty() && messageBox) {
            // When path and error are both empty, nothing is shown and the level name stays.
            messageBox->Show(ERROR_TITLE, error);
        }
    });
}

void LevelToolController::OnLoadLevelClick() {
    LevelFileUtils::LoadLevelFile([ref = GetNode()->Ref(), this](LevelFileUtils::LoadResult result) {
        if (!ref) return;
        if (result.level) {
            // Set before DisplayData, so the status line written by its commit already shows the
            // new name. The later RefreshStatus covers a file equal to the board, where no commit
            // happens.
            levelName = result.level->name;
            DisplayData(&*result.level);
            RefreshStatus();
        } else if (!result.error.empty() && messageBox) {
            // A damaged file leaves the board as it was.
            messageBox->Show(ERROR_TITLE, result.error);
        }
    });
}

void LevelToolController::OnPlayTestClick() {
    auto level = generateLevelData();
    if (!level) return;
    level->name = levelName;
    // Kept in the static member so that Start can show this level again when the editor scene is
    // next opened.
    levelData = *level;
    // The play scene reads these static members, so they are set before the scene change is asked
    // for.
    Gameplay::GamePlay::levelData = *level;
    Gameplay::GamePlay::toolTest = true;
    Gameplay::GamePlay::preStartItems.reset();
    Screens::SceneFlow::Instance().Go(Screens::SceneId::Gameplay, Screens::SceneChange::AtOnce);
}

// ---- the check panel --------------------------------------------------------------------

void LevelToolController::OnCheckClick() {
    auto level = generateLevelData();
    if (!level) return;
    StartCheckFor(*level);
}

void LevelToolController::StartCheckFor(const LevelData& level) {
    check_.Start(level);
    // Started at edit 7, a check stores 8, and CheckFinished subtracts the 1 again. The offset
    // lets a check of the untouched level at edit 0 still count as running.
    checkSerial_ = editSerial_ + 1;  // 0 means no check is running
    if (checkText) checkText->SetText("Checking...");
}

void LevelToolController::CheckFinished() {
    const std::uint64_t serial = checkSerial_ - 1;
    checkSerial_ = 0;
    CheckReport report;
    // Without a report, for instance when there is none to take, the last result and its serial
    // stay as they were.
    if (!check_.TakeReport(report)) return;
    lastCheck_ = report;
    lastCheckSerial_ = serial;
    // If an edit was made while the check started at 7 ran, editSerial_ is 8 by now: the result is
    // still shown, but marked as outdated.
    if (checkText) checkText->SetText(report.Summary() + (serial == editSerial_ ? "" : "\n(the level has changed since)"));
    if (pendingSave_) {
        LevelData level = std::move(*pendingSave_);
        // The waiting save is used up here whatever the result, so a later check does not save an
        // old level.
        pendingSave_.reset();
        // A level edited during the check is not saved; the designer has to save again, which
        // checks the new state.
        if (serial == editSerial_) {
            if (report.Acceptable()) {
                SaveLevel(std::move(level));
            } else if (messageBox) {
                messageBox->ShowQuestion("Check", report.Summary() + "\nFewer than 98 % of deals are winnable.",
                                         "Save anyway", [this, level] { SaveLevel(level); });
            }
        }
    }
}

void LevelToolController::FinishCheck() {
    while (check_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Collects the result directly instead of waiting for the next Update, so LastCheck can be
    // read as soon as this returns.
    if (checkSerial_ != 0) CheckFinished();
}

// ---- keys, cursor and status ------------------------------------------------------------

bool LevelToolController::AnyFieldFocused() const {
    // The game's own file dialogue takes typed paths.
    auto* desktop = dynamic_cast<engine::services::DesktopFileDialog*>(&engine::services::FileDialog::Instance());
    if (desktop && desktop->InGameDialog()) return true;
    for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount, TileValue})
        if (f && f->Focused()) return true;
    return false;
}

void LevelToolController::HandleKey(const engine::KeyPress& key) {
    // Letters and digits typed into a field or a file path must not also change the layer, the
    // kind or the tool.
    if (AnyFieldFocused()) return;
    // An open message takes all keys: Return closes it and the rest are dropped, so nothing is
    // edited behind it.
    if (messageBox && messageBox->IsShown()) {
        if (key.key == engine::Key::Return) messageBox->Hide();
        return;
    }
    const bool ctrl = (key.modifiers & engine::KeyModCtrl) != 0;
    const bool shift = (key.modifiers & engine::KeyModShift) != 0;
    if (ctrl) {
        switch (key.character) {
            case 'z': shift ? Redo() : Undo(); break;
            case 'y': Redo(); break;
            case 's': OnSaveClick(); break;
            case 'o': OnLoadLevelClick(); break;
            case 'k': OnCheckClick(); break;
            case 'p': OnPlayTestClick(); break;
            default: break;
        }
        // Returns for unbound letters too. Otherwise Ctrl+S or Ctrl+O would go on to pick the
        // kinds bound to 's' and 'o'.
        return;
    }
    if (key.key == engine::Key::Up && currentLayerIndex + 1 < totalLayer) UiController->SelectLayer(currentLayerIndex + 1);
    if (key.key == engine::Key::Down && currentLayerIndex > 0) UiController->SelectLayer(currentLayerIndex - 1);
    // A digit for a layer that does not exist is swallowed without effect.
    if (key.character >= '0' && key.character <= '9') {
        const int layer = key.character - '0';
        if (layer < totalLayer && UiController) UiController->SelectLayer(layer);
        return;
    }
    // The kinds are looked up before the tools, so a new letter in KIND_KEYS must not be w, e, p
    // or c, or that shortcut would stop working.
    if (const auto at = KIND_KEYS.find(key.character); key.character != 0 && at != std::string_view::npos) {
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
        default: break;
    }
}

void LevelToolController::RefreshKindMarks() {
    for (std::size_t i = 0; i < kindMarks.size(); ++i)
        if (kindMarks[i]) kindMarks[i]->SetActive(static_cast<int>(i) == static_cast<int>(currentTileType) - 1);
}

void LevelToolController::RefreshCursor() {
    if (!cursor || !boardView || !mainCamera || !engine::Engine::HasInstance()) return;
    engine::Engine& game = engine::Engine::Instance();
    const engine::Vec2 screen = game.GetInput().PointerPosition();
    // Hidden without a layer, behind an open message and over screen controls, where a click would
    // not be meant for the board.
    bool show = currentLayerIndex >= 0 && !(messageBox && messageBox->IsShown()) && !game.HitTestScreenSpace(screen);
    int x = 0, y = 0;
    if (show) {
        const auto cell = boardView->GetCellPositionOnLayer(currentLayerIndex, mainCamera->ScreenToWorldPoint(screen));
        x = cell.first;
        y = cell.second;
        const auto size = Gameplay::Data::TileSizeOf(currentTileType);
        const bool placing = currentToolMode == ToolMode::None;
        // The tools act on the tile at a single cell, so their cursor is one cell; only placing
        // takes the size of the chosen kind.
        const int w = placing ? size.width : 1, h = placing ? size.height : 1;
        // The same bounds as in PlaceTileAt, so the cursor shows only where a click could place a
        // tile. A change to one has to be made in both.
        show = x >= 0 && y >= 0 && x + w <= Gameplay::Data::BoardData::BOARD_WIDTH &&
               y + h <= Gameplay::Data::BoardData::BOARD_HEIGHT;
        if (show) {
            Node* layer = boardView->layers[static_cast<std::size_t>(currentLayerIndex)];
            // The position set below is local to the layer, so the cursor has to hang under the
            // current one.
            if (cursor->Parent() != layer) cursor->SetParent(layer);
            engine::Vec3 p = boardView->TilePositionInLayer(x, y, w, h);
            p.z = 0.5f;
            cursor->SetLocalPosition(p);
            // Green where a tile would go, red where one is in the way.
            bool free = true;
            if (placing) {
                // A throwaway tile used only to ask about overlap; it is not added to the board.
                // In the tool modes this is skipped and the cursor stays green.
                TileData probe(currentLayerIndex, x, y, currentTileType, 0);
                free = !boardData.checkTileOverlapOccupiedCells(probe);
            }
            if (auto* r = cursor->Get<engine::SpriteRenderer>()) {
                r->SetSize({boardView->cellWidth * float(w), boardView->cellHeight * float(h)});
                r->SetColor(free ? Color{0.3f, 1, 0.45f, 0.45f} : Color{1, 0.3f, 0.25f, 0.45f});
            }
        }
    }
    // Reached whether or not the cursor was placed, so it disappears as soon as the pointer leaves
    // the grid.
    cursor->SetActive(show);
}

void LevelToolController::RefreshStatus() {
    if (!statusText) return;
    // Rebuilt in full each time, so it also replaces the "Saved" note that SaveLevel puts in the
    // same text.
    std::string text = "Layer " + std::to_string(currentLayerIndex) + "   Kind: " +
                       std::string(Gameplay::Data::TileTypeName(currentTileType)) + "   Tool: " +
                       ToolModeName(currentToolMode) + "   Undo: " + std::to_string(undo_.size()) +
                       "   Redo: " + std::to_string(redo_.size());
    if (!levelName.empty()) text += "   File: " + levelName;
    statusText->SetText(text);
}

}  // namespace Mahjong::LevelEditor
