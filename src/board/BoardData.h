#pragma once
// The board of one level: its tiles, the occupancy index that tells which tile covers a
// cell, and the rules that work on them alone: which tiles are free, which sides of a
// tile are open, which pairs match, and how tile values are dealt and re-dealt.
//
// The board owns its tiles. A removed tile object stays valid for whoever still holds its
// pointer (the deal takes tiles off and puts the same objects back). Copying a board copies
// its tiles, so a copy can be played or dealt without touching the original.

#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/OccupancyIndex.h"
#include "board/TileData.h"
#include "board/TileType.h"

namespace Mahjong::Gameplay::Data {

class BoardData {
public:
    // Every layer is a grid of 24 by 24 cells; the free rule looks at layers 0..9.
    static constexpr int BOARD_WIDTH = 24;
    static constexpr int BOARD_HEIGHT = 24;
    static constexpr int MAX_LAYER_INDEX = 9;
    static constexpr int LAYER_COUNT = 10;

    // Value ranges of normal tiles: 1..37 ordinary symbols, 38..41 seasons, 42..45
    // flowers, 46 the bee.
    static constexpr int NORMAL_TILE_VALUE_COUNT = 37;
    static constexpr int SEASON_TILE_VALUE_FROM = 38;
    static constexpr int FLOWER_TILE_VALUE_FROM = 42;
    static constexpr int BEE_TILE_VALUE = 46;
    // Values from 47 up only come preset by a level file; the last one with a face is 66.
    static constexpr int MAX_FACE_VALUE = 66;

    BoardData() = default;
    BoardData(const BoardData& other);
    BoardData& operator=(const BoardData& other);
    BoardData(BoardData&&) noexcept = default;
    BoardData& operator=(BoardData&&) noexcept = default;
    ~BoardData() = default;

    // --- Storage -------------------------------------------------------------------

    void Clear();
    // Makes a tile and adds it; the tile, or null when it overlaps a tile on the board.
    TilePtr AddTile(int layer, int x, int y, TileType type, int value);
    // Makes a tile from a raw record and adds it; null when it overlaps or when the record
    // has fewer than five elements.
    TilePtr AddTile(std::span<const int> rawData);
    TilePtr AddTile(const RawTileRecord& rawData) { return AddTile(std::span<const int>(rawData)); }
    // Adds an existing tile object; null (and nothing changes) when any of its cells is
    // covered already or its ID is taken.
    TilePtr addTile(TilePtr tileData);
    // Removes a tile and frees its cells; the tile, or null when there is none.
    TilePtr RemoveTile(int tileID);
    // Removes the tile covering that cell (any of its cells); the tile or null.
    TilePtr RemoveTile(int layer, int x, int y);
    TilePtr GetTileAt(int layer, int x, int y) const;
    TilePtr GetTile(int tileID) const;
    bool HasTile(int tileID) const { return tilesDict_.count(tileID) != 0; }

    bool checkTileOverlapOccupiedCells(const TileData& tileData) const;
    void addOccupiedCells(const TileData& tileData);
    void removeOccupiedCells(const TileData& tileData);

    // Adds the records in order; stops at the first that cannot be added and answers
    // false (the tiles before it stay on the board).
    bool ParseRawData(const std::vector<RawTileRecord>& rawData);
    // One six-element record per tile, in board order.
    std::vector<RawTileRecord> ToRawData() const;

    // Every kind, all twelve in ascending order, with its count (zero included).
    std::map<TileType, int> CountEveryTileByType() const;
    // The kinds present on the board, in the order first met, with their counts.
    std::vector<std::pair<TileType, int>> getTotalTileByType() const;
    std::vector<TilePtr> getTilesByLayer(int layerIndex) const;

    // Every tile in the order it was added. This is the board order: every board-wide
    // walk here (free lists, pair search, deal, records) follows it.
    const std::vector<TilePtr>& tilesList() const { return tilesList_; }
    // Every tile by ID, for lookups; its own iteration order is not the board order.
    const std::unordered_map<int, TilePtr>& tilesDict() const { return tilesDict_; }
    const OccupancyIndex& occupiedCells() const { return occupiedCells_; }
    std::size_t TileCount() const { return tilesList_.size(); }
    bool Empty() const { return tilesList_.empty(); }

