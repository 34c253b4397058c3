#include "editor/LevelToolController.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "board/LevelValidation.h"
#include "editor/BoardView.h"
#include "editor/LevelFileUtils.h"
#include "editor/SimpleDialogue.h"
#include "editor/UIController.h"
#include "engine/Engine.h"
#include "engine/services/Platform.h"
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
    return "None";
}

std::optional<int> ParseInteger(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    if (text[b] == '+') ++b;
    int value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

namespace {
constexpr std::string_view KIND_KEYS = "nsbdkghaotir";  // by kind - 1
// The most item tiles a field may ask for: every cell of every layer a tile.
constexpr int MAX_ITEM_AMOUNT = LevelToolController::MAX_LAYERS * Gameplay::Data::BoardData::BOARD_WIDTH *
                                Gameplay::Data::BoardData::BOARD_HEIGHT / 4;
// How many problems a message lists before it says how many more there are.
constexpr std::size_t LISTED_PROBLEMS = 3;

std::string ListProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < LISTED_PROBLEMS; ++i) text += (i ? "\n" : "") + problems[i];
    if (problems.size() > LISTED_PROBLEMS)
        text += "\n(and " + std::to_string(problems.size() - LISTED_PROBLEMS) + " more)";
    return text;
}

// Adds every record the board can hold, in order, and passes over the others: what was
// left out, one line a record.
std::vector<std::string> PlaceRecords(Gameplay::Data::BoardData& board,
                                      const std::vector<Gameplay::Data::RawTileRecord>& records) {
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        const std::string where = "record " + std::to_string(i) + " " + Gameplay::Data::TileRecordText(record);
        if (record.size() < Gameplay::Data::RAW_RECORD_MIN_SIZE) {
            dropped.push_back(where + " has fewer than 5 elements");
            continue;
        }
        if (const auto problem = Gameplay::Data::CheckTileRecord(record)) {
            dropped.push_back(where + " " + *problem);
            continue;
        }
        if (!board.AddTile(record)) dropped.push_back(where + " overlaps a tile before it");
    }
    return dropped;
}

// "2 of 5 tile records"
std::string Records(std::size_t n, std::size_t of) {
    return std::to_string(n) + " of " + std::to_string(of) + " tile records";
}

bool TooBigToCheck(const LevelData& level) {
    return level.rawDataTileList && level.rawDataTileList->size() > Gameplay::Solver::MAX_TILES;
}
std::string TooBigText(std::size_t tiles) {
    return "Too big for the solver: " + std::to_string(tiles) + " tiles, it checks at most " +
           std::to_string(Gameplay::Solver::MAX_TILES) + ". Not checked.";
}
}  // namespace

LevelToolController* FindLevelToolController() {
    if (!engine::Engine::HasInstance()) return nullptr;
    Node* n = engine::Engine::Instance().GetWorld().FindByName("LevelToolController");
    return n ? n->Get<LevelToolController>() : nullptr;
}

const char* LevelToolController::HelpText() {
    return "Left click: place   Right click: delete   N S B D K G H A O T I R: tile kinds   W E P: wrap, double "
           "wrap, pointer   0-9 / Up Down: layer   C: copy or paste   Ctrl+Z / Ctrl+Shift+Z: undo / redo   "
           "Ctrl+S save   Ctrl+O load   Ctrl+K check   Ctrl+P play test   Ctrl+arrows: shift the board   "
           "Ctrl+M: mirror   F: free tiles   Tab: next field";
}

// ---- lifecycle --------------------------------------------------------------------------

void LevelToolController::Start() {
    for (int i = 0; i < MAX_LAYERS; ++i) AddLayerStep();
    // The start itself is no edit: undo never goes back past it.
    ++editDepth_;
    DisplayData(levelData ? &*levelData : nullptr);
    --editDepth_;
    committed_ = Capture();
    if (levelData) {
        levelName = levelData->name;
        levelPath_ = levelDataPath;
        unsaved_ = levelDataUnsaved;
    }
    if (UiController) UiController->SelectLayer(0);
    RefreshKindMarks();
    RefreshStatus();
    if (engine::Engine::HasInstance()) {
        engine::Engine::Instance().SetQuitHandler([ref = GetNode()->Ref(), this] { return !ref || OnQuitRequested(); },
                                                  this);
    }
    // A file opened from the command line may hold records no board can: say which were
    // left out, and forget the file so that saving over it asks first.
    if (levelData && levelData->rawDataTileList) {
        Gameplay::Data::BoardData probe;
        const auto dropped = PlaceRecords(probe, *levelData->rawDataTileList);
        if (!dropped.empty()) {
            levelPath_.clear();
            unsaved_ = true;
            if (messageBox) {
                messageBox->Show("Damaged file", levelName + ": " +
                                                     Records(dropped.size(), levelData->rawDataTileList->size()) +
                                                     " were left out:\n" + ListProblems(dropped));
            }
        }
    }
}

