#include <gtest/gtest.h>

#include <string>

#include "player/SaveFormat.h"
#include "utils/RandomUtils.h"

using namespace Mahjong;
namespace SF = Mahjong::SaveFormat;

namespace {

// After a hand-made change to a save, seals the record again as the writer would, so that
// the change is judged on its own and not refused by the seal.
void reseal(nlohmann::ordered_json& d) {
    if (!d.contains("checksum") || !d.contains("record")) return;
    const auto b = nlohmann::ordered_json::to_bson(d["record"]);
    d["checksum"] = SF::RecordChecksum(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A profile in which every field differs from a new profile.
Profile busyProfile() {
    Profile p;
    p.Gold = 123456;
    p.Heart = 2;
    p.MaxHeart = 7;
    p._lifeChangeTimeStamp = DateTime::FromCivil(2026, 3, 4, 5, 6, 7) + TimeSpan::FromTicks(1234567);
    p.InfiniteHeartEndTime = DateTime::MaxValue();
    p.Inventory = ItemBundle{{ItemType::Bee, 4}, {ItemType::Light, 0}, {ItemType::Hint, -3}, {ItemType::Time, 99}};
    p.currentChallenges = std::vector<DailyChallengeItem>{{ChallengeType::RescueBear, 0, 3, 10, false},
                                                          {ChallengeType::CollectStars, 1, 12, 12, true},
                                                          {ChallengeType::PackSuitcase, 2, 0, 2, false}};
    p.lastTimeChallenge = DateTime::FromCivil(2026, 3, 4);
    p.unlockSpin = true;
    p.claimSpin = true;
    p.lastTimeSpin = DateTime::FromCivil(2026, 3, 3);
    p.dailyRewardStartDay = DateTime::FromCivil(2026, 3, 1);
    p.claimedRewardArray = {true, false, true, true, false, false, true};
    p.level1SelectTutorialDone = true;
    p.level13IngameItemTimeTutorialDone = true;
    p.tutorialFreeItemBombDone = true;
    p.tutorialDailyChallengeDone = true;
    p.tutorialUnlockMapDone = true;
    p.showRateAppLevelAt25 = true;
    return p;
}

Progress busyProgress() {
    Progress p;
    p.currentMapID = 2;
    p.currentPlayingLevel = 131;
    p.collectedStarsEachLevel = IntMap{{5, 3}, {1, 2}, {130, 0}, {2, 1}};
    p.unlockedLevelsEachCity = IntMap{{0, 60}, {2, 11}, {1, 60}, {3, 0}};
    p.unlockedBoostItem = {true, false, true, true};
    p.unlockedIngameItem = {true, true, false, true, false};
    return p;
}

}  // namespace

TEST(SaveFormat, ProfileRoundTripKeepsEveryField) {
    const Profile original = busyProfile();
    std::string error;
    const auto back = SF::DecodeProfile(SF::Encode(original), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, original);
    EXPECT_EQ(back->_lifeChangeTimeStamp.ticks, original._lifeChangeTimeStamp.ticks);
    // The inventory keeps its own order, not the value order.
    ASSERT_EQ(back->Inventory.Count(), 4u);
    EXPECT_EQ(back->Inventory.Entries()[0].first, ItemType::Bee);
    EXPECT_EQ(back->Inventory.Entries()[2], (ItemBundle::Entry{ItemType::Hint, -3}));
    EXPECT_EQ(back->claimedRewardArray, original.claimedRewardArray);
}

TEST(SaveFormat, NewRecordsRoundTripWithAbsentChallengeList) {
    const Profile fresh;
    const auto back = SF::DecodeProfile(SF::Encode(fresh));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->currentChallenges.has_value());
    EXPECT_EQ(*back, fresh);
    EXPECT_EQ(back->Inventory.Count(), static_cast<std::size_t>(ITEM_TYPE_COUNT));

    // An empty list is not the same as no list.
    Profile empty;
    empty.currentChallenges.emplace();
    const auto backEmpty = SF::DecodeProfile(SF::Encode(empty));
    ASSERT_TRUE(backEmpty && backEmpty->currentChallenges);
    EXPECT_TRUE(backEmpty->currentChallenges->empty());

    const Progress progress;
    EXPECT_EQ(SF::DecodeProgress(SF::Encode(progress)), progress);
}

TEST(SaveFormat, ProgressRoundTripKeepsMapOrder) {
    const Progress original = busyProgress();
    const auto back = SF::DecodeProgress(SF::Encode(original));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
    EXPECT_EQ(back->collectedStarsEachLevel.Entries().front(), (IntMap::Entry{5, 3}));
}

TEST(SaveFormat, FileDescribesItselfInFieldOrder) {
    const std::string bytes = SF::Encode(busyProgress());
    const auto doc = nlohmann::ordered_json::from_bson(bytes);
    EXPECT_EQ(doc["format"], "MahjongSave");
    EXPECT_EQ(doc["version"], SF::FORMAT_VERSION);
    EXPECT_EQ(doc["writtenBy"].get<std::string>().rfind("mahjong ", 0), 0u);
    EXPECT_EQ(doc["record"]["type"], "Progress");
    std::vector<std::string> names;
    for (const auto& [name, type] : doc["record"]["fields"].items()) names.push_back(name + ":" + type.get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"currentMapID:Int32", "currentPlayingLevel:Int32",
                                               "collectedStarsEachLevel:Map<Int32,Int32>",
                                               "unlockedLevelsEachCity:Map<Int32,Int32>",
                                               "unlockedBoostItem:Array<Boolean>[4]", "unlockedIngameItem:Array<Boolean>[5]"}));
    const auto profileDoc = nlohmann::ordered_json::from_bson(SF::Encode(busyProfile()));
    EXPECT_EQ(profileDoc["record"]["fields"].begin().key(), "Gold");
    EXPECT_EQ(profileDoc["record"]["fields"]["_lifeChangeTimeStamp"], "DateTime");
    EXPECT_EQ(profileDoc["record"]["values"]["InfiniteHeartEndTime"], DateTime::MaxTicks);
    EXPECT_EQ(profileDoc["record"]["fields"].size(), 27u);
}

