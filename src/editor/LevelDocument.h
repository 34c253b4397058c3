#pragma once
// The level being edited, with no screen: its tiles, the tutorial marks, the texts of its
// fields (time limit, item amounts) and the hard-level flag, every edit of them, and the
// undo history. The editor's controller turns clicks and keys into these edits and shows
// what the document tells its listener; everything here runs and is tested without the
// engine.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardData.h"
#include "board/LevelData.h"

namespace Mahjong::LevelEditor {

// The integer of a field's text (spaces around it allowed), or none.
std::optional<int> ParseInteger(const std::string& text);

// The texts of the level's fields as the designer left them, and its flags.
struct LevelSettings {
    std::string time, timeTile, bomb, hint, combo;
    bool timeTileEnabled = true;
    bool hardLevel = false;
    bool operator==(const LevelSettings&) const = default;
};

// Everything an edit can change, for undo and redo: the tiles, the level's settings and
// the tutorial's marks.
struct EditorState : LevelSettings {
    struct Tile {
        int layer, x, y, type, value, wrap;
        bool operator==(const Tile&) const = default;
    };
    std::vector<Tile> tiles;  // in board order
    std::vector<int> tutorialTiles;
    bool operator==(const EditorState&) const = default;
};

// How many tiles of one kind and face value the level holds; normal and golden tiles
// go in pairs of a face (value 0: the game deals the face).
struct KindCount {
    Gameplay::Data::TileType type;
    int value;
    int count;
    bool operator==(const KindCount&) const = default;
};

class LevelDocument {
public:
    static constexpr int MAX_LAYERS = 10;
    static constexpr std::size_t UNDO_STEPS = 200;
    // The most item tiles a field may ask for: every cell of every layer a tile.
    static constexpr int MAX_ITEM_AMOUNT =
        MAX_LAYERS * Gameplay::Data::BoardData::BOARD_WIDTH * Gameplay::Data::BoardData::BOARD_HEIGHT / 4;

    // Told of every change, so that a view follows the document.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void TileAdded(const Gameplay::Data::TileData&) {}
        virtual void TileRemoved(int /*id*/) {}
        // Its kind, value, wrap or tutorial mark changed.
        virtual void TileChanged(const Gameplay::Data::TileData&) {}
        // Everything may have changed (undo, redo, a whole-board move): show it all again.
        virtual void Reloaded() {}
        // A step was recorded, undone or redone.
        virtual void HistoryChanged() {}
    };

    LevelDocument() { committed_ = Capture(); }
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    void SetListener(Listener* listener) { listener_ = listener; }

    Gameplay::Data::BoardData& Board() { return board_; }
    const Gameplay::Data::BoardData& Board() const { return board_; }
    std::vector<int>& TutorialTiles() { return tutorial_; }
    const std::vector<int>& TutorialTiles() const { return tutorial_; }
    LevelSettings& Settings() { return settings_; }
    const LevelSettings& Settings() const { return settings_; }

    // ---- edits: each is one undo step, none when nothing changed -----------------------

    // A tile of a kind and value at a cell, when the whole tile is on the grid and no tile
    // is in its way; the tile or null.
    Gameplay::Data::TilePtr Place(int layer, int x, int y, Gameplay::Data::TileType type, int value);
    // Takes away the tile covering that cell (and its tutorial mark); the tile or null.
    Gameplay::Data::TilePtr Remove(int layer, int x, int y);
    // Wraps the tile at a cell (once or twice), or unwraps a wrapped one; false: no tile.
    bool ToggleWrap(int layer, int x, int y, bool doubleWrap);
    // Marks the tile at a cell as one the tutorial points at, or takes the mark away.
    bool ToggleTutorialMark(int layer, int x, int y);
    // The tile with that ID becomes one of another kind or face value in its cell (a kind
    // of another size only when it fits there); false when refused.
    bool ChangeTile(int id, Gameplay::Data::TileType type, int value);

