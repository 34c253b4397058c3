// Map files, the map list, resource lookups under a data root, and the sprite names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/MapData.h"
#include "board/ResourcesHelper.h"
#include "common/TempDir.h"

using namespace Mahjong;
using namespace Mahjong::Gameplay;
using namespace Mahjong::Gameplay::Data;

// Covers the accepted shapes of a map file: known goals, a goal name the parser doesn't recognise,
// an unrelated top-level key, and lists left out altogether.
TEST(MapData, ReadsLevelGoalsAndHardLevels) {
    const auto map = MapData::ParseJson(
        R"({"mapID":2,"levelConditions":[{"normal":40},{"timeLimit":90,"rescueBear":3},{"ghost":1,"luggage":1}],"hardLevels":[125,130],"extra":0})");
    // A fatal assertion, because everything below reads through map and needs a parsed value; the
    // size check two lines down guards the indexing in the same way.
    ASSERT_TRUE(map.ok()) << map.error().Message();
    EXPECT_EQ(map->mapID, 2);
    ASSERT_EQ(map->levelConditions.size(), 3u);
    using Goals = std::vector<GameConditions::Entry>;
    // Entries() is compared as an ordered vector, so the sequence of the goals matters as well as
    // their values.
    EXPECT_EQ(map->levelConditions[1].Entries(),
              (Goals{{GameCondition::timeLimit, 90}, {GameCondition::rescueBear, 3}}));
    // "ghost" matches no goal and is dropped without failing the parse, so the third entry keeps
    // only luggage 1.
    EXPECT_EQ(map->levelConditions[2].Entries(), (Goals{{GameCondition::luggage, 1}}));
    EXPECT_EQ(map->hardLevels, (std::vector<int>{125, 130}));
    // Round trip: what ToJson writes must be readable by ParseJson and give back equal goals.
    const auto again = MapData::ParseJson(map->ToJson());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->levelConditions[1], map->levelConditions[1]);

    // Absent keys are not errors and leave empty lists, whereas a key that is present with the
    // wrong type is refused, as the next test shows.
    const auto empty = MapData::ParseJson("{}");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->levelConditions.empty());
    EXPECT_TRUE(empty->hardLevels.empty());
}

TEST(MapData, WrongShapesAreRefused) {
    // Each pair holds an input and a fragment its error message must contain. Positions count from
    // zero: in [1,2.5] the fraction is element 1, and in [{"normal":1},[]] the inner list is entry
    // 1.
    const std::pair<const char*, const char*> cases[] = {
        {"nope", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"mapID":"2"})", "\"mapID\""},
        {R"({"levelConditions":{}})", "\"levelConditions\" is not a list"},
        {R"({"levelConditions":[{"normal":1},[]]})", "entry 1 is not an object"},
        {R"({"levelConditions":[{"normal":"a"}]})", "goal \"normal\""},
        {R"({"hardLevels":[1,2.5]})", "\"hardLevels\" element 1"},
        {R"({"hardLevels":3})", "\"hardLevels\""},
    };
    for (const auto& [text, problem] : cases) {
        // The second argument labels the source of the text; it must come back unchanged in the
        // error's resource field.
        const auto map = MapData::ParseJson(text, "Data/MapData/map0");
        ASSERT_FALSE(map.ok()) << text;
        EXPECT_NE(map.error().Message().find(problem), std::string::npos) << map.error().Message();
        EXPECT_EQ(map.error().resource, "Data/MapData/map0");
    }
}

TEST(MapInfos, ReadsTheMapListInOrder) {
    const auto maps = MapInfos::ParseJson(
        R"({"infos":[{"id":0,"name":"Honey Meadow","level_to_unlock":0},{"id":1,"name":"Bee Hills","level_to_unlock":60}]})");
    ASSERT_TRUE(maps.ok());
    ASSERT_EQ(maps->infos.size(), 2u);
    EXPECT_EQ(maps->infos[1].name, "Bee Hills");
    // The JSON key is level_to_unlock while the field is levelUnlock; the round trip below fails
    // if reader and writer disagree on that key.
    EXPECT_EQ(maps->infos[1].levelUnlock, 60);
    EXPECT_EQ(MapInfos::ParseJson(maps->ToJson())->infos[1].levelUnlock, 60);
    EXPECT_FALSE(MapInfos::ParseJson(R"({"infos":[{"id":0,"name":7}]})").ok());
    EXPECT_FALSE(MapInfos::ParseJson(R"({"infos":[{"id":0.5}]})").ok());
    EXPECT_FALSE(MapInfos::ParseJson(R"({"infos":{}})").ok());
}