TEST(SaveFormat, RefusesTheOtherRecordAndNamesIt) {
    std::string error;
    EXPECT_FALSE(SF::DecodeProfile(SF::Encode(Progress{}), &error));
    EXPECT_NE(error.find("Progress"), std::string::npos) << error;
    EXPECT_FALSE(SF::DecodeProgress(SF::Encode(Profile{}), &error));
    EXPECT_NE(error.find("Profile"), std::string::npos) << error;
}

TEST(SaveFormat, RefusesEveryTruncation) {
    const std::string bytes = SF::Encode(busyProfile());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(SF::DecodeProfile(bytes.substr(0, n), &error)) << "length " << n;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(SF::DecodeProfile(bytes + std::string(1, '\0')));
}

TEST(SaveFormat, SingleByteDamageNeverCrashesAndMostIsRefused) {
    const std::string bytes = SF::Encode(busyProfile());
    int accepted = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ flip);
            if (SF::DecodeProfile(damaged)) ++accepted;  // a changed value of the right kind is a valid save
        }
    }
    EXPECT_LT(accepted, static_cast<int>(bytes.size()));
}

TEST(SaveFormat, RefusesRandomBytes) {
    com::tarnwick::utils::Rng rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string junk(rng.Below(600), '\0');
        for (char& c : junk) c = static_cast<char>(rng.Next());
        if (junk.size() >= 4) {  // give some a plausible length header
            const auto n = static_cast<std::uint32_t>(junk.size());
            for (int b = 0; b < 4; ++b) junk[static_cast<std::size_t>(b)] = static_cast<char>(n >> (8 * b));
        }
        EXPECT_FALSE(SF::DecodeAny(junk));
    }
}

