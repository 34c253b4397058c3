/*
 * Reads the sprite store's JSON into names and lists, loads the numbered faces at once, and hands
 * out the other pictures on demand. The constructor only notes references for named sprites and
 * list entries; GetSprite and SpriteList load them through LoadReference on first request and
 * remember the result, a failure included. Tile pictures come straight from the face map for
 * positive normal values, and by way of ResourcesHelper's names otherwise. Building the store also
 * sets the face count that ResourcesHelper shares with other code, and destroying it restores the
 * default.
 */
#include "board_view/ResourcesController.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "board/ResourcesHelper.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "utils/Log.h"

namespace Mahjong {

using Gameplay::Data::TileType;

namespace {

// Accepts a whole decimal number and nothing else: "12" gives 12, while "12a", "+1", an empty text
// or a number too large for int gives none.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::unique_ptr<ResourcesController> ResourcesController::MakeInstance() {
    auto store = std::make_unique<ResourcesController>(engine::Resources::Instance());
    // A store made while no world exists gets no sentinel, and StillCurrent then goes by the
    // address and the data folder alone.
    store->hasSentinel_ = engine::World::Current() != nullptr;
    if (store->hasSentinel_) {
        engine::Node* node = engine::Node::Create("ResourcesController");
        // The node must outlive scene changes, or the next scene would make a good store look out
        // of date and have it rebuilt.
        node->SurviveSceneChanges();
        store->sentinel_ = node->Ref();
    }
    return store;
}

// The old store's sprites belong to the old renderer: a store out of date is made again.
bool ResourcesController::StillCurrent() const {
    const engine::Resources& now = engine::Resources::Instance();
    return &now == &resources_ && now.Root() == root_ && (!hasSentinel_ || sentinel_);
}

ResourcesController::~ResourcesController() {
    if (sentinel_) sentinel_->Destroy();
    // The count lives outside this object, so it has to be put back when the faces it was taken
    // from go away.
    ResourcesHelper::SetFaceSpriteCount(ResourcesHelper::DEFAULT_FACE_SPRITE_COUNT);
}

ResourcesController::ResourcesController(engine::Resources& resources)
    : resources_(resources), root_(resources.Root()) {
    std::string faceFolder(DEFAULT_FACE_FOLDER);
    const std::string storeFile = std::string(STORE_RESOURCE_PATH) + ".json";
    if (auto text = resources_.LoadText(STORE_RESOURCE_PATH)) {
        // Exceptions are turned off for the parse: broken text yields a discarded value, which
        // fails the object test below and is logged rather than thrown.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object()) {
            Log::Error(storeFile + ": the sprite store is not a JSON object; no named sprites");
        } else {
            for (const auto& [key, value] : json.items()) {
                if (value.is_string()) {
                    // The key "faces" names the folder to load the faces from and is not kept as a
                    // sprite name.
                    if (key == "faces")
                        faceFolder = value.get<std::string>();
                    else
                        names_.emplace(key, value.get<std::string>());
                } else if (value.is_array()) {
                    std::vector<std::string> refs;
                    // An entry that is not a string becomes an empty reference instead of being
                    // dropped, so the entries after it keep their index.
                    for (const auto& entry : value)
                        refs.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
                    if (key == "IngameBg") FillList(IngameBg, std::move(refs));
                    else if (key == "MapBg") FillList(MapBg, std::move(refs));
                    else if (key == "ItemSprites") FillList(ItemSprites, std::move(refs));
                } else {
                    Log::Error(storeFile + ": \"" + key + "\" is neither a sprite nor a list of sprites");
                }
            }
        }
    } else {
        Log::Error(storeFile + ": the sprite store cannot be read; no named sprites");
    }
    // Run again for the three lists so that one absent from the JSON also gets its owner and
    // matching cache sizes. The references are handed back unchanged, and nothing has been loaded
    // yet that could be lost.
    FillList(IngameBg, std::move(IngameBg.refs_));
    FillList(MapBg, std::move(MapBg.refs_));
    FillList(ItemSprites, std::move(ItemSprites.refs_));

