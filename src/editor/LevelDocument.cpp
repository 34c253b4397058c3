/*
 * Holds the level being edited: the tiles on the board, the settings as typed text and the
 * tutorial marks. The editing methods run inside Edit, and listeners hear of each changed tile or
 * of a whole reload. History works on snapshots: Capture copies the full state, Reload puts one
 * back, and Commit adds an undo step when the state differs from the last one committed. Moves and
 * changes of tile size are tried on a spare board first. Build turns the state into a level for
 * saving, or names the problem that stops it.
 */
#include "editor/LevelDocument.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "board/LevelValidation.h"

namespace Mahjong::LevelEditor {

using Gameplay::Data::BoardData;
using Gameplay::Data::LevelData;
using Gameplay::Data::TileData;
using Gameplay::Data::TilePtr;
using Gameplay::Data::TileType;
using Gameplay::Data::WrappedType;

// Takes a whole number with spaces around it and nothing else: " +12 " gives 12, while "12a", "1
// 2" and an empty text give no value.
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
    // A number too large for int sets ec; leftover characters such as the "a" of "12a" leave ptr
    // short of the end.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

namespace {
// How many problems a message lists before it says how many more there are.
constexpr std::size_t LISTED_PROBLEMS = 3;

bool OnGrid(int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && x + width <= BoardData::BOARD_WIDTH && y + height <= BoardData::BOARD_HEIGHT;
}
}  // namespace

// Five problems give three lines and then "(and 2 more)".
std::string ListProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < LISTED_PROBLEMS; ++i) text += (i ? "\n" : "") + problems[i];
    if (problems.size() > LISTED_PROBLEMS)
        text += "\n(and " + std::to_string(problems.size() - LISTED_PROBLEMS) + " more)";
    return text;
}