// Hand-made documents with one field changed: each must be refused with a reason.
TEST(SaveFormat, RefusesWrongKindsAndRanges) {
    using ojson = nlohmann::ordered_json;
    const ojson good = ojson::from_bson(SF::Encode(busyProfile()));
    struct Case {
        const char* what;
        void (*damage)(ojson&);
    };
    const Case cases[] = {
        {"text for Gold", [](ojson& d) { d["record"]["values"]["Gold"] = "1000"; }},
        {"Gold beyond 32 bits", [](ojson& d) { d["record"]["values"]["Gold"] = std::int64_t{1} << 40; }},
        {"float for Heart", [](ojson& d) { d["record"]["values"]["Heart"] = 5.5; }},
        {"negative date-time", [](ojson& d) { d["record"]["values"]["lastTimeSpin"] = -1; }},
        {"integer for a flag", [](ojson& d) { d["record"]["values"]["unlockSpin"] = 1; }},
        {"six streak flags", [](ojson& d) { d["record"]["values"]["claimedRewardArray"]["items"].erase(0); }},
        {"negative item type", [](ojson& d) { d["record"]["values"]["Inventory"]["entries"][0]["key"] = -1; }},
        {"item type twice", [](ojson& d) { d["record"]["values"]["Inventory"]["entries"][1]["key"] = 14; }},
        {"unknown challenge", [](ojson& d) {
             d["record"]["values"]["currentChallenges"]["items"][0]["values"]["challengeType"] = 9;
         }},
        {"wrong field type name", [](ojson& d) { d["record"]["fields"]["Gold"] = "Int64"; }},
        {"text for a known field listed as Int32", [](ojson& d) { d["record"]["values"]["MaxHeart"] = "5"; }},
        {"version 0", [](ojson& d) { d["version"] = 0; }},
        {"no version", [](ojson& d) { d.erase("version"); }},
        {"no values", [](ojson& d) { d["record"].erase("values"); }},
        {"other format", [](ojson& d) { d["format"] = "SomethingElse"; }},
        {"list for the inventory", [](ojson& d) { d["record"]["values"]["Inventory"] = ojson::array(); }},
    };
    ASSERT_TRUE(SF::DecodeProfile([&] {
        const auto b = ojson::to_bson(good);
        return std::string(b.begin(), b.end());
    }()));
    for (const auto& c : cases) {
        ojson doc = good;
        c.damage(doc);
        reseal(doc);
        const auto b = ojson::to_bson(doc);
        std::string error;
        EXPECT_FALSE(SF::DecodeProfile(std::string(b.begin(), b.end()), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(SaveFormat, RefusesDeepNestingWithoutExhaustingTheStack) {
    // 100000 nested documents {"": {"": ...}}: the reader must refuse them, not recurse.
    const std::uint32_t depth = 100000;
    std::string bytes;
    const auto putLength = [&bytes](std::uint32_t len) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>(len >> (8 * b));
    };
    for (std::uint32_t i = 0; i < depth; ++i) {
        putLength(5 + 7 * (depth - i));
        bytes += '\x03';
        bytes += '\0';
    }
    putLength(5);
    bytes += '\0';
    bytes += std::string(depth, '\0');
    std::string error;
    EXPECT_FALSE(SF::DecodeAny(bytes, &error));
    EXPECT_FALSE(error.empty());
}

// Each flag is written under its own name: setting one member shows exactly that name set,
// and reads back into that member only.
TEST(SaveFormat, EveryFlagIsStoredUnderItsOwnName) {
    struct Flag {
        const char* name;
        bool Profile::*member;
    };
    const Flag flags[] = {
        {"unlockSpin", &Profile::unlockSpin},
        {"claimSpin", &Profile::claimSpin},
        {"level1SelectTutorialDone", &Profile::level1SelectTutorialDone},
        {"level5InGameItemTutorialDone", &Profile::level5InGameItemTutorialDone},
        {"level13IngameItemTimeTutorialDone", &Profile::level13IngameItemTimeTutorialDone},
        {"level4WatchAdsTutorialDone", &Profile::level4WatchAdsTutorialDone},
        {"tutorialFreeItemShuffleDone", &Profile::tutorialFreeItemShuffleDone},
        {"tutorialFreeItemTimeDone", &Profile::tutorialFreeItemTimeDone},
        {"tutorialFreeItemBombDone", &Profile::tutorialFreeItemBombDone},
        {"tutorialSpinDone", &Profile::tutorialSpinDone},
        {"tutorialDailyChallengeDone", &Profile::tutorialDailyChallengeDone},
        {"tutorialFreeGoldVideoAdsDone", &Profile::tutorialFreeGoldVideoAdsDone},
        {"tutorialFreeHeartVideoAdsDone", &Profile::tutorialFreeHeartVideoAdsDone},
        {"tutorialUnlockMapDone", &Profile::tutorialUnlockMapDone},
        {"showRateAppLevelAt25", &Profile::showRateAppLevelAt25},
    };
    for (const auto& flag : flags) {
        Profile p;
        p.*flag.member = true;
        const std::string bytes = SF::Encode(p);
        const auto doc = nlohmann::ordered_json::from_bson(bytes);
        for (const auto& [name, value] : doc["record"]["values"].items()) {
            if (value.is_boolean()) {
                EXPECT_EQ(value.get<bool>(), name == flag.name) << flag.name << " / " << name;
            }
        }
        const auto back = SF::DecodeProfile(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, p) << flag.name;
    }
    // The date-times likewise.
    struct Date {
        const char* name;
        DateTime Profile::*member;
    };
    const Date dates[] = {{"_lifeChangeTimeStamp", &Profile::_lifeChangeTimeStamp},
                          {"InfiniteHeartEndTime", &Profile::InfiniteHeartEndTime},
                          {"lastTimeChallenge", &Profile::lastTimeChallenge},
                          {"lastTimeSpin", &Profile::lastTimeSpin},
                          {"dailyRewardStartDay", &Profile::dailyRewardStartDay}};
    for (const auto& date : dates) {
        Profile p;
        p.*date.member = DateTime::FromTicks(987654321);
        const auto doc = nlohmann::ordered_json::from_bson(SF::Encode(p));
        for (const auto& d : dates) EXPECT_EQ(doc["record"]["values"][d.name], d.name == std::string(date.name) ? 987654321 : 0);
    }
}

namespace {

using ojson = nlohmann::ordered_json;

std::string toBytes(const ojson& doc) {
    const auto b = ojson::to_bson(doc);
    return std::string(b.begin(), b.end());
}

}  // namespace

// Saves written by other versions of the game: an older one is read and migrated, a later
// one gives the fields this version knows. Fields the file lacks read as the defaults of a
// new record; fields this version does not know are skipped.
TEST(SaveFormat, ReadsSavesOfOtherVersions) {
    // Local time is UTC here, so the heart times of older versions read as they were written.
    ScopedFakeClock clock(DateTime::FromCivil(2026, 5, 1, 12));
    const Profile busy = busyProfile();
    const ojson current = ojson::from_bson(SF::Encode(busy));
    struct Case {
        const char* what;
        void (*change)(ojson&);
        void (*expect)(Profile&);  // turns `busy` into what must be read
        std::int32_t version;
    };
    const Case cases[] = {
        {"version 1, as the first release wrote it",
         [](ojson& d) {
             d["version"] = 1;
             d.erase("writtenBy");
             d.erase("checksum");
         },
         [](Profile&) {}, 1},
        {"a field added later is missing: its default",
         [](ojson& d) {
             d["record"]["values"].erase("MaxHeart");
             d["record"]["fields"].erase("MaxHeart");
         },
         [](Profile& p) { p.MaxHeart = Profile{}.MaxHeart; }, SF::FORMAT_VERSION},
        {"a field of a later version is skipped",
         [](ojson& d) {
             d["version"] = SF::FORMAT_VERSION + 1;
             d["writtenBy"] = "mahjong 9.0";
             d["record"]["fields"]["petName"] = "Text";
             d["record"]["values"]["petName"] = "Bao";
             d["record"]["fields"]["pets"] = "List<Pet>";
             d["record"]["values"]["pets"] = ojson{{"type", "List<Pet>"}, {"items", ojson::array({1.5, "x"})}};
             d["extraHeader"] = 12;
         },
         [](Profile&) {}, SF::FORMAT_VERSION + 1},
        {"fields in another order",
         [](ojson& d) {
             auto& v = d["record"]["values"];
             ojson reversed = ojson::object();
             for (auto it = v.rbegin(); it != v.rend(); ++it) reversed[it.key()] = it.value();
             v = reversed;
         },
         [](Profile&) {}, SF::FORMAT_VERSION},
        {"an item of a later version is skipped",
         [](ojson& d) {
             d["record"]["values"]["Inventory"]["entries"].push_back(ojson{{"key", 15}, {"value", 7}});
         },
         [](Profile&) {}, SF::FORMAT_VERSION},
        {"no field list at all",
         [](ojson& d) { d["record"].erase("fields"); },
         [](Profile&) {}, SF::FORMAT_VERSION},
    };
    for (const auto& c : cases) {
        ojson doc = current;
        c.change(doc);
        reseal(doc);
        Profile want = busy;
        c.expect(want);
        std::string error;
        SF::SaveInfo info;
        const auto back = SF::DecodeProfile(toBytes(doc), &error, &info);
        ASSERT_TRUE(back) << c.what << ": " << error;
        EXPECT_EQ(*back, want) << c.what;
        EXPECT_EQ(info.version, c.version) << c.what;
    }
}

TEST(SaveFormat, ProgressOfVersion1MigratesAndWritesTheCurrentVersion) {
    ojson doc = ojson::from_bson(SF::Encode(busyProgress()));
    doc["version"] = 1;
    doc.erase("writtenBy");
    doc.erase("checksum");
    SF::SaveInfo info;
    const auto back = SF::DecodeProgress(toBytes(doc), nullptr, &info);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, busyProgress());
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(info.writtenBy, "");
    EXPECT_EQ(ojson::from_bson(SF::Encode(*back))["version"], SF::FORMAT_VERSION);
}

// The seal tells damage from change: a value changed in place, even one of the right
// kind and range, is refused in a version 2 file; a file of version 2 without a seal too.
TEST(SaveFormat, TheSealRefusesARecordChangedInPlace) {
    ojson doc = ojson::from_bson(SF::Encode(busyProfile()));
    doc["record"]["values"]["Gold"] = 999999;
    std::string error;
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    doc.erase("checksum");
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    reseal(doc);  // nothing to reseal without a seal: still refused
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc)));
}