    for (const auto& sprite : resources_.LoadAll(faceFolder)) {
        if (!sprite) continue;
        if (auto value = parseInt(sprite->name)) {
            // Two names with the same number, such as "1" and "01", share one key, and the sprite
            // that comes later replaces the earlier.
            NormalSprites[*value] = sprite;
        } else {
            Log::Error(faceFolder + ": face sprite \"" + sprite->name + "\" is not named by a number; skipped");
        }
    }
    Log::Info("total normal sprite: " + std::to_string(NormalSprites.size()));
    // A value past the last face shows the last face, here and in the name tables.
    ResourcesHelper::SetFaceSpriteCount(NormalSprites.empty() ? ResourcesHelper::DEFAULT_FACE_SPRITE_COUNT
                                                              : NormalSprites.rbegin()->first);
}

// Keeps refs_, cache_ and tried_ at one length, which operator[] relies on when it checks the
// index against refs_ alone. The list points back to this store, so it must not be used after the
// store is gone.
void ResourcesController::FillList(SpriteList& list, std::vector<std::string> references) {
    list.owner_ = this;
    list.refs_ = std::move(references);
    list.cache_.assign(list.refs_.size(), nullptr);
    list.tried_.assign(list.refs_.size(), false);
}

engine::SpritePtr ResourcesController::SpriteList::operator[](std::size_t i) const {
    if (i >= refs_.size() || !owner_) return nullptr;
    // The flag is separate from the cached pointer because null is also a valid outcome: a missing
    // picture is looked up and logged once, not on each access.
    if (!tried_[i]) {
        tried_[i] = true;
        cache_[i] = owner_->LoadReference(refs_[i]);
    }
    return cache_[i];
}

engine::SpritePtr ResourcesController::SpriteList::ClampedAt(long long i) const {
    if (i < 0 || refs_.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(i);
    // With three entries, index 1 gives entry 1 and index 7 gives entry 2.
    return (*this)[index < refs_.size() ? index : refs_.size() - 1];
}

engine::SpritePtr ResourcesController::LoadReference(const std::string& reference) const {
    // Split at the last colon: "Gameplay/Tiles:emptyTile" asks for "emptyTile" in
    // "Gameplay/Tiles". Without a colon the whole text is the path.
    const auto colon = reference.rfind(':');
    engine::SpritePtr sprite;
    if (colon == std::string::npos)
        sprite = resources_.Load(reference);
    else
        sprite = resources_.Load(std::string_view(reference).substr(0, colon),
                                 std::string_view(reference).substr(colon + 1));
    if (!sprite) Log::Error("sprite store: no picture for \"" + reference + "\"");
    return sprite;
}

std::optional<std::string> ResourcesController::Reference(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

engine::SpritePtr ResourcesController::GetSprite(std::string_view name) const {
    // A numeric name is looked up among the faces exactly, without the fallback to a lower face
    // that GetTileSprite has, and a miss is not logged.
    if (auto value = parseInt(name)) {
        auto it = NormalSprites.find(*value);
        return it == NormalSprites.end() ? nullptr : it->second;
    }
    if (auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
    engine::SpritePtr sprite;
    if (auto it = names_.find(name); it != names_.end())
        sprite = LoadReference(it->second);
    else
        Log::Error("sprite store: no sprite named \"" + std::string(name) + "\"");
    // Null is stored too, so an unknown name or missing picture is reported only the first time.
    cache_.emplace(std::string(name), sprite);
    return sprite;
}

engine::SpritePtr ResourcesController::GetTileSprite(int value, TileType type) const {
    // Takes the highest face not above the value. With faces 1, 2 and 5, value 4 gives face 2 and
    // value 9 gives face 5.
    if (type == TileType::normal && value > 0) {
        // The last face for a value past it; a gap in the faces falls back the same way.
        auto it = NormalSprites.upper_bound(value);
        // No face is at or below the value, or there are no faces; stepping back from begin would
        // be undefined.
        if (it == NormalSprites.begin()) return nullptr;
        return std::prev(it)->second;
    }
    auto name = ResourcesHelper::GetTileSprite(value, type, FaceCount());
    return name ? GetSprite(*name) : nullptr;
}

engine::SpritePtr ResourcesController::GetItemSprite(ItemType type) const {
    auto name = ResourcesHelper::GetItemSprite(type);
    return name ? GetSprite(*name) : nullptr;
}

}  // namespace Mahjong