    // --- Free tiles and open sides -------------------------------------------------

    // Whether the tile is free. Appends to collidedTiles the IDs of the tiles beside it on
    // the left, then on the right, then on top of it, and for a double-wrapped tile those
    // touching its top and bottom edges too: appended, never cleared, whatever the answer.
    // A stone wall is never free and appends nothing; so does an ID not on the board.
    bool checkTileIsFree(int tileID, std::vector<int>& collidedTiles) const;
    bool checkTileIsFreeLite(int tileID) const;
    bool checkTileIsFreeLite(const TileData& tile) const;
    // Each flag true when that side holds no tile; false when the ID is not on the board
    // (then the flags are left as they were).
    bool checkOpenSideOfTile(int tileID, bool& openLeft, bool& openRight, bool& openTop, bool& openBottom,
                             bool& openAbove) const;
    std::vector<TilePtr> getFreeTiles(bool checkNormalAndWrappedTilesOnly) const;
    std::vector<TilePtr> getUnFreedTile(bool checkNormalAndWrappedTilesOnly) const;
    std::vector<int> getFreeTilesIDs(bool checkNormalAndWrappedTilesOnly) const;
    std::vector<TilePtr> getWrappedTiles() const;

    // --- Values and matching -------------------------------------------------------

    // Whether the two tiles form a pair; freedom is not looked at.
    static bool isMatchedPair(const TileData& tile1, const TileData& tile2);
    // Seasons share the key 38, flowers 42; every other value is its own key.
    static int getValueKey(int value);
    static bool isSeasonValue(int value);
    static bool isFlowerValue(int value);
    static bool isSeasonTile(const TileData& tile);
    static bool isFlowerTile(const TileData& tile);
    // A flat list in which positions 2k and 2k + 1 form a pair, every normal and golden
    // tile taking part, free or not. Highest layers first, or in random order.
    std::vector<TilePtr> getMatchTiles(bool forceRandomMatch) const;
    // All free normal tiles of one random value key that has at least two of them, in
    // ascending value order; empty when there is none.
    std::vector<TilePtr> GetRandomMatchFreeTiles() const;

    // --- Dealing and re-dealing ----------------------------------------------------

    // Deals the values of the normal tiles that still show 0, pair by pair in the order
    // the tiles come off when the board is played out. isHardLevel has no effect.
    void AssignValuesToTiles(int level, bool isHardLevel);
    // Re-deals the values on the board among the tiles that can be played out.
    void ReassignValuesToTiles();
    void ShuffleEnsureWin() { ReassignValuesToTiles(); }
    // Editor: turns `amount` random normal tiles into item tiles of `type` (bomb, time,
    // hint or star; any other kind changes nothing).
    void SetItemTile(TileType type, int amount);
    // Editor: item tiles become normal tiles again and no tile stays wrapped.
    void clearItemTileAndWrapped();

private:
    // Tiles on the five sides of a tile, each side in the order its cells are visited.
    enum Side { kLeft, kRight, kTop, kBottom, kAbove };
    template <typename Visit>
    bool visitSide(const TileData& tile, Side side, Visit&& visit) const;
    bool sideIsEmpty(const TileData& tile, Side side) const;
    void appendSide(const TileData& tile, Side side, std::vector<int>& out, bool& empty) const;

    // Plays the board out; see BoardDataDeal.cpp.
    template <typename File>
    void peel(std::vector<TilePtr>& otherKinds, File&& file);

    std::unordered_map<int, TilePtr> tilesDict_;
    std::vector<TilePtr> tilesList_;
    OccupancyIndex occupiedCells_;
    std::map<int, int> layerCounts_;  // tiles per layer, for the layers that hold any
};

}  // namespace Mahjong::Gameplay::Data