    // Moves the listed tiles (every tile when `ids` is none) to the cells `place` gives
    // for a tile's column, row and width. Refused, with the reason, when a tile would leave
    // the grid or land on a tile that stays; `what` names the move in that reason. The
    // moved tiles' new IDs (a tile's ID is its cell) in the order of `ids`, and tutorial
    // marks and wraps go with their tiles.
    using Placement = std::function<std::pair<int, int>(int x, int y, int width)>;
    struct MoveResult {
        bool moved = false;
        std::string refusal;
        std::vector<int> ids;
    };
    MoveResult MoveTiles(const std::optional<std::vector<int>>& ids, const Placement& place, const std::string& what);
    MoveResult Shift(int dx, int dy);
    MoveResult Mirror();
    MoveResult ShiftTiles(const std::vector<int>& ids, int dx, int dy);

    // Copies of the tiles of a layer put on another (an empty one): item tiles come as
    // normal tiles, luggage stays behind.
    void PasteLayer(int layer, const std::vector<Gameplay::Data::TileData>& tiles);
    // Item amounts: item tiles turn normal again, every wrap goes, and that many random
    // normal tiles become time, bomb, hint and star tiles.
    void SetItemTiles(int time, int bomb, int hint, int star);
    // Turns the time tiles back into normal tiles (a level without a time limit).
    void ClearTimeTiles();
    // No tile on the board; the settings stay as they are.
    void ClearBoard();
    // Shows a level: its tiles (the records the board can hold), time limit, item counts
    // and hard flag. What was left out, one line a record.
    std::vector<std::string> Load(const Gameplay::Data::LevelData& level);

    // Groups the edits made inside `change` into one step.
    template <typename F>
    void Edit(F&& change) {
        if (depth_ > 0) {
            change();
            return;
        }
        ++depth_;
        change();
        --depth_;
        Commit();
    }
    bool Editing() const { return depth_ > 0; }
    // Records the change since the last step as one step (nothing when there is none).
    void Commit();
    // The present state is where undo stops: no step leads back past it.
    void StartHistoryHere();

    bool Undo();
    bool Redo();
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }
    EditorState Capture() const;
    void Restore(const EditorState& state);
    // Counts the steps, so a check or a save knows whether it speaks of the level as it is.
    std::uint64_t EditSerial() const { return serial_; }

    // Whether the level holds changes not yet saved to its file.
    bool Unsaved() const { return unsaved_; }
    void SetUnsaved(bool unsaved) { unsaved_ = unsaved; }

    // ---- figures ------------------------------------------------------------------------

    // The amount a settings text asks for (anything but an integer: 0).
    static int Amount(const std::string& text) { return ParseInteger(text).value_or(0); }
    int ItemAmount() const;
    int CountOf(Gameplay::Data::TileType type) const;
    // Every kind and face value on the board with its count, kinds in their order, values
    // ascending.
    std::vector<KindCount> KindCounts() const;
    // Why Save would be refused by the pairs rule now, or empty.
    std::string PairWarning() const;

    // The level as it would be saved or tested, or the reason it cannot be.
    std::optional<Gameplay::Data::LevelData> Build(std::string& problem) const;

private:
    void Reload(const EditorState& state);
    bool StepHistory(std::deque<EditorState>& from, std::deque<EditorState>& to);
    void Notify(const std::function<void(Listener&)>& tell) {
        if (listener_) tell(*listener_);
    }

    Gameplay::Data::BoardData board_;
    std::vector<int> tutorial_;
    LevelSettings settings_;
    Listener* listener_ = nullptr;
    std::deque<EditorState> undo_, redo_;
    EditorState committed_;
    int depth_ = 0;
    std::uint64_t serial_ = 0;
    bool unsaved_ = false;
};

// Adds every record the board can hold, in order, and passes over the others: what was
// left out, one line a record.
std::vector<std::string> PlaceRecords(Gameplay::Data::BoardData& board,
                                      const std::vector<Gameplay::Data::RawTileRecord>& records);
// The first few problems, one a line, and how many more there are.
std::string ListProblems(const std::vector<std::string>& problems);

}  // namespace Mahjong::LevelEditor
