/*
 * Builds one JSON object in memory and writes it to Gameplay/SpriteStore.json under the data
 * directory. Most of its values are references made of a picture or atlas path, a colon and a
 * sprite name. The fixed tables supply the named sprites and the item pictures, while the
 * background lists are generated from the map count.
 */
#include "Manifest.h"

#include "Backgrounds.h"
#include "Canvas.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

namespace {
// The sprite store's named sprites, in the order the store lists them, then the
// pieces the tile templates and screens pick up by name.
const std::vector<std::pair<std::string, std::string>> kNamed = {
    {"emptyTile", "Gameplay/Tiles:emptyTile"},
    {"bearTileSprite", "Gameplay/Tiles:bearTileSprite"},
    {"BlockSprite", "Gameplay/Tiles:BlockSprite"},
    {"goldTileSprite", "Gameplay/Tiles:goldTileSprite"},
    {"clothTileSprite", "Gameplay/Tiles:clothTileSprite"},
    {"bombTileSprite", "Gameplay/Tiles:bombTileSprite"},
    {"timeTileSprite", "Gameplay/Tiles:timeTileSprite"},
    {"hintTileSprite", "Gameplay/Tiles:hintTileSprite"},
    {"starTileSprite", "Gameplay/Tiles:starTileSprite"},
    {"itemHighlightSprite", "UI/Icons:itemHighlightSprite"},
    {"itemHintSprite", "UI/Icons:itemHintSprite"},
    {"itemBombSprite", "UI/Icons:itemBombSprite"},
    {"itemShuffleSprite", "UI/Icons:itemShuffleSprite"},
    {"itemTimeSprite", "UI/Icons:itemTimeSprite"},
    {"GoldSprite", "UI/Icons:GoldSprite"},
    {"HeartSprite", "UI/Icons:HeartSprite"},
    {"beeTileSprite", "Gameplay/TileFront:46"},
    // tile templates: big bears, honey bag, wraps, hint glow, editor marks
    {"bigBearSprite", "Gameplay/Tiles:bigBearSprite"},
    {"bigBear2Sprite", "Gameplay/Tiles:bigBear2Sprite"},
    {"luggageSprite", "Gameplay/Tiles:luggageSprite"},
    {"honeyJar", "Gameplay/Tiles:honeyJar"},
    {"honeyJarSlot", "Gameplay/Tiles:honeyJarSlot"},
    {"hintGlow", "Gameplay/Tiles:hintGlow"},
    {"closeLeft", "Gameplay/Tiles:wrapCloseLeft"},
    {"closeRight", "Gameplay/Tiles:wrapCloseRight"},
    {"closeTop", "Gameplay/Tiles:wrapCloseTop"},
    {"closeBottom", "Gameplay/Tiles:wrapCloseBottom"},
    {"openLeft", "Gameplay/Tiles:wrapOpenLeft"},
    {"openRight", "Gameplay/Tiles:wrapOpenRight"},
    {"openTop", "Gameplay/Tiles:wrapOpenTop"},
    {"openBottom", "Gameplay/Tiles:wrapOpenBottom"},
    {"dot", "Gameplay/Tiles:wrapLock"},
    {"singleWrappedSprite", "Gameplay/Tiles:singleWrappedSprite"},
    {"doubleWrappedSprite", "Gameplay/Tiles:doubleWrappedSprite"},
    {"TutorialPointer", "Gameplay/Tiles:tutPointer"},
    // heart packs of the shop and rewards
    {"heartRefillSprite", "UI/Icons:heartRefillSprite"},
    {"heartAddSprite", "UI/Icons:heartAddSprite"},
    {"heartMaxSprite", "UI/Icons:heartMaxSprite"},
    {"heartInfiniteSprite", "UI/Icons:heartInfiniteSprite"},
    // daily reward popup: claimed-day mark and highlight
    {"claimSprite", "UI/Icons:checkMark"},
    {"lightImage", "UI/Effects:glowGold"},
    {"MenuBg", "Backgrounds/MenuBg:MenuBg"},
    {"Curtain", "Backgrounds/Curtain:Curtain"},
    {"AppIcon", "UI/AppIcon:AppIcon"},
};

// One picture per item type, indexed by the type's value (Light 0 .. Bee 14):
// the spin wheel's prize labels and the reward views pick from it.
const char* kItemSprites[] = {
    "UI/Icons:itemHighlightSprite", "UI/Icons:itemHintSprite",  "UI/Icons:itemBombSprite",
    "UI/Icons:itemShuffleSprite",   "UI/Icons:itemTimeSprite",  "Gameplay/Tiles:starTileSprite",
    "Gameplay/Tiles:bombTileSprite", "Gameplay/Tiles:timeTileSprite", "Gameplay/Tiles:hintTileSprite",
    "UI/Icons:GoldSprite",          "UI/Icons:heartRefillSprite", "UI/Icons:heartAddSprite",
    "UI/Icons:heartMaxSprite",      "UI/Icons:heartInfiniteSprite", "Gameplay/TileFront:46"};

// Builds a JSON array with one reference per map, so the position in the array is the map's number
// counted from zero. For the stem MapBg and ten maps it runs from "Backgrounds/MapBg0:MapBg0" to
// "Backgrounds/MapBg9:MapBg9". The stem has to match the names of the background pictures, since
// it forms both halves of the reference.
std::string list(const std::string& stem) {
    std::ostringstream o;
    o << "[";
    for (int m = 0; m < kMapCount; ++m)
        o << (m ? "," : "") << "\"Backgrounds/" << stem << m << ":" << stem << m << "\"";
    o << "]";
    return o.str();
}
}  // namespace

// Nothing touches the disk until the whole text is ready, and a failed write throws from
// writeTextFile. An existing file is replaced.
void writeManifest(const std::filesystem::path& dataDir) {
    std::ostringstream o;
    o << "{\n\"faces\":\"Gameplay/TileFront\",\n";
    // Each pair ends with a comma, which is valid JSON only because further keys always follow
    // this loop. Names and references are written unescaped, so the table must stay free of quotes
    // and backslashes, and a repeated name would produce a duplicate key.
    for (const auto& [name, ref] : kNamed) o << "\"" << name << "\":\"" << ref << "\",\n";
    o << "\"IngameBg\":" << list("IngameBg") << ",\n";
    o << "\"MapBg\":" << list("MapBg") << ",\n";
    // These entries carry no names, so their order is their meaning: index 9 is GoldSprite and
    // index 14 the tile front 46. Inserting a picture in the middle of the table would shift every
    // later item type to the wrong one.
    o << "\"ItemSprites\":[";
    bool first = true;
    for (const char* ref : kItemSprites) {
        o << (first ? "" : ",") << "\"" << ref << "\"";
        first = false;
    }
    o << "]\n}\n";
    // The directory is created first because opening an output file does not create missing
    // folders.
    ensureDir(dataDir / "Gameplay");
    writeTextFile(dataDir / "Gameplay" / "SpriteStore.json", o.str());
}

}  // namespace assetgen