// Records are laid in file order, so of two that overlap the earlier one stays. A bad record is
// skipped and described, and the rest are still tried.
std::vector<std::string> PlaceRecords(BoardData& board, const std::vector<Gameplay::Data::RawTileRecord>& records) {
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

// ---- tiles ------------------------------------------------------------------------------

TilePtr LevelDocument::Place(int layer, int x, int y, TileType type, int value) {
    // Only on the grid: a tile hanging over its edge could never be laid out in play.
    const auto size = Gameplay::Data::TileSizeOf(type);
    if (layer < 0 || layer >= MAX_LAYERS || !OnGrid(x, y, size.width, size.height)) return nullptr;
    TilePtr tile;
    Edit([&] {
        tile = board_.AddTile(layer, x, y, type, value);
        if (tile) Notify([&](Listener& l) { l.TileAdded(*tile); });
    });
    return tile;
}

TilePtr LevelDocument::Remove(int layer, int x, int y) {
    TilePtr removed;
    Edit([&] {
        removed = board_.RemoveTile(layer, x, y);
        if (!removed) return;
        // A mark left behind would name a tile that is gone, or a later tile laid on the same
        // cell.
        tutorial_.erase(std::remove(tutorial_.begin(), tutorial_.end(), removed->ID), tutorial_.end());
        Notify([&](Listener& l) { l.TileRemoved(removed->ID); });
    });
    return removed;
}

// Any wrap is taken off first: a double wrap asked for on a singly wrapped tile leaves it
// unwrapped, and a second call wraps it double.
bool LevelDocument::ToggleWrap(int layer, int x, int y, bool doubleWrap) {
    TilePtr tile = board_.GetTileAt(layer, x, y);
    if (!tile) return false;
    Edit([&] {
        if (tile->wrappedType != WrappedType::None)
            tile->wrappedType = WrappedType::None;
        else
            tile->wrappedType = doubleWrap ? WrappedType::DoubleWrapped : WrappedType::Wrapped;
        Notify([&](Listener& l) { l.TileChanged(*tile); });
    });
    return true;
}

// Marks are kept in the order they were set, so a tile unmarked and marked again goes to the end.
bool LevelDocument::ToggleTutorialMark(int layer, int x, int y) {
    TilePtr tile = board_.GetTileAt(layer, x, y);
    if (!tile) return false;
    Edit([&] {
        const auto it = std::find(tutorial_.begin(), tutorial_.end(), tile->ID);
        if (it != tutorial_.end())
            tutorial_.erase(it);
        else
            tutorial_.push_back(tile->ID);
        Notify([&](Listener& l) { l.TileChanged(*tile); });
    });
    return true;
}

// False means the change was refused. Asking for what the tile already is gives true without an
// edit.
bool LevelDocument::ChangeTile(int id, TileType type, int value) {
    TilePtr tile = board_.GetTile(id);
    if (!tile || value < 0 || value > BoardData::MAX_FACE_VALUE) return false;
    if (tile->type == type && tile->value == value) return true;
    const auto size = Gameplay::Data::TileSizeOf(type);
    if (size.width == tile->width && size.height == tile->height) {
        // Same cells: the tile keeps its place in the board order.
        Edit([&] {
            tile->type = type;
            tile->value = value;
            Notify([&](Listener& l) { l.TileChanged(*tile); });
        });
        return true;
    }
    // Another size: the tile is taken up and laid again at its cell, or left as it was.
    EditorState changed = Capture();
    const auto at = std::find_if(changed.tiles.begin(), changed.tiles.end(), [&](const EditorState::Tile& t) {
        return t.layer == tile->layerIndex && t.x == tile->x && t.y == tile->y;
    });
    if (at == changed.tiles.end() || !OnGrid(at->x, at->y, size.width, size.height)) return false;
    at->type = static_cast<int>(type);
    at->value = value;
    // The whole board is laid again on a spare one, so a larger tile that hits a neighbour is
    // refused before the real board is touched.
    BoardData probe;
    for (const auto& t : changed.tiles)
        if (!probe.AddTile(t.layer, t.x, t.y, static_cast<TileType>(t.type), t.value)) return false;
    // Reload keeps the tile's place in the order, its wrap and the tutorial marks, which removing
    // and adding it would lose.
    Edit([&] { Reload(changed); });
    return true;
}

// Moves the tiles with these IDs, or the whole board when no list is given, all together or not at
// all. A refusal carries a text; an empty board or IDs that match no tile give neither a move nor
// a text.
LevelDocument::MoveResult LevelDocument::MoveTiles(const std::optional<std::vector<int>>& ids,
                                                   const Placement& place, const std::string& what) {
    MoveResult result;
    EditorState moved = Capture();
    if (moved.tiles.empty()) return result;
    const auto& list = board_.tilesList();
    std::vector<int> oldIds;
    oldIds.reserve(list.size());
    // Capture walks the same list, so index i means the same tile in oldIds, moving, moved.tiles
    // and, further down, newIds.
    for (const auto& t : list) oldIds.push_back(t->ID);
    std::vector<bool> moving(list.size(), !ids);
    if (ids) {
        for (int id : *ids) {
            const auto at = std::find(oldIds.begin(), oldIds.end(), id);
            if (at != oldIds.end()) moving[static_cast<std::size_t>(at - oldIds.begin())] = true;
        }
        if (std::find(moving.begin(), moving.end(), true) == moving.end()) return result;
    }
    for (std::size_t i = 0; i < moved.tiles.size(); ++i) {
        if (!moving[i]) continue;
        auto& t = moved.tiles[i];
        const auto size = Gameplay::Data::TileSizeOf(static_cast<TileType>(t.type));
        const auto [x, y] = place(t.x, t.y, size.width);
        // Only the copy has been altered so far, so returning here leaves the level as it was.
        if (!OnGrid(x, y, size.width, size.height)) {
            result.refusal = "Cannot " + what + ": a tile would leave the grid";
            return result;
        }
        t.x = x;
        t.y = y;
    }
    // The tiles that stay must leave room for those that move.
    BoardData probe;
    std::vector<int> newIds;
    newIds.reserve(moved.tiles.size());
    for (const auto& t : moved.tiles) {
        // The movers are at their new cells already, so a group can slide onto cells it leaves
        // itself: two tiles of width 2 at x 0 and 2 can both move right by 2.
        TilePtr tile = probe.AddTile(t.layer, t.x, t.y, static_cast<TileType>(t.type), t.value);
        if (!tile) {
            result.refusal = "Cannot " + what + ": a tile is in the way";
            return result;
        }
        newIds.push_back(tile->ID);
    }
    // A tile's ID is its cell: the tutorial marks follow their tiles to their new cells.
    auto newIdOf = [&](int id) {
        const auto at = std::find(oldIds.begin(), oldIds.end(), id);
        return at == oldIds.end() ? -1 : newIds[static_cast<std::size_t>(at - oldIds.begin())];
    };
    moved.tutorialTiles.clear();
    for (int id : tutorial_)
        if (const int now = newIdOf(id); now >= 0) moved.tutorialTiles.push_back(now);
    Edit([&] { Reload(moved); });
    result.moved = true;
    // The new IDs come in the order of the old ones, so a selection can follow its tiles; a move
    // of the whole board returns none.
    if (ids)
        for (int id : *ids)
            if (const int now = newIdOf(id); now >= 0) result.ids.push_back(now);
    return result;
}

LevelDocument::MoveResult LevelDocument::Shift(int dx, int dy) {
    return MoveTiles(std::nullopt, [dx, dy](int x, int y, int) { return std::pair{x + dx, y + dy}; },
                     "shift the board");
}

LevelDocument::MoveResult LevelDocument::Mirror() {
    // The width is taken off because x is the left edge: at width 2, x 0 goes to BOARD_WIDTH - 2,
    // and mirroring again brings it back to 0.
    return MoveTiles(
        std::nullopt, [](int x, int y, int width) { return std::pair{BoardData::BOARD_WIDTH - x - width, y}; },
        "mirror the board");
}

LevelDocument::MoveResult LevelDocument::ShiftTiles(const std::vector<int>& ids, int dx, int dy) {
    return MoveTiles(ids, [dx, dy](int x, int y, int) { return std::pair{x + dx, y + dy}; }, "move the tiles");
}

// Lays copies of the tiles on one layer at their own cells. Those that don't fit are left out
// without a message, and wraps are not copied.
void LevelDocument::PasteLayer(int layer, const std::vector<TileData>& tiles) {
    Edit([&] {
        for (const TileData& t : tiles) {
            // Luggage is not pasted, and an item tile comes as a normal tile with the same value,
            // so pasting adds no items.
            if (t.type == TileType::luggage) continue;
            const TileType type = Gameplay::Data::IsItemTileType(t.type) ? TileType::normal : t.type;
            TilePtr tile = board_.AddTile(layer, t.x, t.y, type, t.value);
            if (tile) Notify([&](Listener& l) { l.TileAdded(*tile); });
        }
    });
}

void LevelDocument::SetItemTiles(int time, int bomb, int hint, int star) {
    Edit([&] {
        board_.clearItemTileAndWrapped();
        board_.SetItemTile(TileType::time, time);
        board_.SetItemTile(TileType::bomb, bomb);
        board_.SetItemTile(TileType::hint, hint);
        board_.SetItemTile(TileType::star, star);
        for (const auto& t : board_.tilesList()) Notify([&](Listener& l) { l.TileChanged(*t); });
    });
}

void LevelDocument::ClearTimeTiles() {
    Edit([&] {
        // Only the type changes; the value stays, and the amount typed in the settings isn't
        // touched.
        for (const auto& t : board_.tilesList()) {
            if (t->type != TileType::time) continue;
            t->type = TileType::normal;
            Notify([&](Listener& l) { l.TileChanged(*t); });
        }
    });
}

void LevelDocument::ClearBoard() {
    Edit([&] {
        board_.Clear();
        tutorial_.clear();
        Notify([](Listener& l) { l.Reloaded(); });
    });
}

std::vector<std::string> LevelDocument::Load(const LevelData& level) {
    std::vector<std::string> dropped;
    Edit([&] {
        board_.Clear();
        settings_.time = std::to_string(level.timeCondition);
        if (level.rawDataTileList) dropped = PlaceRecords(board_, *level.rawDataTileList);
        // Counted on the board after the records are laid, so an item record that was dropped
        // isn't in the fields.
        const int time = CountOf(TileType::time);
        settings_.bomb = std::to_string(CountOf(TileType::bomb));
        settings_.timeTile = std::to_string(time);
        settings_.hint = std::to_string(CountOf(TileType::hint));
        settings_.combo = std::to_string(CountOf(TileType::star));
        settings_.timeTileEnabled = level.timeCondition > 0 || time > 0;
        settings_.hardLevel = level.isHardLevel;
        Notify([](Listener& l) { l.Reloaded(); });
    });
    return dropped;
}

// ---- history ----------------------------------------------------------------------------

EditorState LevelDocument::Capture() const {
    EditorState s;
    s.tiles.reserve(board_.TileCount());
    for (const auto& t : board_.tilesList()) {
        s.tiles.push_back({t->layerIndex, t->x, t->y, static_cast<int>(t->type), t->value,
                           static_cast<int>(t->wrappedType)});
    }
    static_cast<LevelSettings&>(s) = settings_;
    s.tutorialTiles = tutorial_;
    return s;
}

// Replaces the whole state without adding to the history, which is left to the callers.
void LevelDocument::Reload(const EditorState& s) {
    board_.Clear();
    for (const auto& t : s.tiles) {
        TilePtr tile = board_.AddTile(t.layer, t.x, t.y, static_cast<TileType>(t.type), t.value);
        if (tile) tile->wrappedType = static_cast<WrappedType>(t.wrap);
    }
    settings_ = static_cast<const LevelSettings&>(s);
    tutorial_ = s.tutorialTiles;
    Notify([](Listener& l) { l.Reloaded(); });
}

void LevelDocument::Restore(const EditorState& state) { Reload(state); }

void LevelDocument::Commit() {
    // The step goes back to the state after the last step, so what was typed into a field
    // before its edit ended is undone with it.
    EditorState now = Capture();
    // No step for an edit that changed nothing, which also keeps the redo list alive.
    if (now == committed_) return;
    undo_.push_back(std::move(committed_));
    if (undo_.size() > UNDO_STEPS) undo_.pop_front();
    // The undone states no longer follow from the level as it now is.
    redo_.clear();
    committed_ = std::move(now);
    ++serial_;
    unsaved_ = true;
    Notify([](Listener& l) { l.HistoryChanged(); });
}

// The present state becomes the base that undo can't go behind; unsaved_ and serial_ stay as they
// are.
void LevelDocument::StartHistoryHere() {
    undo_.clear();
    redo_.clear();
    committed_ = Capture();
}

bool LevelDocument::Undo() { return StepHistory(undo_, redo_); }

bool LevelDocument::Redo() { return StepHistory(redo_, undo_); }

// Undo and redo alike: the level as it is goes onto the other list, and the level taken
// from this one is shown.
bool LevelDocument::StepHistory(std::deque<EditorState>& from, std::deque<EditorState>& to) {
    if (from.empty()) return false;
    // Taken from the level and not from committed_, so text typed since the last step comes back
    // with the opposite command.
    to.push_back(Capture());
    Reload(from.back());
    from.pop_back();
    // Without this the next Commit would see the restored level as a change and add a step for it.
    committed_ = Capture();
    ++serial_;
    unsaved_ = true;
    Notify([](Listener& l) { l.HistoryChanged(); });
    return true;
}

// ---- figures ----------------------------------------------------------------------------

int LevelDocument::ItemAmount() const {
    // Adds the amounts typed in the fields, not the item tiles on the board.
    return Amount(settings_.timeTile) + Amount(settings_.bomb) + Amount(settings_.hint) + Amount(settings_.combo);
}

int LevelDocument::CountOf(TileType type) const {
    int n = 0;
    for (const auto& t : board_.tilesList()) n += t->type == type;
    return n;
}

std::vector<KindCount> LevelDocument::KindCounts() const {
    // The map sorts by type, then value, so the result has a steady order without a sort of its
    // own.
    std::map<std::pair<int, int>, int> counts;
    for (const auto& t : board_.tilesList()) ++counts[{static_cast<int>(t->type), t->value}];
    std::vector<KindCount> out;
    out.reserve(counts.size());
    for (const auto& [key, count] : counts) out.push_back({static_cast<TileType>(key.first), key.second, count});
    return out;
}

// Only the first fault is named, normal tiles before golden ones; an empty text means both counts
// are even.
std::string LevelDocument::PairWarning() const {
    const int normal = CountOf(TileType::normal), gold = CountOf(TileType::gold);
    if (normal % 2 != 0) return "Save refused: an odd number of normal tiles (" + std::to_string(normal) + ")";
    if (gold % 2 != 0) return "Save refused: an odd number of golden tiles (" + std::to_string(gold) + ")";
    return {};
}

// Checks go from simple counts to full validation, and the first that fails sets problem and ends
// the build. On success problem is left as it was.
std::optional<LevelData> LevelDocument::Build(std::string& problem) const {
    LevelData level;
    const int timeLimit = Amount(settings_.time);
    const int normal = CountOf(TileType::normal), gold = CountOf(TileType::gold);
    level.tutorialTileIds = tutorial_;
    if (normal < ItemAmount()) {
        problem = "Total Item tiles must be less than total normal tiles";
        return std::nullopt;
    }
    if (normal % 2 != 0) {
        problem = "Total NORMAL tiles amount must be even";
        return std::nullopt;
    }
    if (gold % 2 != 0) {
        problem = "Total GOLD tiles amount must be even";
        return std::nullopt;
    }
    // The typed amount and the time tiles on the board both count: 0 typed and 1 laid is enough to
    // refuse a level without a limit.
    const int timeTiles = Amount(settings_.timeTile) + CountOf(TileType::time);
    if (timeTiles > 0 && timeLimit <= 0) {
        problem = "Time tiles need a time limit";
        return std::nullopt;
    }
    level.isHardLevel = settings_.hardLevel;
    level.rawDataTileList = board_.ToRawData();
    level.timeCondition = timeLimit;
    level.CalculateGameConditions();
    // The rule every level file is held to: what the game cannot read is never written.
    if (const auto problems = Gameplay::Data::ValidateLevel(level); !problems.empty()) {
        problem = ListProblems(problems);
        return std::nullopt;
    }
    return level;
}

}  // namespace Mahjong::LevelEditor
