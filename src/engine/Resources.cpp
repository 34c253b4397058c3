/*
 * Finds text, sprites, fonts and sound files by path under one data root and caches the sprites
 * and fonts. Sprite requests pass through Cached, which reads an atlas or a single picture on the
 * first request and notes the path under the current scene. EnterScene and Trim later drop entries
 * that Unheld finds nobody outside the cache is using. Failures are logged and come back as null
 * or empty results, and a failed sprite or font load is remembered until Clear.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "utils/FileIO.h"
#include "utils/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The file of a resource path with one of the given extensions, or empty.
fs::path Resolve(const fs::path& root, std::string_view path, std::initializer_list<const char*> extensions) {
    // The order of the extensions is the priority: the first one that names a regular file wins,
    // and an empty extension tries the path as it was given.
    for (const char* ext : extensions) {
        fs::path candidate = root / (std::string(path) + ext);
        if (IsFile(candidate)) return candidate;
    }
    return {};
}

// A resource path must stay under the data root.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    fs::path p{std::string(path)};
    // Compares whole path components, so "a..b" passes, while "a/../b" is refused even though it
    // would end up inside the root.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
// A number of a sane size for pixels and fractions (keeps huge values from overflowing).
std::optional<float> Number(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Written as a negated comparison so that NaN is refused too. The limit also lies below 2^24
    // (16,777,216), so whole pixel numbers stay exact as floats.
    if (!(std::fabs(d) <= 1e7)) return std::nullopt;
    return static_cast<float>(d);
}
}  // namespace

// All or nothing: the first fault found ends the parse with its message in error, which may be
// null. The sprites come back without a texture, and Cached sets it once the picture is loaded.
std::optional<AtlasDescription> ParseAtlas(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AtlasDescription> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The false turns exceptions off; malformed text gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    AtlasDescription out;
    if (!j.contains("image") || !j["image"].is_string() || j["image"].get<std::string>().empty())
        return fail("\"image\" must name the picture");
    out.image = j["image"].get<std::string>();
    if (out.image.find("..") != std::string::npos || out.image.front() == '/')
        return fail("\"image\" must be a file beside the atlas");
    // Read before the sprites because each one copies the value; when it is absent the default of
    // AtlasDescription stands.
    if (j.contains("pixelsPerUnit")) {
        const auto ppu = Number(j["pixelsPerUnit"]);
        if (!ppu || !(*ppu > 0)) return fail("\"pixelsPerUnit\" must be a positive number");
        out.pixelsPerUnit = *ppu;
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) return fail("\"sprites\" must be an array");
    std::set<std::string> names;
    std::size_t index = 0;
    for (const auto& s : j["sprites"]) {
        // Counts from zero, so "sprite 0" is the first; messages use this until the sprite's name
        // is known.
        const std::string where = "sprite " + std::to_string(index++);
        if (!s.is_object()) return fail(where + " is not an object");
        Sprite sp;
        if (!s.contains("name") || !s["name"].is_string()) return fail(where + " has no \"name\"");
        sp.name = s["name"].get<std::string>();
        // Load by name returns the first match, so a second sprite of the same name could not be
        // reached.
        if (!names.insert(sp.name).second) return fail("sprite \"" + sp.name + "\" appears twice");
        float r[4];
        const char* keys[4] = {"x", "y", "w", "h"};
        for (int k = 0; k < 4; ++k) {
            // A missing key, a value that is not a number and one beyond the limit of Number all
            // end here as an empty optional.
            const auto v = s.contains(keys[k]) ? Number(s[keys[k]]) : std::nullopt;
            if (!v) return fail("sprite \"" + sp.name + "\" has no number \"" + keys[k] + "\"");
            r[k] = *v;
        }
        sp.rect = {r[0], r[1], r[2], r[3]};
        // Only the lower bounds can be tested here, since the picture's size is not known yet;
        // Cached tests the right and bottom edges.
        if (sp.rect.x < 0 || sp.rect.y < 0 || !(sp.rect.w > 0) || !(sp.rect.h > 0))
            return fail("sprite \"" + sp.name + "\" has a negative or empty rectangle");
        // The middle of the sprite unless the atlas says otherwise; either coordinate may be given
        // alone, and values outside 0 to 1 are accepted.
        float pivot[2] = {0.5f, 0.5f};
        const char* pivotKeys[2] = {"pivotX", "pivotY"};
        for (int k = 0; k < 2; ++k) {
            if (!s.contains(pivotKeys[k])) continue;
            const auto v = Number(s[pivotKeys[k]]);
            if (!v) return fail("sprite \"" + sp.name + "\": \"" + pivotKeys[k] + "\" must be a number");
            pivot[k] = *v;
        }
        sp.pivot = {pivot[0], pivot[1]};
        if (s.contains("border")) {
            const auto& b = s["border"];
            if (!b.is_array() || b.size() != 4)
                return fail("sprite \"" + sp.name + "\": \"border\" must be four numbers");
            for (std::size_t i = 0; i < 4; ++i) {
                const auto v = Number(b[i]);
                if (!v || *v < 0)
                    return fail("sprite \"" + sp.name + "\": \"border\" must be four numbers of zero or more");
                sp.border[i] = *v;
            }
            // Entries 0 and 2 share the width, 1 and 3 the height. With a width of 40, borders of
            // 20 and 20 pass and leave no middle, while 20 and 21 are refused.
            if (sp.border[0] + sp.border[2] > sp.rect.w || sp.border[1] + sp.border[3] > sp.rect.h)
                return fail("sprite \"" + sp.name + "\": \"border\" is wider than the sprite");
        }
        sp.pixelsPerUnit = out.pixelsPerUnit;
        out.sprites.push_back(std::move(sp));
    }
    return out;
}

// The renderer may be null: text and path lookups still work, but sprite lists stay empty and
// fonts null.
Resources::Resources(RenderBackend* renderer, std::filesystem::path root)
    : renderer_(renderer), root_(std::move(root)) {}

Resources::~Resources() = default;

// Cache keys are paths relative to the root, so entries from the old root would otherwise answer
// for files of the new one.
void Resources::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    Clear();
}

// Sprites and fonts held elsewhere live on through their shared pointers. The record of which
// scene showed which path is kept.
void Resources::Clear() {
    sprites_.clear();
    fonts_.clear();
}

// Reads the file again on each call; nothing is cached here.
std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (!SafePath(path)) {
        Mahjong::Log::Error("resource path \"" + std::string(path) + "\" leaves the data folder");
        return std::nullopt;
    }
    fs::path file = Resolve(root_, path, {".json", ".txt", ".bytes", ""});
    if (file.empty()) {
        Mahjong::Log::Error("resource \"" + std::string(path) + "\" not found under " + root_.string());
        return std::nullopt;
    }
    std::string error;
    auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_DATA_FILE_BYTES, &error);
    if (!text) Mahjong::Log::Error("cannot read " + file.string() + ": " + error);
    return text;
}

// Unlike the loads, this logs nothing, and it does not open the file: a broken atlas still exists.
bool Resources::Exists(std::string_view path) const {
    return SafePath(path) && !Resolve(root_, path, {".json", ".txt", ".bytes", ".png", ".atlas.json", ""}).empty();
}

// The result is never null. A path that cannot be loaded gets an empty list stored under it, so
// its error is logged once and the disk is not searched again.
std::vector<SpritePtr>* Resources::Cached(std::string_view path) {
    // Done before the cache lookup, so a picture loaded by an earlier scene also counts as shown
    // by this one.
    if (!scene_.empty()) {
        auto& shown = shown_by_[scene_];
        if (shown.find(path) == shown.end()) shown.emplace(path);
    }
    if (auto it = sprites_.find(path); it != sprites_.end()) return &it->second;
    // A new scene loads its pictures while the last one's are still cached (they are let go
    // once it has started): what the renderer made to draw those faster goes first, so that
    // it never stands in memory beside the new scene's pictures.
    for (auto& [key, cached] : sprites_)
        if (Unheld(cached))
            for (const auto& sp : cached)
                if (sp->texture) sp->texture->ReleaseCopies();
    std::vector<SpritePtr> list;
    const std::string key(path);
    if (!SafePath(path)) {
        Mahjong::Log::Error("sprite path \"" + key + "\" leaves the data folder");
        return &sprites_[key];
    }
    const fs::path atlas = root_ / (key + ".atlas.json");
    const fs::path single = root_ / (key + ".png");
    // An atlas takes precedence over a single picture of the same path.
    if (IsFile(atlas)) {
        std::string error;
        auto text = Mahjong::FileIO::ReadFile(atlas, Mahjong::FileIO::MAX_DATA_FILE_BYTES, &error);
        std::optional<AtlasDescription> desc;
        if (text) desc = ParseAtlas(*text, &error);
        if (!desc) {
            Mahjong::Log::Error("sprite atlas " + atlas.string() + ": " + error);
        } else {
            // The picture's name is relative to the atlas's own folder: "ui/icons" naming
            // "icons.png" loads "ui/icons.png" under the root.
            const fs::path image = atlas.parent_path() / desc->image;
            auto texture = renderer_ ? renderer_->LoadTexture(image, &error) : nullptr;
            if (!texture) {
                Mahjong::Log::Error("sprite atlas " + atlas.string() + ": cannot load its picture " + image.string() +
                                    ": " + error);
            } else {
                for (auto& sp : desc->sprites) {
                    // In a picture 256 wide, x 240 with w 16 just fits and w 17 does not. One
                    // sprite outside empties the whole list, including those already accepted.
                    if (sp.rect.x + sp.rect.w > float(texture->Width()) ||
                        sp.rect.y + sp.rect.h > float(texture->Height())) {
                        Mahjong::Log::Error("sprite atlas " + atlas.string() + ": sprite \"" + sp.name +
                                            "\" lies outside its picture");
                        list.clear();
                        break;
                    }
                    sp.texture = texture;
                    list.push_back(std::make_shared<const Sprite>(sp));
                }
            }
        }
    } else if (IsFile(single)) {
        std::string error;
        auto texture = renderer_ ? renderer_->LoadTexture(single, &error) : nullptr;
        if (!texture) {
            Mahjong::Log::Error("cannot load picture " + single.string() + ": " + error);
        } else {
            Sprite sp;
            // The file name without folder or extension, so "ui/button" is found by the name
            // "button".
            sp.name = single.stem().string();
            sp.texture = texture;
            sp.rect = {0, 0, float(texture->Width()), float(texture->Height())};
            list.push_back(std::make_shared<const Sprite>(sp));
        }
    } else {
        Mahjong::Log::Error("sprite \"" + key + "\" not found under " + root_.string());
    }
    return &(sprites_[key] = std::move(list));
}

// The returned copy shares ownership of the sprites, so the entry counts as held for as long as
// the caller keeps it.
std::vector<SpritePtr> Resources::LoadAll(std::string_view path) { return *Cached(path); }

// An empty list answers false, which keeps remembered failures in the cache when unused entries
// are dropped.
bool Resources::Unheld(const std::vector<SpritePtr>& list) {
    // Only the cache holds each sprite, and only these sprites hold their textures: a
    // texture still shown through a copied sprite keeps the entry (forgetting it would
    // load the picture a second time beside the one on screen).
    bool unused = !list.empty();
    // Counts how many sprites of this list share each texture. Three sprites of one atlas give 3,
    // matching a use count of 3; a copied sprite elsewhere raises that to 4 and the entry stays.
    std::map<const Texture*, long> holders;
    for (const auto& sp : list) {
        if (sp.use_count() != 1) unused = false;
        if (sp->texture) ++holders[sp->texture.get()];
    }
    for (const auto& sp : list)
        if (unused && sp->texture && sp->texture.use_count() != holders[sp->texture.get()]) unused = false;
    return unused;
}

// Drops the entries that keep does not ask for and that nobody holds. The result counts cache
// entries, that is paths, not sprites or textures.
std::size_t Resources::ForgetUnheld(const std::function<bool(const std::string&)>& keep) {
    std::size_t forgotten = 0;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (!keep(it->first) && Unheld(it->second)) {
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = sprites_.erase(it);
            ++forgotten;
        } else {
            ++it;
        }
    }
#if defined(__GLIBC__)
    // What the pictures let go of leaves the heap's free memory too, not only the cache.
    if (forgotten > 0) malloc_trim(0);
#endif
    return forgotten;
}

// Ignores what the current scene has shown; a dropped path is read from disk again at its next
// request.
std::size_t Resources::Trim() {
    return ForgetUnheld([](const std::string&) { return false; });
}

// Makes later sprite requests count for this scene, then drops what it is not known to show. Enter
// A and load p, enter B and load q: B's first visit drops nothing, as it has no record yet.
// Entering A again keeps p and drops q if nobody holds it.
std::size_t Resources::EnterScene(std::string_view scene) {
    scene_ = std::string(scene);
    auto known = shown_by_.find(scene);
    if (known == shown_by_.end()) return 0;
    const auto& shown = known->second;
    return ForgetUnheld([&shown](const std::string& path) { return shown.find(path) != shown.end(); });
}

// An unknown name gives null without a log entry; a path that fails to load is logged by Cached.
SpritePtr Resources::Load(std::string_view path, std::string_view name) {
    for (auto& s : *Cached(path))
        if (s->name == name) return s;
    return nullptr;
}

// For an atlas this is the first sprite in file order, for a single picture the whole of it.
SpritePtr Resources::Load(std::string_view path) {
    auto* list = Cached(path);
    return list->empty() ? nullptr : list->front();
}

std::filesystem::path Resources::DefaultFontFile() const {
    std::error_code ec;
    std::vector<fs::path> faces;
    // A missing fonts folder sets ec and the loop does not run, leaving the system faces to be
    // tried. Subfolders are not searched.
    for (auto it = fs::directory_iterator(root_ / "fonts", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const auto ext = it->path().extension();
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") faces.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the same set of files give the same default
    // font.
    std::sort(faces.begin(), faces.end());
    if (!faces.empty()) return faces.front();
    for (const char* system : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (IsFile(system)) return system;
    return {};
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path, int pixelSize) {
    // Clamped before the key is made, so sizes 512 and 600 share one cached font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(std::string(path), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // An empty path asks for the default face. A named font is given without its extension, as the
    // bare path is not tried.
    fs::path file = path.empty() ? DefaultFontFile()
                                 : (SafePath(path) ? Resolve(root_, path, {".ttf", ".otf", ".ttc"}) : fs::path{});
    std::shared_ptr<Font> font;
    if (file.empty()) {
        Mahjong::Log::Error("font \"" + std::string(path) + "\" not found under " + root_.string());
    } else if (renderer_) {
        std::string error;
        font = renderer_->LoadFont(file, pixelSize, &error);
        if (!font) Mahjong::Log::Error("cannot load font " + file.string() + ": " + error);
    }
    fonts_[key] = font;  // a missing font is looked for once
    return font;
}

// Finds the file without opening it; a refused path and a missing clip both give an empty path,
// with nothing logged.
std::filesystem::path Resources::AudioClipPath(std::string_view path) const {
    if (!SafePath(path)) return {};
    return Resolve(root_, path, {".ogg", ".wav", ".mp3"});
}

}  // namespace engine
