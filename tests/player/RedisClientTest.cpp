/*
 * Drives a key-value store that keeps a key's value as the text of one file in a folder, and
 * checks both the returned values and the exact bytes left on disk. The fixture opens a store on a
 * subfolder of a temporary folder before each test; the tests then call it, or plant a file
 * themselves and let the store read that. Refused calls must throw RedisError, and where a file is
 * looked at afterwards it must be as it was.
 */
#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "player/RedisClient.h"
#include "utils/FileIO.h"

using namespace Brask::Utility;
using Mahjong::Testing::TempDir;
namespace fs = std::filesystem;

namespace {

class RedisTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "store");
        store.initDB(dir / "store");
    }
    std::string fileText(const std::string& name) {
        return Mahjong::FileIO::ReadFile(dir / "store" / name, Mahjong::FileIO::MAX_DATA_FILE_BYTES).value_or("<none>");
    }
    // Looks in both folders, because a key that climbed out with ".." would leave its file in the
    // outer one. The store folder itself counts as one entry, which does not matter when two
    // counts are compared.
    int fileCount() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "store")) ++n;
        return n;
    }

    TempDir dir;
    RedisClient store;
};

}  // namespace

TEST_F(RedisTest, PlainValuesAndCounters) {
    EXPECT_EQ(store.get("missing"), "");
    store.set("user:1:name", "Ana");
    EXPECT_EQ(fileText("user_1_name"), "Ana");
    EXPECT_EQ(store.get("user_1_name"), "Ana");  // keys that differ only by ":" and "_" share a file
    EXPECT_EQ(store.incr("visits"), 1);
    EXPECT_EQ(fileText("visits"), "1");
    EXPECT_EQ(store.incrBy("score", 5), 5);
    EXPECT_EQ(store.incrBy("score", 5), 10);
    EXPECT_EQ(store.incrBy("score", -12), -2);
    store.set("empty", "");
    // An empty file counts as zero, like a missing one.
    EXPECT_EQ(store.incr("empty"), 1);
    store.set("name", "Ana");
    EXPECT_THROW(store.incr("name"), RedisError);
    EXPECT_EQ(fileText("name"), "Ana");
    // The largest signed 64-bit number: one more would overflow, so the call must throw before it
    // writes.
    store.set("big", "9223372036854775807");
    EXPECT_THROW(store.incr("big"), RedisError);
    EXPECT_EQ(fileText("big"), "9223372036854775807");
}

TEST_F(RedisTest, HashesKeepTheirLinesInOrder) {
    EXPECT_TRUE(store.hgetAll("h").Empty());
    EXPECT_EQ(store.hincrBy("h", "gold", 3), 3);
    EXPECT_EQ(fileText("h"), "gold,3\n");
    store.hset("h", "name", "Bo");
    // A merge, not a replacement: gold changes in its place from 3 to 7, name is kept, and the new
    // city goes to the end.
    store.hmset("h", Hash{{"gold", "7"}, {"city", "Oslo"}});
    EXPECT_EQ(fileText("h"), "gold,7\nname,Bo\ncity,Oslo\n");
    EXPECT_EQ(store.hincrBy("h", "gold", -10), -3);
    EXPECT_THROW(store.hincrBy("h", "name", 1), RedisError);
    EXPECT_EQ(fileText("h"), "gold,-3\nname,Bo\ncity,Oslo\n");

    store.hmset("levels", IntHash{{1, 3}, {2, 0}});
    EXPECT_EQ(fileText("levels"), "1,3\n2,0\n");
    // Only fields already in the hash are changed and returned: field 1 goes from 3 to 5, while 9
    // is absent and is not created.
    EXPECT_EQ(store.hmincrBy("levels", IntHash{{1, 2}, {9, 1}}), (IntHash{{1, 5}}));
    EXPECT_EQ(fileText("levels"), "1,5\n2,0\n");
    EXPECT_EQ(store.hmresetBy("levels", IntHash{{1, 0}, {8, 0}}), (IntHash{{1, 0}}));
    EXPECT_EQ(store.hgetAllInt("levels"), (IntHash{{1, 0}, {2, 0}}));
}

TEST_F(RedisTest, HashFileFormatIsReadStrictly) {
    // The value ends at a second comma, so "extra" is dropped; nothing after the first comma is an
    // empty value.
    EXPECT_EQ(RedisClient::ParseHash("a,1,extra\nb,\n"), (Hash{{"a", "1"}, {"b", ""}}));
    EXPECT_EQ(RedisClient::ParseHash("a,1"), (Hash{{"a", "1"}}));  // last line without its line feed
    EXPECT_THROW(RedisClient::ParseHash("a,1\nno comma\n"), RedisError);
    EXPECT_THROW(RedisClient::ParseHash("\n"), RedisError);
    ASSERT_TRUE(Mahjong::FileIO::WriteFileAtomic(dir / "store" / "broken", "x,1\nbroken\n"));
    // The write has to parse the old lines first, so a malformed file is refused and kept instead
    // of being overwritten.
    EXPECT_THROW(store.hset("broken", "y", "2"), RedisError);
    EXPECT_EQ(fileText("broken"), "x,1\nbroken\n");
    ASSERT_TRUE(Mahjong::FileIO::WriteFileAtomic(dir / "store" / "words", "a,b\n"));
    EXPECT_THROW(store.hgetAllInt("words"), RedisError);
}