void LevelToolController::OnDestroy() {
    check_.Cancel();
    BackManager::Instance().UnRegister(this);
    if (engine::Engine::HasInstance()) engine::Engine::Instance().ClearQuitHandler(this);
}

void LevelToolController::OnBackBtn() {
    if (messageBox && messageBox->IsShown()) messageBox->Hide();
}

void LevelToolController::Update(float) {
    if (engine::Engine::HasInstance()) {
        for (const engine::KeyPress& key : engine::Engine::Instance().GetInput().KeyPresses()) {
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
    if (checkSerial_ != 0 && !check_.Running()) CheckFinished();
    if (check_.Running() && checkText) {
        checkText->SetText("Checking... " + std::to_string(check_.Finished()) + " of " +
                           std::to_string(check_.Total()) + " deals");
    }
    RefreshCursor();
    // A selected text shows as a highlighted field.
    for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount, TileValue}) {
        if (!f) continue;
        if (auto* image = f->GetNode()->Get<engine::ui::Image>())
            image->color = f->AllSelected() ? Color{0.6f, 0.8f, 1, 1} : Color::White();
    }
}

// ---- edits and undo ---------------------------------------------------------------------

template <typename F>
void LevelToolController::Edit(F&& change) {
    if (editDepth_ > 0) {
        change();
        return;
    }
    ++editDepth_;
    change();
    --editDepth_;
    Commit();
}

void LevelToolController::Commit() {
    // The step goes back to the state after the last edit, so what was typed into a field
    // before its edit ended is undone with it.
    EditorState now = Capture();
    if (now == committed_) return;
    undo_.push_back(std::move(committed_));
    if (undo_.size() > UNDO_STEPS) undo_.pop_front();
    redo_.clear();
    committed_ = std::move(now);
    ++editSerial_;
    unsaved_ = true;
    RefreshStatus();
    RefreshFreeMarks();
}