// Points the static data root of ResourcesHelper at a temporary folder for the length of one test.
// The root is shared state, so it is put back afterwards or later tests would look up their files
// in the wrong place.
class ResourcesHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders must exist before Write is called, since an ofstream doesn't create parent
        // directories and would write nothing without reporting it.
        std::filesystem::create_directories(root_ / "Data/LevelData");
        std::filesystem::create_directories(root_ / "Data/MapData");
        // Must run before SetDataRoot, or the root to restore would already be overwritten.
        previous_ = ResourcesHelper::DataRoot();
        ResourcesHelper::SetDataRoot(root_);
    }
    void TearDown() override {
        ResourcesHelper::SetDataRoot(previous_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next lookup reads it.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

    Mahjong::Testing::TempDir folder_{"resources"};
    // Members initialise in declaration order, so folder_ has to stay above root_, which takes its
    // path.
    std::filesystem::path root_ = folder_.path(), previous_;
};

TEST_F(ResourcesHelperTest, FindsLevelsAndMapsByResourcePath) {
    EXPECT_EQ(ResourcesHelper::LevelResourcePath(12), "Data/LevelData/level12");
    EXPECT_EQ(ResourcesHelper::MapResourcePath(0), "Data/MapData/map0");
    EXPECT_EQ(ResourcesHelper::MapTemplateName(3), "map3");
    // Resource paths carry no extension; ResourceFile adds both the root and ".json".
    EXPECT_EQ(ResourcesHelper::ResourceFile("Data/LevelData/level12"), root_ / "Data/LevelData/level12.json");

    // Two records in "datas" give the countNormal of 2 expected below, and "time_limit" surfaces
    // as the timeLimit goal of 90.
    Write("Data/LevelData/level12.json", R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]],"time_limit":90})");
    Write("Data/MapData/map0.json", R"({"mapID":0,"levelConditions":[{"normal":2}],"hardLevels":[]})");
    Write("Data/MapData/infos.json", R"({"infos":[{"id":0,"name":"First","level_to_unlock":0}]})");
    const auto level = ResourcesHelper::getLevelData(12);
    ASSERT_TRUE(level.ok()) << level.error().Message();
    EXPECT_EQ(level->countNormal, 2);
    EXPECT_EQ(level->gameConditions.Get(GameCondition::timeLimit), 90);
    ASSERT_TRUE(ResourcesHelper::getMapData(0).ok());
    ASSERT_TRUE(ResourcesHelper::getMapInfos().ok());
}

TEST_F(ResourcesHelperTest, MissingOrDamagedFilesNameTheResource) {
    // No file is written for level 99, so this takes the unreadable-file path, and the message
    // must still name the resource.
    const auto missing = ResourcesHelper::getLevelData(99);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().Message().find("Data/LevelData/level99"), std::string::npos);
    EXPECT_NE(missing.error().Message().find("cannot be read"), std::string::npos);

    // Well-formed JSON without "datas": the file is read, but the level is refused with a message
    // naming both the file and the missing key.
    Write("Data/LevelData/level5.json", R"({"time_limit":90})");
    const auto damaged = ResourcesHelper::getLevelData(5);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().Message().find("level5.json"), std::string::npos) << damaged.error().Message();
    EXPECT_NE(damaged.error().Message().find("no \"datas\""), std::string::npos);

    Write("Data/MapData/map1.json", "[]");
    EXPECT_FALSE(ResourcesHelper::getMapData(1).ok());
}

TEST(Sprites, TileSpriteNames) {
    struct Case {
        int value;
        TileType type;
        std::optional<std::string> sprite;
    };
    // With 46 as the highest face, value 50 is capped to "46", 0 gives the empty tile and -1 gives
    // no sprite. For the special types the name comes from the type alone, so smallBear with value
    // 3 is still the bear. Luggage and a type outside the enum yield nullopt.
    const Case cases[] = {
        {0, TileType::normal, "emptyTile"},   {1, TileType::normal, "1"},
        {46, TileType::normal, "46"},         {50, TileType::normal, "46"},
        {-1, TileType::normal, std::nullopt}, {3, TileType::smallBear, "bearTileSprite"},
        {0, TileType::bigBear, "bearTileSprite"}, {0, TileType::bigBear2, "bearTileSprite"},
        {0, TileType::block, "BlockSprite"},  {5, TileType::gold, "goldTileSprite"},
        {0, TileType::cloth, "clothTileSprite"}, {0, TileType::bomb, "bombTileSprite"},
        {0, TileType::time, "timeTileSprite"}, {0, TileType::hint, "hintTileSprite"},
        {0, TileType::star, "starTileSprite"}, {0, TileType::luggage, std::nullopt},
        {0, static_cast<TileType>(42), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourcesHelper::GetTileSprite(c.value, c.type, 46), c.sprite)
            << c.value << " " << TileTypeName(c.type);
    }
    // The cap follows the argument: 30 with a highest face of 20 becomes "20".
    EXPECT_EQ(ResourcesHelper::GetTileSprite(30, TileType::normal, 20), "20");
    EXPECT_EQ(ResourcesHelper::GetTileSprite(30, TileType::normal), "30") << "46 faces until the store says otherwise";
}

TEST(Sprites, ItemSpriteNames) {
    // Names are not unique per item: the four heart items share one sprite, and ComboTile uses the
    // star tile's.
    const std::pair<ItemType, const char*> cases[] = {
        {ItemType::Light, "itemHighlightSprite"}, {ItemType::Hint, "itemHintSprite"},
        {ItemType::Bomb, "itemBombSprite"},       {ItemType::Shuffle, "itemShuffleSprite"},
        {ItemType::Time, "itemTimeSprite"},       {ItemType::ComboTile, "starTileSprite"},
        {ItemType::BombTile, "bombTileSprite"},   {ItemType::TimeTile, "timeTileSprite"},
        {ItemType::HintTile, "hintTileSprite"},   {ItemType::Gold, "GoldSprite"},
        {ItemType::RefillHeart, "HeartSprite"},   {ItemType::AddHeart, "HeartSprite"},
        {ItemType::IncMaxHeart, "HeartSprite"},   {ItemType::InfiniteHeart, "HeartSprite"},
        {ItemType::Bee, "beeTileSprite"},
    };
    // An empty optional never equals a string, so an item that lost its sprite fails here too.
    for (const auto& [type, sprite] : cases) EXPECT_EQ(ResourcesHelper::GetItemSprite(type), sprite);
    EXPECT_EQ(ResourcesHelper::GetItemSprite(static_cast<ItemType>(99)), std::nullopt);
}
