/*
 * Turns level and map numbers into resource paths, reads the files under a configurable root and
 * passes their text to the parsers, and picks sprite names for tiles and items. Each loader
 * follows one route: build the path, call LoadTextResource, return its error at once or parse the
 * text. Failures come back as a ReadError inside the ReadResult. The data root and the face sprite
 * count are process-wide values that later calls read afresh.
 */
#include "board/ResourcesHelper.h"

#include <algorithm>

#include "board/LevelValidation.h"
#include "utils/FileIO.h"

namespace Mahjong {

using Gameplay::Data::LevelData;
using Gameplay::Data::MapData;
using Gameplay::Data::MapInfos;
using Gameplay::Data::ReadError;
using Gameplay::Data::ReadResult;
using Gameplay::Data::TileType;

namespace {

// The static is built on the first call, so other static initialisers can use it too. Nothing
// locks later changes, so set the root before other threads load resources.
std::filesystem::path& dataRoot() {
    static std::filesystem::path root = "data";
    return root;
}

// Handing out a reference lets the setter and both readers share one count.
int& faceSpriteCount() {
    static int count = ResourcesHelper::DEFAULT_FACE_SPRITE_COUNT;
    return count;
}

// "Data/LevelData/level12 (data/Data/LevelData/level12.json)": which resource and where.
std::string describe(std::string_view resourcePath) {
    return std::string(resourcePath) + " (" + ResourcesHelper::ResourceFile(resourcePath).string() + ")";
}

}  // namespace

void ResourcesHelper::SetDataRoot(std::filesystem::path root) { dataRoot() = std::move(root); }
const std::filesystem::path& ResourcesHelper::DataRoot() { return dataRoot(); }

std::filesystem::path ResourcesHelper::ResourceFile(std::string_view resourcePath) {
    // The extension is appended to the string, so a dot in the name survives: "a.b" becomes
    // "a.b.json". The path must be relative, since operator/ drops the root before an absolute
    // one.
    return dataRoot() / (std::string(resourcePath) + ".json");
}

std::string ResourcesHelper::LevelResourcePath(int level) { return "Data/LevelData/level" + std::to_string(level); }
std::string ResourcesHelper::MapResourcePath(int mapID) { return "Data/MapData/map" + std::to_string(mapID); }
std::string ResourcesHelper::MapTemplateName(int mapID) { return "map" + std::to_string(mapID); }

ReadResult<std::string> ResourcesHelper::LoadTextResource(std::string_view resourcePath) {
    std::string error;
    auto text = FileIO::ReadFile(ResourceFile(resourcePath), FileIO::MAX_LEVEL_FILE_BYTES, &error);
    if (!text) return ReadError{describe(resourcePath), "cannot be read" + (error.empty() ? "" : ": " + error)};
    // The dereferenced text is an lvalue, so without the move the whole file would be copied into
    // the result.
    return std::move(*text);
}

ReadResult<LevelData> ResourcesHelper::getLevelData(int level) {
    const std::string path = LevelResourcePath(level);
    auto text = LoadTextResource(path);
    // The error is wrapped anew because ReadResult<std::string> and ReadResult<LevelData> are
    // different types.
    if (!text) return text.error();
    return Gameplay::Data::ReadPlayableLevel(*text, describe(path));
}

ReadResult<MapData> ResourcesHelper::getMapData(int mapID) {
    const std::string path = MapResourcePath(mapID);
    auto text = LoadTextResource(path);
    if (!text) return text.error();
    return MapData::ParseJson(*text, describe(path));
}

ReadResult<MapInfos> ResourcesHelper::getMapInfos() {
    auto text = LoadTextResource(MAP_INFOS_RESOURCE_PATH);
    if (!text) return text.error();
    return MapInfos::ParseJson(*text, describe(MAP_INFOS_RESOURCE_PATH));
}

// The count is stored unchecked. At 0 or below, no dealt normal tile gets a sprite, while value 0
// still gives "emptyTile".
void ResourcesHelper::SetFaceSpriteCount(int count) { faceSpriteCount() = count; }
int ResourcesHelper::FaceSpriteCount() { return faceSpriteCount(); }

std::optional<std::string> ResourcesHelper::GetTileSprite(int value, TileType type) {
    return GetTileSprite(value, type, faceSpriteCount());
}

std::optional<std::string> ResourcesHelper::GetTileSprite(int value, TileType type, int faceSprites) {
    switch (type) {
        case TileType::normal: {
            if (value == 0) return "emptyTile";
            // With 46 sprites, value 12 gives "12" and value 50 gives "46". A negative value stays
            // negative and is turned away by the next check.
            const int face = std::min(value, faceSprites);
            if (face < 1) return std::nullopt;  // no such face
            return std::to_string(face);
        }
        case TileType::smallBear:
        case TileType::bigBear:
        case TileType::bigBear2: return "bearTileSprite";
        case TileType::block: return "BlockSprite";
        case TileType::gold: return "goldTileSprite";
        case TileType::cloth: return "clothTileSprite";
        case TileType::bomb: return "bombTileSprite";
        case TileType::time: return "timeTileSprite";
        case TileType::hint: return "hintTileSprite";
        case TileType::star: return "starTileSprite";
        case TileType::luggage: return std::nullopt;
    }
    // Reached when the integer behind the type matches no enumerator, as a damaged record can
    // produce. Leaving out a default case lets compilers warn when a new kind is not handled.
    return std::nullopt;
}

std::optional<std::string> ResourcesHelper::GetItemSprite(ItemType type) {
    switch (type) {
        case ItemType::Light: return "itemHighlightSprite";
        case ItemType::Hint: return "itemHintSprite";
        case ItemType::Bomb: return "itemBombSprite";
        case ItemType::Shuffle: return "itemShuffleSprite";
        case ItemType::Time: return "itemTimeSprite";
        case ItemType::ComboTile: return "starTileSprite";
        case ItemType::BombTile: return "bombTileSprite";
        case ItemType::TimeTile: return "timeTileSprite";
        case ItemType::HintTile: return "hintTileSprite";
        case ItemType::Gold: return "GoldSprite";
        // The four heart items share one icon, so the sprite name cannot tell them apart.
        case ItemType::RefillHeart:
        case ItemType::AddHeart:
        case ItemType::IncMaxHeart:
        case ItemType::InfiniteHeart: return "HeartSprite";
        case ItemType::Bee: return "beeTileSprite";
    }
    return std::nullopt;
}

}  // namespace Mahjong