EditorState LevelToolController::Capture() const {
    EditorState s;
    s.tiles.reserve(boardData.TileCount());
    for (const auto& t : boardData.tilesList()) {
        s.tiles.push_back({t->layerIndex, t->x, t->y, static_cast<int>(t->type), t->value,
                           static_cast<int>(t->wrappedType)});
    }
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

void LevelToolController::Restore(const EditorState& s) {
    boardData.Clear();
    if (boardView) boardView->Clear();
    for (const auto& t : s.tiles) {
        TilePtr tile = boardData.AddTile(t.layer, t.x, t.y, static_cast<TileType>(t.type), t.value);
        if (!tile) continue;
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
    if (boardView) {
        for (int id : listTileIdsHasTutPointer)
            if (auto* v = boardView->GetTile(id)) v->ShowTutPointer();
    }
    showCurrentTile();
}

bool LevelToolController::Undo() { return StepHistory(undo_, redo_); }

bool LevelToolController::Redo() { return StepHistory(redo_, undo_); }

// Undo and redo alike: the level as it is goes onto the other list, and the level taken
// from this one is shown.
bool LevelToolController::StepHistory(std::deque<EditorState>& from, std::deque<EditorState>& to) {
    if (from.empty()) return false;
    to.push_back(Capture());
    Restore(from.back());
    from.pop_back();
    committed_ = Capture();
    ++editSerial_;
    unsaved_ = true;
    RefreshStatus();
    RefreshFreeMarks();
    return true;
}

// ---- layers -----------------------------------------------------------------------------

void LevelToolController::AddLayerStep() {
    if (totalLayer >= MAX_LAYERS) return;
    const int index = totalLayer;
    currentLayerIndex = index;
    ++totalLayer;
    if (boardView) boardView->AddLayer();
    if (UiController) UiController->AddLayer(index);
}

void LevelToolController::OnAddLayerButtonClick() { AddLayerStep(); }

void LevelToolController::OnLayerSelect(int layerIndex) {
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
    const auto [x, y] = boardView->GetCellPositionOnLayer(currentLayerIndex, world);
    switch (currentToolMode) {
        case ToolMode::None:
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
    if (x < 0 || y < 0 || x + size.width > Gameplay::Data::BoardData::BOARD_WIDTH ||
        y + size.height > Gameplay::Data::BoardData::BOARD_HEIGHT)
        return;
    const int value = NormalizeField(TileValue, 0, Gameplay::Data::BoardData::MAX_FACE_VALUE, 0);
    Edit([&] {
        TilePtr tile = boardData.AddTile(currentLayerIndex, x, y, currentTileType, value);
        if (tile && boardView) boardView->AddTile(*tile);
    });
    showCurrentTile();
}

void LevelToolController::DeleteTileAt(int x, int y) {
    if (currentLayerIndex < 0) return;
    Edit([&] {
        TilePtr removed = boardData.RemoveTile(currentLayerIndex, x, y);
        if (!removed) return;
        if (boardView) boardView->RemoveTile(removed->ID);
        auto& list = listTileIdsHasTutPointer;
        list.erase(std::remove(list.begin(), list.end(), removed->ID), list.end());
    });
    showCurrentTile();
}

void LevelToolController::ToggleWrapAt(int x, int y, bool doubleWrap) {
    TilePtr tile = boardData.GetTileAt(currentLayerIndex, x, y);
    if (!tile) return;
    Edit([&] {
        auto* view = boardView ? boardView->GetTile(tile->ID) : nullptr;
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

// ---- the whole board --------------------------------------------------------------------

template <typename F>
bool LevelToolController::MoveTiles(F&& place, const char* what) {
    EditorState moved = Capture();
    if (moved.tiles.empty()) return false;
    std::vector<int> oldIds;
    oldIds.reserve(moved.tiles.size());
    for (const auto& t : boardData.tilesList()) oldIds.push_back(t->ID);
    for (auto& t : moved.tiles) {
        const auto size = Gameplay::Data::TileSizeOf(static_cast<TileType>(t.type));
        const auto [x, y] = place(t.x, t.y, size.width);
        if (x < 0 || y < 0 || x + size.width > Gameplay::Data::BoardData::BOARD_WIDTH ||
            y + size.height > Gameplay::Data::BoardData::BOARD_HEIGHT) {
            if (statusText) statusText->SetText(std::string("Cannot ") + what + ": a tile would leave the grid");
            return false;
        }
        t.x = x;
        t.y = y;
    }
    // A tile's ID is its cell: the tutorial marks follow their tiles to their new cells.
    const std::vector<int> marked = listTileIdsHasTutPointer;
    moved.tutorialTiles.clear();
    Edit([&] {
        Restore(moved);
        const auto& tiles = boardData.tilesList();
        for (int id : marked) {
            const auto at = std::find(oldIds.begin(), oldIds.end(), id);
            if (at == oldIds.end()) continue;
            const auto index = static_cast<std::size_t>(at - oldIds.begin());
            if (index >= tiles.size()) continue;
            listTileIdsHasTutPointer.push_back(tiles[index]->ID);
            if (boardView)
                if (auto* v = boardView->GetTile(tiles[index]->ID)) v->ShowTutPointer();
        }
    });
    return true;
}

bool LevelToolController::ShiftBoard(int dx, int dy) {
    return MoveTiles([dx, dy](int x, int y, int) { return std::pair{x + dx, y + dy}; }, "shift the board");
}

bool LevelToolController::MirrorBoard() {
    return MoveTiles(
        [](int x, int y, int width) { return std::pair{Gameplay::Data::BoardData::BOARD_WIDTH - x - width, y}; },
        "mirror the board");
}

void LevelToolController::ShowFreeTiles(bool show) {
    showFree_ = show;
    RefreshFreeMarks();
    if (statusText && show) statusText->SetText(std::to_string(freeIds_.size()) + " tiles free now (F hides)");
}

std::vector<int> LevelToolController::FreeTileMarks() const { return freeIds_; }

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
        if (t->layerIndex < 0 || static_cast<std::size_t>(t->layerIndex) >= boardView->layers.size()) continue;
        freeIds_.push_back(t->ID);
        Node* mark = Node::Create("FreeMark", freeMarks_);
        const engine::Vec3 origin = boardView->layers[static_cast<std::size_t>(t->layerIndex)]->WorldPosition();
        const engine::Vec3 p = boardView->TilePositionInLayer(t->x, t->y, t->width, t->height);
        mark->SetLocalPosition({origin.x + p.x, origin.y + p.y, -5});
        auto* r = mark->AddBehaviour<engine::SpriteRenderer>();
        r->SetSize({boardView->cellWidth * float(t->width) * 0.9f, boardView->cellHeight * float(t->height) * 0.9f});
        r->SetColor(Color{0.3f, 1, 0.45f, 0.4f});
    }
}

void LevelToolController::FocusNextField(bool backwards) {
    const std::vector<engine::ui::InputField*> order = {TimeConditionInSeconds, TimeTileAmount, BombTileAmount,
                                                        HintTileAmount,         ComboTileAmount, TileValue};
    int at = -1;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] && order[i]->Focused()) at = static_cast<int>(i);
    // Its edit ends first: a time limit set there lets the time tile field take part.
    if (at >= 0) order[static_cast<std::size_t>(at)]->EndEdit();
    const int n = static_cast<int>(order.size());
    for (int step = 1; step <= n; ++step) {
        const int i = ((at < 0 ? (backwards ? 0 : -1) : at) + (backwards ? -step : step) % n + n) % n;
        auto* f = order[static_cast<std::size_t>(i)];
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
    if (!copiedTiles) {
        const auto tiles = boardData.getTilesByLayer(currentLayerIndex);
        if (tiles.empty()) return;
        std::vector<TileData> copy;
        copy.reserve(tiles.size());
        for (const auto& t : tiles) copy.push_back(*t);
        copiedTiles = std::move(copy);
        if (CopyLayerStatusText) CopyLayerStatusText->SetText("layer" + std::to_string(currentLayerIndex) + " copied");
        if (CopyLayerButtonText) CopyLayerButtonText->SetText("Paste Layer");
        return;
    }
    if (!boardData.getTilesByLayer(currentLayerIndex).empty()) {
        if (messageBox) messageBox->Show(ERROR_TITLE, "Current Layer is not empty");
        return;
    }
    Edit([&] {
        for (const TileData& t : *copiedTiles) {
            if (t.type == TileType::luggage) continue;
            const TileType type = Gameplay::Data::IsItemTileType(t.type) ? TileType::normal : t.type;
            TilePtr tile = boardData.AddTile(currentLayerIndex, t.x, t.y, type, t.value);
            if (tile && boardView) boardView->AddTile(*tile);
        }
    });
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
    // Tiles go in pairs: an odd count is told before Save is pressed.
    if (saveWarningText) {
        std::string warning;
        if (normal % 2 != 0) warning = "Save refused: an odd number of normal tiles (" + std::to_string(normal) + ")";
        else if (gold % 2 != 0) warning = "Save refused: an odd number of golden tiles (" + std::to_string(gold) + ")";
        saveWarningText->SetText(warning);
    }
}

void LevelToolController::OnTimeConditionEndEdit(const std::string& value) {
    Edit([&] {
        const auto seconds = ParseInteger(value);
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
            ClearTimeTiles();
        }
    });
    showCurrentTile();
}

void LevelToolController::OnItemTilesEndEdit() {
    Edit([&] {
        // Only amounts a level can have: whole numbers from 0 (blank or anything else: 0).
        for (auto* f : {TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            NormalizeField(f, 0, MAX_ITEM_AMOUNT, 0);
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

int LevelToolController::NormalizeField(engine::ui::InputField* field, int min, int max, int fallback) {
    if (!field) return fallback;
    const int value = std::clamp(ParseInteger(field->GetText()).value_or(fallback), min, max);
    if (field->GetText() != std::to_string(value)) field->SetText(std::to_string(value));
    return value;
}

void LevelToolController::OnTileValueEndEdit() {
    NormalizeField(TileValue, 0, Gameplay::Data::BoardData::MAX_FACE_VALUE, 0);
}

void LevelToolController::ClearTimeTiles() {
    for (const auto& t : boardData.tilesList()) {
        if (t->type != TileType::time) continue;
        t->type = TileType::normal;
        if (boardView) boardView->RefreshTiles({t});
    }
}

void LevelToolController::OnHardLevelToggle(bool) {
    if (editDepth_ == 0) Commit();
}

// ---- whole levels -----------------------------------------------------------------------

void LevelToolController::ConfirmDiscard(const std::string& what, std::function<void()> then) {
    if (!unsaved_ || !messageBox) {
        if (then) then();
        return;
    }
    const std::string name = levelName.empty() ? std::string("this level") : levelName;
    messageBox->ShowQuestion("Unsaved changes",
                             "The changes to " + name + " are not saved.\n" + what + " throws them away.",
                             "Discard", std::move(then));
}

bool LevelToolController::OnQuitRequested() {
    if (!unsaved_) return true;
    ConfirmDiscard("Closing the editor", [] {
        if (engine::Engine::HasInstance()) engine::Engine::Instance().Quit();
    });
    return false;
}

void LevelToolController::ResetCheck() {
    check_.Cancel();
    checkSerial_ = 0;
    lastCheck_.reset();
    lastCheckSerial_ = ~0ull;
    pendingSave_.reset();
    if (checkText) checkText->SetText("Not checked yet");
}

void LevelToolController::OnNewLevelClick() {
    ConfirmDiscard("A new level", [ref = GetNode()->Ref(), this] {
        if (ref) NewLevel();
    });
}

void LevelToolController::NewLevel() {
    Edit([&] {
        boardData.Clear();
        if (boardView) boardView->Clear();
        for (auto* f : {TimeConditionInSeconds, TimeTileAmount, BombTileAmount, HintTileAmount, ComboTileAmount})
            if (f) f->SetText("0");
    });
    if (UiController) UiController->SelectLayer(0);
    showCurrentTile();
    // An empty level has nothing to lose, and no file yet: saving it over one asks.
    levelPath_.clear();
    unsaved_ = false;
    ResetCheck();
    RefreshStatus();
}

void LevelToolController::DisplayData(const LevelData* data) {
    if (!data) return;
    Edit([&] {
        if (TimeConditionInSeconds) TimeConditionInSeconds->SetText(std::to_string(data->timeCondition));
        boardData.Clear();
        if (boardView) boardView->Clear();
        if (data->rawDataTileList) PlaceRecords(boardData, *data->rawDataTileList);
        int bomb = 0, time = 0, hint = 0, star = 0;
        for (const auto& t : boardData.tilesList()) {
            bomb += t->type == TileType::bomb;
            time += t->type == TileType::time;
            hint += t->type == TileType::hint;
            star += t->type == TileType::star;
        }
        if (BombTileAmount) BombTileAmount->SetText(std::to_string(bomb));
        if (TimeTileAmount) TimeTileAmount->SetText(std::to_string(time));
        if (HintTileAmount) HintTileAmount->SetText(std::to_string(hint));
        if (ComboTileAmount) ComboTileAmount->SetText(std::to_string(star));
        if (TimeTileAmount) TimeTileAmount->interactable = data->timeCondition > 0 || time > 0;
        if (IsHardLevelToggle) IsHardLevelToggle->SetIsOn(data->isHardLevel, false);
        if (boardView) boardView->AddTiles(boardData.tilesList());
    });
    showCurrentTile();
    // The figures of the check spoke of the level that was on screen before.
    ResetCheck();
}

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
    if (normal < items) {
        ShowError("Total Item tiles must be less than total normal tiles");
        return std::nullopt;
    }
    if (normal % 2 != 0) {
        ShowError("Total NORMAL tiles amount must be even");
        return std::nullopt;
    }
    if (gold % 2 != 0) {
        ShowError("Total GOLD tiles amount must be even");
        return std::nullopt;
    }
    int timeTiles = FieldInt(TimeTileAmount);
    for (const auto& t : boardData.tilesList()) timeTiles += t->type == TileType::time;
    if (timeTiles > 0 && timeLimit <= 0) {
        ShowError("Time tiles need a time limit");
        return std::nullopt;
    }
    level.isHardLevel = IsHardLevelToggle && IsHardLevelToggle->IsOn();
    level.rawDataTileList = boardData.ToRawData();
    level.timeCondition = timeLimit;
    level.CalculateGameConditions();
    // The rule every level file is held to: what the game cannot read is never written.
    if (const auto problems = Gameplay::Data::ValidateLevel(level); !problems.empty()) {
        ShowError(ListProblems(problems));
        return std::nullopt;
    }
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
    // Beyond the solver's reach no check can speak for the level: it is saved unchecked.
    if (TooBigToCheck(*level)) {
        if (checkText) checkText->SetText(TooBigText(level->rawDataTileList->size()));
        SaveLevel(std::move(*level));
        return;
    }
    // A level whose deals are too often lost is saved only when the designer says so; the
    // check runs first when it has not seen this level yet.
    if (!CheckIsCurrent()) {
        pendingSave_ = *level;
        StartCheckFor(*level);
        if (checkText) checkText->SetText("Checking before saving...");
        return;
    }
    if (!lastCheck_->Acceptable()) {
        auto copy = *level;
        if (messageBox) {
            messageBox->ShowQuestion("Check", lastCheck_->Summary() + "\nFewer than 98 % of deals are winnable.",
                                     "Save anyway", [this, copy] { SaveLevel(copy); });
        }
        return;
    }
    SaveLevel(std::move(*level));
}

void LevelToolController::SaveLevel(LevelData level) {
    const std::uint64_t serial = editSerial_;
    auto ref = GetNode()->Ref();
    // Another file of that name is replaced only when the designer says so; the level's own
    // file (loaded from or saved to) is saved over without a word.
    auto confirmReplace = [ref, this](const std::filesystem::path& file, std::function<void()> replace) {
        if (!ref) return;
        std::error_code ec;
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
            if (!path.empty()) {
                Log::Info("Save Ok =>> " + path);
                levelPath_ = path;
                levelName = std::filesystem::path(path).filename().string();
                if (editSerial_ == serial) unsaved_ = false;
                RefreshStatus();
                if (statusText) statusText->SetText("Saved " + levelName);
            } else if (!error.empty() && messageBox) {
                messageBox->Show(ERROR_TITLE, error);
            }
        },
        confirmReplace);
}

void LevelToolController::OnLoadLevelClick() {
    ConfirmDiscard("Loading a level", [ref = GetNode()->Ref(), this] {
        if (!ref) return;
        LevelFileUtils::LoadLevelFile([ref, this](LevelFileUtils::LoadResult result) {
            if (!ref) return;
            if (!result.level) {
                // A file no level can be read from leaves the board as it was.
                if (!result.error.empty() && messageBox) messageBox->Show(ERROR_TITLE, result.error);
                return;
            }
            // Records no board can hold would be left out: the designer hears which before
            // the board changes, and opens the rest only when they say so.
            Gameplay::Data::BoardData probe;
            const auto dropped =
                result.level->rawDataTileList ? PlaceRecords(probe, *result.level->rawDataTileList)
                                              : std::vector<std::string>{};
            if (dropped.empty() || !messageBox) {
                ShowLoaded(*result.level, result.path, !dropped.empty());
                return;
            }
            auto level = std::move(*result.level);
            const std::size_t total = level.rawDataTileList->size();
            messageBox->ShowQuestion("Damaged file",
                                     level.name + ": " + Records(dropped.size(), total) + " cannot be placed:\n" +
                                         ListProblems(dropped) + "\nOpen it without them?",
                                     "Open anyway", [ref, this, level, path = result.path] {
                                         if (ref) ShowLoaded(level, path, true);
                                     });
        });
    });
}

void LevelToolController::ShowLoaded(const LevelData& level, const std::filesystem::path& path, bool damaged) {
    levelName = level.name;
    DisplayData(&level);
    // What is on screen is not what the file holds when records were left out: saving it
    // over the file is a choice the designer makes again.
    levelPath_ = damaged ? std::filesystem::path() : path;
    unsaved_ = damaged;
    RefreshStatus();
}

void LevelToolController::OnPlayTestClick() {
    auto level = generateLevelData();
    if (!level) return;
    level->name = levelName;
    levelData = *level;
    levelDataPath = levelPath_;
    levelDataUnsaved = unsaved_;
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
    if (TooBigToCheck(level)) {
        check_.Cancel();
        checkSerial_ = 0;
        lastCheck_.reset();
        if (checkText) checkText->SetText(TooBigText(level.rawDataTileList->size()));
        return;
    }
    check_.Start(level);
    checkSerial_ = editSerial_ + 1;  // 0 means no check is running
    if (checkText) checkText->SetText("Checking...");
}

void LevelToolController::CheckFinished() {
    const std::uint64_t serial = checkSerial_ - 1;
    checkSerial_ = 0;
    CheckReport report;
    if (!check_.TakeReport(report)) {
        if (pendingSave_ && messageBox) {
            pendingSave_.reset();
            messageBox->Show("Not saved", "The check before saving was stopped.\nPress Save again.");
        }
        return;
    }
    lastCheck_ = report;
    lastCheckSerial_ = serial;
    if (checkText) checkText->SetText(report.Summary() + (serial == editSerial_ ? "" : "\n(the level has changed since)"));
    if (pendingSave_) {
        LevelData level = std::move(*pendingSave_);
        pendingSave_.reset();
        if (serial != editSerial_) {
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

void LevelToolController::FinishCheck() {
    while (check_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    if (AnyFieldFocused()) return;
    if (messageBox && messageBox->IsShown()) {
        if (key.key == engine::Key::Return) messageBox->Hide();
        return;
    }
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
            case 'z': shift ? Redo() : Undo(); break;
            case 'y': Redo(); break;
            case 's': OnSaveClick(); break;
            case 'o': OnLoadLevelClick(); break;
            case 'k': OnCheckClick(); break;
            case 'p': OnPlayTestClick(); break;
            default: break;
        }
        return;
    }
    if (key.key == engine::Key::Up && currentLayerIndex + 1 < totalLayer) UiController->SelectLayer(currentLayerIndex + 1);
    if (key.key == engine::Key::Down && currentLayerIndex > 0) UiController->SelectLayer(currentLayerIndex - 1);
    if (key.character >= '0' && key.character <= '9') {
        const int layer = key.character - '0';
        if (layer < totalLayer && UiController) UiController->SelectLayer(layer);
        return;
    }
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
        case 'f': ShowFreeTiles(!showFree_); break;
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
    bool show = currentLayerIndex >= 0 && !(messageBox && messageBox->IsShown()) && !game.HitTestScreenSpace(screen);
    int x = 0, y = 0;
    if (show) {
        const auto cell = boardView->GetCellPositionOnLayer(currentLayerIndex, mainCamera->ScreenToWorldPoint(screen));
        x = cell.first;
        y = cell.second;
        const auto size = Gameplay::Data::TileSizeOf(currentTileType);
        const bool placing = currentToolMode == ToolMode::None;
        const int w = placing ? size.width : 1, h = placing ? size.height : 1;
        show = x >= 0 && y >= 0 && x + w <= Gameplay::Data::BoardData::BOARD_WIDTH &&
               y + h <= Gameplay::Data::BoardData::BOARD_HEIGHT;
        if (show) {
            Node* layer = boardView->layers[static_cast<std::size_t>(currentLayerIndex)];
            if (cursor->Parent() != layer) cursor->SetParent(layer);
            engine::Vec3 p = boardView->TilePositionInLayer(x, y, w, h);
            p.z = 0.5f;
            cursor->SetLocalPosition(p);
            // Green where a tile would go, red where one is in the way.
            bool free = true;
            if (placing) {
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
        positionText->SetText(show ? "Column " + std::to_string(x) + "  Row " + std::to_string(y) + "\nLayer " +
                                         std::to_string(currentLayerIndex)
                                   : std::string());
    }
}

void LevelToolController::RefreshStatus() {
    if (!statusText) return;
    std::string text = "Tiles: " + std::to_string(boardData.TileCount()) + "   Layer " +
                       std::to_string(currentLayerIndex) + "   Kind: " +
                       std::string(Gameplay::Data::TileTypeName(currentTileType)) + "   Tool: " +
                       ToolModeName(currentToolMode) + "   Undo: " + std::to_string(undo_.size()) +
                       "   Redo: " + std::to_string(redo_.size());
    if (!levelName.empty()) text += "   File: " + levelName;
    statusText->SetText(text);
}

}  // namespace Mahjong::LevelEditor
