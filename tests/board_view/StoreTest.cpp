// The sprite store: faces by value, the named sprites of the store file, the lists.

#include <fstream>

#include "BoardViewFixture.h"
#include "board/ResourcesHelper.h"
#include "utils/Log.h"

namespace boardviewtest {
namespace {

using Mahjong::ItemType;
using Mahjong::ResourcesController;
using Mahjong::Gameplay::Data::TileType;

class StoreTest : public BoardViewTest {};

// Turns a null sprite into readable text, so a table of expected names can also hold the cases
// that have no sprite.
std::string nameOf(const engine::SpritePtr& s) { return s ? s->name : "<none>"; }

TEST_F(StoreTest, LoadsEveryFaceByValueAndLogsTheCount) {
    Mahjong::LogCapture log;
    // Dropping the store after the capture has begun makes the next Instance() call load inside
    // it, so the count line is caught.
    ResourcesController::ResetInstance();
    auto& store = ResourcesController::Instance();
    EXPECT_EQ(store.NormalSprites.size(), 66u);
    // With integer keys in order, 66 entries running from 1 to 66 leave no room for a gap: every
    // face number is present.
    EXPECT_EQ(store.NormalSprites.begin()->first, 1);
    EXPECT_EQ(store.NormalSprites.rbegin()->first, 66);
    EXPECT_TRUE(log.Contains("total normal sprite: 66")) << log.Text();
    EXPECT_EQ(&ResourcesController::Instance(), &store);  // one store while the engine stays
}

TEST_F(StoreTest, ANewEngineGetsANewStore) {
    // Loads the store before the capture starts; otherwise the first load would log its count
    // inside the block that expects silence.
    ResourcesController::Instance();
    {
        Mahjong::LogCapture log;
        ResourcesController::Instance();
        EXPECT_FALSE(log.Contains("total normal sprite")) << "one store while the engine lives";
    }
    // An engine going away takes its nodes with it, even one that survives scene changes;
    // a later engine may sit at the same address, and still gets a store of its own.
    game().GetWorld().DestroyAll();
    {
        // DestroyAll has just removed the nodes of a running engine, so the count line must appear
        // again: the store is reloaded without a ResetInstance call.
        Mahjong::LogCapture log;
        ResourcesController::Instance();
        EXPECT_TRUE(log.Contains("total normal sprite: 66"));
    }
    const engine::SpritePtr before = ResourcesController::Instance().NormalSprites.at(1);
    // The new engine has its own resources, so the root is set again before the store is asked
    // for. ResetInstance is left out on purpose: the change of engine alone has to bring new
    // sprites.
    StartEngine(kStep);
    game().GetResources().SetRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    EXPECT_NE(ResourcesController::Instance().NormalSprites.at(1), before)
        << "sprites of the old renderer are not drawn by the new one";
}

TEST_F(StoreTest, TileSpritesByKindAndValue) {
    auto& store = ResourcesController::Instance();
    // For normal tiles the value picks the face: 0 is the empty tile, and anything past the last
    // face is held at it, so 70 and 1000 both give "66". Other kinds ignore the value, as
    // smallBear with 3 and gold with 9 show. The luggage kind and an unknown kind such as 99 give
    // null.
    struct Case {
        int value;
        TileType type;
        const char* sprite;
    } cases[] = {
        {0, TileType::normal, "emptyTile"},      {1, TileType::normal, "1"},
        {46, TileType::normal, "46"},            {66, TileType::normal, "66"},
        {70, TileType::normal, "66"},            {1000, TileType::normal, "66"},
        {3, TileType::smallBear, "bearTileSprite"}, {0, TileType::bigBear, "bearTileSprite"},
        {0, TileType::bigBear2, "bearTileSprite"},  {0, TileType::block, "BlockSprite"},
        {9, TileType::gold, "goldTileSprite"},   {0, TileType::cloth, "clothTileSprite"},
        {0, TileType::bomb, "bombTileSprite"},   {0, TileType::time, "timeTileSprite"},
        {0, TileType::hint, "hintTileSprite"},   {0, TileType::star, "starTileSprite"},
        {0, TileType::luggage, "<none>"},        {0, static_cast<TileType>(99), "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(store.GetTileSprite(c.value, c.type)), c.sprite)
            << "value " << c.value << " type " << static_cast<int>(c.type);
}

TEST_F(StoreTest, ItemSpritesAndLists) {
    auto& store = ResourcesController::Instance();
    EXPECT_EQ(nameOf(store.GetItemSprite(ItemType::Bomb)), "itemBombSprite");
    EXPECT_EQ(nameOf(store.GetItemSprite(ItemType::ComboTile)), "starTileSprite");
    EXPECT_EQ(nameOf(store.GetItemSprite(ItemType::InfiniteHeart)), "HeartSprite");
    EXPECT_EQ(nameOf(store.GetItemSprite(ItemType::Bee)), "46");  // the bee face
    EXPECT_EQ(store.GetItemSprite(static_cast<ItemType>(77)), nullptr);

    ASSERT_EQ(store.IngameBg.size(), 10u);
    EXPECT_EQ(nameOf(store.IngameBg[3]), "IngameBg3");
    // Plain indexing past the end gives null, while ClampedAt holds 15 at the last of ten entries,
    // index 9. A negative index is not raised to 0 but gives null.
    EXPECT_EQ(store.IngameBg[10], nullptr);
    EXPECT_EQ(nameOf(store.IngameBg.ClampedAt(15)), "IngameBg9");
    EXPECT_EQ(store.IngameBg.ClampedAt(-1), nullptr);
    EXPECT_EQ(store.MapBg.size(), 10u);
    ASSERT_EQ(store.ItemSprites.size(), 15u);
    // The list is indexed by the numeric value of ItemType, so its order in the store file has to
    // follow the enum.
    EXPECT_EQ(nameOf(store.ItemSprites[static_cast<int>(ItemType::Shuffle)]), "itemShuffleSprite");
}

TEST_F(StoreTest, UnknownNamesAndAMissingPictureAreNullAndLogged) {
    Mahjong::LogCapture log;
    auto& store = ResourcesController::Instance();
    EXPECT_EQ(store.GetSprite("noSuchSprite"), nullptr);
    EXPECT_TRUE(log.Contains("noSuchSprite"));
    EXPECT_EQ(store.GetSprite("999"), nullptr);  // a face number past the folder
}

// A data folder of its own: three faces, a store naming a picture that is not there, and
// then a damaged store.
TEST_F(StoreTest, FewerFacesClampToTheLastAndADamagedStoreIsReported) {
    // The real picture is copied in so that the hand-written atlas has an image to cut its faces
    // from.
    std::filesystem::copy_file(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data/Gameplay/TileFront.png",
                               data_ / "TileFront.png");
    // Four sprites, of which "x" reuses the rectangle of "2". Only names that are numbers count as
    // faces, so the store should report three.
    WriteFile("Faces.atlas.json",
              R"({"image":"TileFront.png","pixelsPerUnit":100,"sprites":[)"
              R"({"name":"1","x":2,"y":2,"w":140,"h":180,"pivotX":0.5,"pivotY":0.5,"border":[0,0,0,0]},)"
              R"({"name":"2","x":144,"y":2,"w":140,"h":180,"pivotX":0.5,"pivotY":0.5,"border":[0,0,0,0]},)"
              R"({"name":"x","x":144,"y":2,"w":140,"h":180,"pivotX":0.5,"pivotY":0.5,"border":[0,0,0,0]},)"
              R"({"name":"3","x":286,"y":2,"w":140,"h":180,"pivotX":0.5,"pivotY":0.5,"border":[0,0,0,0]}]})");
    // Both references point to atlases this folder does not have, one as a single sprite and one
    // as a list entry.
    WriteFile("Gameplay/SpriteStore.json", R"({"faces":"Faces","emptyTile":"Nowhere:emptyTile","IngameBg":["A:B"]})");
    game().GetResources().SetRoot(data_);
    {
        Mahjong::LogCapture log;
        auto& store = ResourcesController::Instance();  // the data folder changed: a new store
        EXPECT_EQ(store.FaceCount(), 3);
        EXPECT_TRUE(log.Contains("total normal sprite: 3"));
        EXPECT_TRUE(log.Contains("\"x\"")) << "a face not named by a number is reported";
        // With three faces, value 5 is held at 3. The helper that works with names has to give the
        // same answer as the store.
        EXPECT_EQ(nameOf(store.GetTileSprite(5, TileType::normal)), "3");
        EXPECT_EQ(Mahjong::ResourcesHelper::GetTileSprite(5, TileType::normal), "3");
        // Value 0 asks for the empty tile, whose picture is absent here; the result is null and
        // does not fall back to a face.
        EXPECT_EQ(store.GetTileSprite(0, TileType::normal), nullptr);
        EXPECT_TRUE(log.Contains("Nowhere:emptyTile"));
        // An entry that can't be found keeps its place as null, so the positions of other entries
        // in a list would not shift.
        EXPECT_EQ(store.IngameBg.size(), 1u);
        EXPECT_EQ(store.IngameBg[0], nullptr);
    }
    // The text stops after a comma, so it is not valid JSON. The data folder stays the same this
    // time, hence the explicit reset to have the file read again.
    WriteFile("Gameplay/SpriteStore.json", R"({"faces":"Faces",)");
    ResourcesController::ResetInstance();
    Mahjong::LogCapture log;
    auto& store = ResourcesController::Instance();
    // A store that can't be parsed is reported by its path, and lookups then return null instead
    // of failing.
    EXPECT_TRUE(log.Contains("Gameplay/SpriteStore.json")) << log.Text();
    EXPECT_EQ(store.GetSprite("goldTileSprite"), nullptr);
    EXPECT_EQ(store.FaceCount(), 0) << "without the store file the default face folder is used, absent here";
}

}  // namespace
}  // namespace boardviewtest