TEST_F(RedisTest, ValuesThatWouldBreakTheLinesAreRefused) {
    store.hset("h", "a", "1");
    // Written as it stands, this value would read back as "1", since parsing drops what follows a
    // second comma.
    EXPECT_THROW(store.hset("h", "b", "1,2"), RedisError);
    EXPECT_THROW(store.hset("h", "b\nc", "1"), RedisError);
    EXPECT_THROW(store.hset("h", "b", "1\r"), RedisError);
    EXPECT_EQ(fileText("h"), "a,1\n");
}

TEST_F(RedisTest, KeysThatWouldLeaveTheFolderAreRefused) {
    const std::string before = "untouched";
    ASSERT_TRUE(Mahjong::FileIO::WriteFileAtomic(dir / "outside", before));
    const int files = fileCount();
    // The length is given for the key with the zero byte, as a plain literal would end there and
    // leave the ordinary key "a".
    for (const std::string& key : {std::string(""), std::string("."), std::string(".."), std::string("../outside"),
                                  std::string("a/b"), std::string("..\\outside"), std::string("a\0b", 3),
                                  std::string("/etc/passwd")}) {
        EXPECT_THROW(store.set(key, "x"), RedisError) << key;
        EXPECT_THROW(store.get(key), RedisError) << key;
        EXPECT_THROW(store.incr(key), RedisError) << key;
        EXPECT_THROW(store.hset(key, "f", "v"), RedisError) << key;
        EXPECT_THROW(store.hmresetBy(key, IntHash{{1, 0}}), RedisError) << key;
    }
    try {
        store.set("../outside", "x");
    } catch (const RedisError& e) {
        EXPECT_NE(std::string(e.what()).find("../outside"), std::string::npos);
    }
    EXPECT_EQ(fileCount(), files);
    EXPECT_EQ(Mahjong::FileIO::ReadFile(dir / "outside", Mahjong::FileIO::MAX_DATA_FILE_BYTES).value(), before);
    // ":" alone is fine: it becomes "_".
    store.set(":", "colon");
    EXPECT_EQ(fileText("_"), "colon");
}

TEST_F(RedisTest, StoreWithoutAFolderRefusesEverything) {
    RedisClient fresh;
    EXPECT_THROW(fresh.set("key", "v"), RedisError);
    EXPECT_THROW(fresh.get("key"), RedisError);
    EXPECT_EQ(&RedisClient::getInstance(), &RedisClient::getInstance());
    EXPECT_EQ(&store.borrowClient(), &store);
}

// Keys the store must not take although they stay in its folder: the game's own files
// (and what their saves derive from them), and names too long to be written safely.
TEST_F(RedisTest, KeysNamingTheGamesFilesOrTooLongAreRefused) {
    ASSERT_TRUE(Mahjong::FileIO::WriteFileAtomic(dir / "store" / "playerInfo", "the profile"));
    for (const std::string key : {"playerInfo", "playerProgress", "settings.json", "playerInfo.bak",
                                  "playerProgress.tmp12-0", "mahjong.lock", "levelInPlay"}) {
        EXPECT_THROW(store.set(key, "0"), RedisError) << key;
        EXPECT_THROW(store.incr(key), RedisError) << key;
        EXPECT_THROW(store.hset(key, "Gold", "999999"), RedisError) << key;
    }
    EXPECT_EQ(fileText("playerInfo"), "the profile");
    // Names that only begin alike are the store's.
    store.set("playerInfoCount", "1");
    EXPECT_EQ(store.get("playerInfoCount"), "1");

    // The longest key that can still be written, and one byte more.
    const std::string longest(RedisClient::MAX_KEY_FILE_NAME, 'k');
    store.set(longest, "fits");
    EXPECT_EQ(store.get(longest), "fits");
    // Caught by hand so that the reason can be checked: it must be the length limit, not some
    // failure of the file system.
    try {
        store.set(longest + "k", "lost");
        ADD_FAILURE() << "a key past the limit was taken";
    } catch (const RedisError& e) {
        EXPECT_NE(std::string(e.what()).find("file-name limit"), std::string::npos) << e.what();
    }
    EXPECT_THROW(store.get(longest + "k"), RedisError);  // never read back as empty
}

TEST_F(RedisTest, HashFilesWithCrLfLinesReadAndTakeWrites) {
    ASSERT_TRUE(Mahjong::FileIO::WriteFileAtomic(dir / "store" / "windows", "gold,5\r\nname,Bo\r\n"));
    EXPECT_EQ(store.hgetAll("windows"), (Hash{{"gold", "5"}, {"name", "Bo"}}));
    // Adding works only if the carriage return was taken off, as "5\r" is not a number. The
    // rewrite then ends the lines with a plain line feed.
    EXPECT_EQ(store.hincrBy("windows", "gold", 2), 7);
    EXPECT_EQ(store.hset("windows", "city", "Oslo"), (Hash{{"gold", "7"}, {"name", "Bo"}, {"city", "Oslo"}}));
    EXPECT_EQ(fileText("windows"), "gold,7\nname,Bo\ncity,Oslo\n");
}

TEST_F(RedisTest, ALargeHashKeepsItsOrderAndItsLastValues) {
    std::string text;
    // The names wrap at 30000, so f0 to f9999 come twice: f0 is first given 0 and later 30000,
    // while f29999 comes once.
    for (int i = 0; i < 40000; ++i) text += "f" + std::to_string(i % 30000) + "," + std::to_string(i) + "\n";
    const Hash hash = RedisClient::ParseHash(text);
    ASSERT_EQ(hash.Count(), 30000u);
    EXPECT_EQ(hash.begin()->first, "f0");
    EXPECT_EQ(*hash.Find("f0"), "30000");      // a repeated field takes its last value, in its first place
    EXPECT_EQ(*hash.Find("f29999"), "29999");
    EXPECT_EQ(hash.Find("f30000"), nullptr);
}
