#pragma once
// Read-only shipped resources under the data root, addressed by path without extension:
// "Data/LevelData/level12" is <root>/Data/LevelData/level12.json.
//
// Sprites: a path P is either one picture <root>/P.png (one sprite named after the file,
// pivot in the centre, 100 pixels per unit) or an atlas <root>/P.atlas.json that cuts
// the picture beside it into named sprites:
//   {"image":"TileFront.png","pixelsPerUnit":100,
//    "sprites":[{"name":"1","x":0,"y":0,"w":120,"h":160,"pivotX":0.5,"pivotY":0.5,
//                "border":[0,0,0,0]}]}
// x and y from the picture's top-left; pivotY from the bottom; border is the nine-slice
// left, top, right, bottom in pixels. A damaged atlas is logged with its file name and
// gives no sprites.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <string_view>
#include <vector>

#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "utils/SingleInstance.h"

namespace engine {

class Resources : public Mahjong::SingleInstance<Resources> {
public:
    Resources(RenderBackend* renderer, std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root);

    // A text resource (.json, .txt, or the exact name); nullopt and a log line naming the
    // file when it is missing or unreadable.
    std::optional<std::string> LoadText(std::string_view path) const;
    bool Exists(std::string_view path) const;

    // Every sprite of P in order (one for a single picture); empty when P is missing.
    std::vector<SpritePtr> LoadAll(std::string_view path);
    // One sprite by name (a single picture answers to its file name); null when missing.
    SpritePtr Load(std::string_view path, std::string_view name);
    // The single picture P, or the first sprite of atlas P.
    SpritePtr Load(std::string_view path);

    // A font (.ttf, .otf or .ttc) at a pixel size; with an empty path, the default font:
    // the first face under <root>/fonts, else the system's DejaVu Sans.
    std::shared_ptr<Font> LoadFont(std::string_view path, int pixelSize);
    // The file of an audio clip (.ogg, .wav, .mp3), or empty when there is none.
    std::filesystem::path AudioClipPath(std::string_view path) const;

    // Forgets cached sprites and fonts (textures are freed when no sprite holds them).
    void Clear();
    // Forgets the pictures that nothing outside the cache holds, so that their textures are
    // freed: the engine calls it once a new scene has started, and the pictures only the
    // last scene showed (another map's background, say) do not stay in memory. Pictures
    // still in use stay cached, so none is ever loaded twice. Returns how many it forgot.
    std::size_t Trim();
    // A scene is about to be built (the one before it is gone): the pictures nothing holds
    // that it did not ask for the last time it was shown are forgotten now, before it loads
    // its own, so that the scene before's pictures never stand in memory beside its. The
    // first time a scene is built nothing is known of it, and Trim lets go after it starts.
    // Returns how many it forgot.
    std::size_t EnterScene(std::string_view scene);

private:
    std::vector<SpritePtr>* Cached(std::string_view path);
    // Whether nothing outside the cache holds these sprites or their textures.
    static bool Unheld(const std::vector<SpritePtr>& list);
    // Forgets the pictures nothing holds, but those `keep` names; how many were forgotten.
    std::size_t ForgetUnheld(const std::function<bool(const std::string&)>& keep);
    std::filesystem::path DefaultFontFile() const;

    RenderBackend* renderer_;
    std::filesystem::path root_;
    std::map<std::string, std::vector<SpritePtr>, std::less<>> sprites_;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts_;
    // The pictures each scene asked for while it was shown, and the scene shown now.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> shown_by_;
    std::string scene_;
};

// Reads an atlas description; the sprites get no texture. Error names the problem.
struct AtlasDescription {
    std::string image;
    float pixelsPerUnit = 100;
    std::vector<Sprite> sprites;
};
std::optional<AtlasDescription> ParseAtlas(std::string_view json, std::string* error);

}  // namespace engine
