#pragma once
// Finding the shipped level and map files by resource path, and the names of the sprites
// that show a tile or an item. The sprite store maps these names to pictures.
//
// Resources are addressed by path without extension under the data root:
// "Data/LevelData/level12" is the file <root>/Data/LevelData/level12.json.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/LevelData.h"
#include "board/MapData.h"
#include "board/ReadResult.h"
#include "board/TileType.h"
#include "utils/ItemType.h"

namespace Mahjong {

class ResourcesHelper {
public:
    // Face sprites named "1" to at least "46" are shipped (symbols, seasons, flowers, bee).
    static constexpr int DEFAULT_FACE_SPRITE_COUNT = 46;

    // The folder that holds the shipped resources ("data" until set).
    static void SetDataRoot(std::filesystem::path root);
    static const std::filesystem::path& DataRoot();
    static std::filesystem::path ResourceFile(std::string_view resourcePath);

    static std::string LevelResourcePath(int level);  // "Data/LevelData/level{0}"
    static std::string MapResourcePath(int mapID);    // "Data/MapData/map{0}"
    static constexpr std::string_view MAP_INFOS_RESOURCE_PATH = "Data/MapData/infos";
    static std::string MapTemplateName(int mapID);    // "map{0}", the map's layout template

    // The text of a resource, or an error naming it.
    static Gameplay::Data::ReadResult<std::string> LoadTextResource(std::string_view resourcePath);
    // A shipped level, refused unless it passes the level checks (ReadPlayableLevel).
    static Gameplay::Data::ReadResult<Gameplay::Data::LevelData> getLevelData(int level);
    static Gameplay::Data::ReadResult<Gameplay::Data::MapData> getMapData(int mapID);
    static Gameplay::Data::ReadResult<Gameplay::Data::MapInfos> getMapInfos();

    // The number of face sprites the store holds; a value above it shows the last face.
    static void SetFaceSpriteCount(int count);
    static int FaceSpriteCount();

    // The sprite name for a tile: "emptyTile" for an undealt normal tile, the face number
    // ("1", "2", ...) for a dealt one, a named sprite for the other kinds, none for the
    // honey bag and unknown kinds.
    static std::optional<std::string> GetTileSprite(int value, Gameplay::Data::TileType type);
    static std::optional<std::string> GetTileSprite(int value, Gameplay::Data::TileType type, int faceSpriteCount);
    // The icon name for an item type; none for an unknown one.
    static std::optional<std::string> GetItemSprite(ItemType type);
};

}  // namespace Mahjong