// Up to version 2 the heart times were local; they are read back as UTC in the device's zone.
TEST(SaveFormat, HeartTimesOfVersionTwoBecomeUtc) {
    ScopedFakeClock clock(DateTime::FromCivil(2026, 5, 1, 12), TimeSpan::FromHours(9));
    Profile local;
    local._lifeChangeTimeStamp = DateTime::FromCivil(2026, 5, 1, 11, 50);
    local.InfiniteHeartEndTime = DateTime::FromCivil(2026, 5, 2, 12);
    local.lastTimeSpin = DateTime::FromCivil(2026, 5, 1);
    struct Case {
        std::int32_t version;
        DateTime stamp, end;
    } cases[] = {
        {1, DateTime::FromCivil(2026, 5, 1, 2, 50), DateTime::FromCivil(2026, 5, 2, 3)},
        {2, DateTime::FromCivil(2026, 5, 1, 2, 50), DateTime::FromCivil(2026, 5, 2, 3)},
        {SF::FORMAT_VERSION, local._lifeChangeTimeStamp, local.InfiniteHeartEndTime},
    };
    for (const auto& c : cases) {
        ojson doc = ojson::from_bson(SF::Encode(local));
        doc["version"] = c.version;
        reseal(doc);
        const auto back = SF::DecodeProfile(toBytes(doc));
        ASSERT_TRUE(back) << c.version;
        EXPECT_EQ(back->_lifeChangeTimeStamp, c.stamp) << c.version;
        EXPECT_EQ(back->InfiniteHeartEndTime, c.end) << c.version;
        EXPECT_EQ(back->lastTimeSpin, local.lastTimeSpin) << "calendar dates stay local";
    }
    // "Never" and "for ever" stay so.
    Profile ends;
    ends.InfiniteHeartEndTime = DateTime::MaxValue();
    ojson doc = ojson::from_bson(SF::Encode(ends));
    doc["version"] = 2;
    reseal(doc);
    const auto back = SF::DecodeProfile(toBytes(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->InfiniteHeartEndTime, DateTime::MaxValue());
    EXPECT_TRUE(back->_lifeChangeTimeStamp.IsNever());
}
