#pragma once
// The sprite store: every picture the board and the item views show, by the names the
// game's code uses ("bearTileSprite", "itemBombSprite", ...), the tile faces by value, and
// the backgrounds per map. The names come from data/Gameplay/SpriteStore.json, which maps
// each one to "<atlas path>:<sprite name>"; the faces are every sprite of the face folder
// ("Gameplay/TileFront"), named by their value.
//
// Pictures are loaded when first asked for, so the ten full-screen backgrounds of each
// list cost nothing until a scene shows one.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/TileType.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "utils/ItemType.h"
#include "utils/SingleInstance.h"

namespace engine {
class Resources;
}

namespace Mahjong {

class ResourcesController : public SingleInstance<ResourcesController, WhenMissing::MakeOnFirstUse> {
public:
    static constexpr std::string_view STORE_RESOURCE_PATH = "Gameplay/SpriteStore";
    static constexpr std::string_view DEFAULT_FACE_FOLDER = "Gameplay/TileFront";

    // A list of sprites of the store ("IngameBg", "MapBg", "ItemSprites"), loaded entry by
    // entry on first use. An index outside the list gives null.
    class SpriteList {
    public:
        std::size_t size() const { return refs_.size(); }
        bool empty() const { return refs_.empty(); }
        engine::SpritePtr operator[](std::size_t i) const;
        // The entry at i, or the last one when i is past the end (a map without a picture
        // of its own shows the last background); null for an empty list or a negative i.
        engine::SpritePtr ClampedAt(long long i) const;

    private:
        friend class ResourcesController;
        const ResourcesController* owner_ = nullptr;
        std::vector<std::string> refs_;
        mutable std::vector<engine::SpritePtr> cache_;
        mutable std::vector<bool> tried_;
    };

    // Instance(): the store of the running engine's resources, made on first use (and
    // again when the engine or its data folder has changed since).
    explicit ResourcesController(engine::Resources& resources);
    ~ResourcesController();
    // Whether it is still the store of the running engine and its data folder.
    bool StillCurrent() const;

    // Face sprites by tile value ("1" -> 1, ...).
    std::map<int, engine::SpritePtr> NormalSprites;
    // The gameplay background per map index, the home screen's map backgrounds, and one
    // picture per item type (indexed by its value).
    SpriteList IngameBg;
    SpriteList MapBg;
    SpriteList ItemSprites;

    // A named sprite of the store, or a face by its number ("12"); null when the store
    // has no such name or its picture is missing (logged once).
    engine::SpritePtr GetSprite(std::string_view name) const;
    // The picture of a tile kind and value: the empty face for an undealt normal tile, the
    // face of the value (the last face for a value past it), the special kinds' pictures,
    // null for the honey bag.
    engine::SpritePtr GetTileSprite(int value, Gameplay::Data::TileType type) const;
    engine::SpritePtr GetItemSprite(ItemType type) const;
    // How many faces the face folder holds.
    int FaceCount() const { return static_cast<int>(NormalSprites.size()); }
    // "Gameplay/Tiles:emptyTile" for "emptyTile"; none for a name the store lacks.
    std::optional<std::string> Reference(std::string_view name) const;

    engine::Resources& GetResources() const { return resources_; }

private:
    engine::SpritePtr LoadReference(const std::string& reference) const;
    void FillList(SpriteList& list, std::vector<std::string> references);

    friend class SingleInstance<ResourcesController, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<ResourcesController> MakeInstance();

    engine::Resources& resources_;
    std::filesystem::path root_;
    // A node of the engine the store was made for: once it is gone, so is that engine (a
    // new one may well sit at the same address).
    engine::NodeRef sentinel_;
    bool hasSentinel_ = false;
    std::map<std::string, std::string, std::less<>> names_;
    mutable std::map<std::string, engine::SpritePtr, std::less<>> cache_;
};

}  // namespace Mahjong
