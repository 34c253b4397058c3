/*
 * Draws the luggage bag: its own picture, a "collected/max" label, and a shelf of jar slots that
 * fills as honey is collected. Build makes the label and grid under the face, after which
 * setCollectedCloth adds missing jars, switches the collected ones on, lays the grid out again and
 * rewrites the label. The vectors jars and slots_ run in parallel: jar i is the child of slot i,
 * and the layout moves and scales only the slots.
 */
#include <algorithm>

#include "board_view/ResourcesController.h"
#include "board_view/Tile.h"

namespace Mahjong::Gameplay {

namespace {
// Where the bag's picture has its label and its shelf for the jars, from the centre of the
// picture, in units of a bag drawn 3.92 by 3.48.
constexpr engine::Vec2 kLabelCentre{-0.02f, 1.42f};
constexpr float kLabelHeight = 0.34f;
constexpr engine::Vec2 kShelfCentre{-0.07f, -0.22f};
constexpr engine::Vec2 kShelfSize{3.2f, 2.45f};
constexpr engine::Vec2 kJarPicture{0.6f, 0.92f};
}  // namespace

// The base Build has to run first, because the label and the grid hang on the face node it
// creates.
void LuggageTile::Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry) {
    Tile::Build(kind, widthCells, heightCells, geometry);
    engine::Node* face = FaceNode();
    engine::Node* label = engine::Node::Create("collectedTileText", face);
    label->SetLocalPosition({kLabelCentre.x, kLabelCentre.y, 0});
    collectedTileText = label->AddBehaviour<engine::Label>("0/0", "", kLabelHeight);
    collectedTileText->SetColor(engine::Color::Hex(0x5a3410));
    grid = engine::Node::Create("grid", face);
    grid->SetLocalPosition({kShelfCentre.x, kShelfCentre.y, 0});
    EnsureJars(DEFAULT_JARS);
    LayoutGrid(DEFAULT_JARS);
}

// Value and type are ignored: the bag keeps the picture that Build chose for it.
void LuggageTile::RefreshImage(int, Data::TileType) {
    if (tileImage && ownPicture_) tileImage->SetSprite(ownPicture_);
}

// Deliberately empty, so the bag's face does not take the darkening fade of
// Tile::playVisualDarken.
void LuggageTile::playVisualDarken() {}

void LuggageTile::EnsureJars(int count) {
    auto& store = ResourcesController::Instance();
    while (static_cast<int>(jars.size()) < count) {
        // The slot is made hidden and LayoutGrid decides whether it shows; the jar inside waits
        // for setCollectedCloth.
        engine::Node* slot = MakeSpriteChild(grid, "slot", store.GetSprite("honeyJarSlot"), false);
        engine::Node* jar = MakeSpriteChild(slot, "jar", store.GetSprite("honeyJar"), false);
        slots_.push_back(slot);
        jars.push_back(jar);
    }
}

void LuggageTile::LayoutGrid(int max) {
    // With max 8 the cells are 1 by 1.53 in 4 columns, so 2 rows make a grid of 4 by 3.06. The
    // shelf would allow a scale of 0.8, but the cap of 0.75 wins.
    cell_ = max == 8 ? engine::Vec2{1, 1.53f} : engine::Vec2{1.3f, 2};
    columns_ = max >= 4 ? max / 2 : 4;
    // A slot per honey tile of the level (and for every jar already shown), centred on the
    // shelf; the grid shrinks to fit.
    int shown = 0;
    for (engine::Node* jar : jars)
        if (jar->ActiveSelf()) ++shown;
    // Zero or negative counts give no cells; rows and usedColumns then fall back to 1, which keeps
    // the divisions below away from zero.
    const int cells = std::max({max, shown, 0});
    const int rows = cells == 0 ? 1 : (cells + columns_ - 1) / columns_;
    const int usedColumns = std::min(columns_, std::max(cells, 1));
    const float gridW = float(usedColumns) * cell_.x, gridH = float(rows) * cell_.y;
    const float scale = std::min({0.75f, kShelfSize.x / gridW, kShelfSize.y / gridH});
    const float jarScale = std::min(0.9f * cell_.x * scale / kJarPicture.x, 0.9f * cell_.y * scale / kJarPicture.y);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const int index = static_cast<int>(i);
        const int row = index / columns_, column = index % columns_;
        const float x = (float(column) + 0.5f - float(usedColumns) / 2) * cell_.x * scale;
        const float y = (float(rows) / 2 - float(row) - 0.5f) * cell_.y * scale;
        slots_[i]->SetLocalPosition({x, y, 0});
        slots_[i]->SetLocalScale({jarScale, jarScale, 1});
        slots_[i]->SetActive(index < cells);
    }
}

void LuggageTile::setCollectedCloth(int collected, int max) {
    if (!grid) return;
    // Room is made for the larger number, so collecting 3 of 2 still has three jars to show. The
    // jars go on before LayoutGrid, which counts them to decide how many slots to open.
    EnsureJars(std::max(max, collected));
    for (int i = 0; i < static_cast<int>(jars.size()) && i < collected; ++i)
        jars[static_cast<std::size_t>(i)]->SetActive(true);
    LayoutGrid(max);
    if (collectedTileText) collectedTileText->SetText(std::to_string(collected) + "/" + std::to_string(max));
}

int LuggageTile::ShownJarCount() const {
    int n = 0;
    // Both flags count, since a jar switched on inside a hidden slot is not on screen.
    for (std::size_t i = 0; i < jars.size(); ++i)
        if (jars[i]->ActiveSelf() && slots_[i]->ActiveSelf()) ++n;
    return n;
}

}  // namespace Mahjong::Gameplay
