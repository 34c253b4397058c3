/*
 * Checks how player profiles and progress become sealed BSON documents and are read back: exact
 * round trips, refusal of damaged, foreign or out-of-range input, and migration of older versions.
 * Most tests encode a known record, change the bytes or the document opened from them, and decode
 * the result. An edited document goes through sealed when the edit itself is to be judged, and
 * through toBytes when a stale or absent seal matters. The busy records are shared, so indexes and
 * limits in later tests depend on their values. Tests that migrate heart times set a fake clock
 * first, since its zone decides the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/SaveFormat.h"
#include "utils/RandomUtils.h"

using namespace Mahjong;
namespace SF = Mahjong::SaveFormat;

namespace {

// The bytes of a hand-made save, sealed again as the writer of its version would seal
// them (versions 2 and 3 the record, later ones the whole file), so that a change is
// judged on its own and not refused by the seal.
std::string sealed(nlohmann::ordered_json d) {
    using ojson = nlohmann::ordered_json;
    // The older seal is worked out from the record alone, so it can be put into the document
    // before that is turned into bytes. The version 1 documents of these tests carry no checksum
    // and pass through unsealed.
    if (d.contains("checksum") && d.contains("record") && d["version"].is_number_integer() &&
        d["version"].get<int>() <= 3) {
        const auto b = ojson::to_bson(d["record"]);
        d["checksum"] = SF::RecordChecksum(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    const auto b = ojson::to_bson(d);
    std::string bytes(b.begin(), b.end());
    // A seal over the whole file needs the finished bytes, so this happens last and on the text
    // rather than the document.
    if (d.contains("checksum") && d["version"].is_number_integer() && d["version"].get<int>() > 3) {
        // A header damaged beyond a seal stays as it is, to be refused for that.
        if (auto again = SF::Reseal(bytes)) bytes = std::move(*again);
    }
    return bytes;
}

// A profile in which every field differs from a new profile.
Profile busyProfile() {
    Profile p;
    p.Gold = 123456;
    p.Heart = 2;
    p.MaxHeart = 7;
    p._lifeChangeTimeStamp = DateTime::FromCivil(2026, 3, 4, 5, 6, 7) + TimeSpan::FromTicks(1234567);
    p.InfiniteHeartEndTime = DateTime::MaxValue();
    // Out of value order and with one count of zero, so a reader that sorted the entries or
    // dropped empty ones would be noticed. The range test edits entry 0 and expects Bee in the
    // reason.
    p.Inventory = ItemBundle{{ItemType::Bee, 4}, {ItemType::Light, 0}, {ItemType::Hint, 3}, {ItemType::Time, 99}};
    // One challenge of each tier from 0 to 2, with progress begun, complete and at zero. The range
    // test refers to these by index, so changing their order changes what it tests.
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
    // Level 5 stands first though 1 and 2 are lower, which lets the tests see whether the order is
    // kept. The range test changes entry 0 and looks for "collectedStarsEachLevel.5" in the
    // reason.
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
    EXPECT_EQ(back->Inventory.Entries()[2], (ItemBundle::Entry{ItemType::Hint, 3}));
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
    // Calling emplace() without arguments makes a present list of length zero, where the fresh
    // profile above has no list at all.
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
    // The ordered document keeps the fields in file order; the library's plain one would sort the
    // names and hide a change of order.
    const auto doc = nlohmann::ordered_json::from_bson(bytes);
    EXPECT_EQ(doc["format"], "MahjongSave");
    EXPECT_EQ(doc["version"], SF::FORMAT_VERSION);
    // A search with rfind from position 0 can match only at the start, so this tests the prefix
    // and leaves the text after it free.
    EXPECT_EQ(doc["writtenBy"].get<std::string>().rfind("mahjong ", 0), 0u);
    EXPECT_EQ(doc["record"]["type"], "Progress");
    std::vector<std::string> names;
    for (const auto& [name, type] : doc["record"]["fields"].items())
        names.push_back(name + ":" + type.get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "currentMapID:Int32", "currentPlayingLevel:Int32", "collectedStarsEachLevel:Map<Int32,Int32>",
                         "unlockedLevelsEachCity:Map<Int32,Int32>", "unlockedBoostItem:Array<Boolean>[4]",
                         "unlockedIngameItem:Array<Boolean>[5]"}));
    const auto profileDoc = nlohmann::ordered_json::from_bson(SF::Encode(busyProfile()));
    EXPECT_EQ(profileDoc["record"]["fields"].begin().key(), "Gold");
    EXPECT_EQ(profileDoc["record"]["fields"]["_lifeChangeTimeStamp"], "DateTime");
    // Date-times are stored as their count of ticks, and "for ever" is simply the highest count,
    // with no mark of its own.
    EXPECT_EQ(profileDoc["record"]["values"]["InfiniteHeartEndTime"], DateTime::MaxTicks);
    EXPECT_EQ(profileDoc["record"]["fields"].size(), 27u);
}

TEST(SaveFormat, RefusesTheOtherRecordAndNamesIt) {
    std::string error;
    // Both records share the same container, so the type named inside is what tells them apart.
    // The reason has to give the type found, not just the one wanted.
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
    // One byte too many is refused as well, even a zero byte, which is also what a BSON document
    // ends with.
    EXPECT_FALSE(SF::DecodeProfile(bytes + std::string(1, '\0')));
}

TEST(SaveFormat, SingleByteDamageNeverCrashesAndMostIsRefused) {
    const std::string bytes = SF::Encode(busyProfile());
    int accepted = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Flips the lowest bit, the highest bit and all eight. With three tries a byte, the bound
        // below demands that more than two thirds of all damaged files are refused.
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
            // BSON begins with the total length, lowest byte first: 300 becomes 2C 01 00 00. With
            // a matching length the junk can get past a check of the size and reach the reading of
            // elements.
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
    // Every entry leaves a well-formed document, so the refusal has to come from checking the
    // contents. For example, 1 << 40 is 1099511627776, which a BSON 64-bit integer holds but an
    // Int32 field cannot.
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
             // An unknown challenge type refuses the whole file, unlike an unknown item type,
             // which ReadsSavesOfOtherVersions expects to be skipped.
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
    // The unchanged document must decode first: otherwise the cases below could be refused for
    // what the trip through the document did to the bytes, and would prove nothing about their
    // edits.
    ASSERT_TRUE(SF::DecodeProfile([&] {
        const auto b = ojson::to_bson(good);
        return std::string(b.begin(), b.end());
    }()));
    for (const auto& c : cases) {
        ojson doc = good;
        c.damage(doc);
        std::string error;
        EXPECT_FALSE(SF::DecodeProfile(sealed(doc), &error)) << c.what;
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
        // A level adds seven bytes: four of length, the type, the end of its empty name and its
        // closing zero. The innermost document takes five, so the outermost says 5 + 7 * 100000 =
        // 700005, exactly the size built here. The lengths have to be true, or the file could be
        // refused for those instead of its depth.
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
            // Arrays, maps and numbers are passed over. The check relies on the flags of a new
            // profile all being false.
            if (value.is_boolean()) {
                EXPECT_EQ(value.get<bool>(), name == flag.name) << flag.name << " / " << name;
            }
        }
        const auto back = SF::DecodeProfile(bytes);
        ASSERT_TRUE(back);
        // The whole profile is compared, so a flag that was written correctly but read into
        // another member is caught.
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
        // One side is made a std::string so that the text is compared and not two pointers. The
        // other date-times must show the zero ticks of a new profile.
        for (const auto& d : dates)
            EXPECT_EQ(doc["record"]["values"][d.name], d.name == std::string(date.name) ? 987654321 : 0);
    }
}

namespace {

using ojson = nlohmann::ordered_json;

// Unlike sealed, this keeps whatever checksum the document carries, so an edited document comes
// out with a seal that no longer fits.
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
    // Here change edits the document, expect applies the matching difference to the profile that
    // should be read, and version is what SaveInfo must report: the version of the file, not the
    // one it was migrated to.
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
             // A later version may use types unknown here, so the list holds a float and a text
             // side by side: skipping must not depend on understanding the elements. The unknown
             // header entry has to be passed over as well.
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
             // Values are found by name and not by place. The reference v writes the reversed copy
             // back into the document once the copy is complete.
             auto& v = d["record"]["values"];
             ojson reversed = ojson::object();
             for (auto it = v.rbegin(); it != v.rend(); ++it) reversed[it.key()] = it.value();
             v = reversed;
         },
         [](Profile&) {}, SF::FORMAT_VERSION},
        {"an item of a later version is skipped",
         [](ojson& d) {
             // The key 15 lies past the known item types; the entry is dropped and the other four
             // stay, so the profile equals the busy one.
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
        Profile want = busy;
        c.expect(want);
        std::string error;
        SF::SaveInfo info;
        const auto back = SF::DecodeProfile(sealed(doc), &error, &info);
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
    // Encoding takes no notice of the version the record came from, so saving once brings an old
    // file up to date.
    EXPECT_EQ(ojson::from_bson(SF::Encode(*back))["version"], SF::FORMAT_VERSION);
}

// The seal tells damage from change: a value changed in place, even one of the right
// kind and range, is refused in a version 2 file; a file of version 2 without a seal too.
TEST(SaveFormat, TheSealRefusesARecordChangedInPlace) {
    ojson doc = ojson::from_bson(SF::Encode(busyProfile()));
    doc["record"]["values"]["Gold"] = 999999;
    std::string error;
    // The old checksum is still in place here. The amount is a valid one, so nothing but the seal
    // can refuse it.
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    doc.erase("checksum");
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    EXPECT_FALSE(SF::Reseal(toBytes(doc)));  // nothing to reseal without a seal: still refused
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc)));
}

// Up to version 2 the heart times were local; they are read back as UTC in the device's zone.
TEST(SaveFormat, HeartTimesOfVersionTwoBecomeUtc) {
    // Local noon, nine hours ahead of UTC, so a migrated time moves back by nine hours: 11:50
    // becomes 02:50, and 12:00 on the next day becomes 03:00.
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
        {3, local._lifeChangeTimeStamp, local.InfiniteHeartEndTime},
        {SF::FORMAT_VERSION, local._lifeChangeTimeStamp, local.InfiniteHeartEndTime},
    };
    for (const auto& c : cases) {
        // Encoding writes the ticks as they are, so the version put in afterwards decides whether
        // they are taken as local or as UTC.
        ojson doc = ojson::from_bson(SF::Encode(local));
        doc["version"] = c.version;
        if (c.version == 1) {  // as the first release wrote it: no writer, no seal
            doc.erase("writtenBy");
            doc.erase("checksum");
        }
        const auto back = SF::DecodeProfile(sealed(doc));
        ASSERT_TRUE(back) << c.version;
        EXPECT_EQ(back->_lifeChangeTimeStamp, c.stamp) << c.version;
        EXPECT_EQ(back->InfiniteHeartEndTime, c.end) << c.version;
        EXPECT_EQ(back->lastTimeSpin, local.lastTimeSpin) << "calendar dates stay local";
    }
    // "Never" and "for ever" stay so.
    Profile ends;
    // Moving these would break their meaning: the highest time less nine hours would become an
    // ordinary end, and a stamp of zero ticks would fall below zero.
    ends.InfiniteHeartEndTime = DateTime::MaxValue();
    ojson doc = ojson::from_bson(SF::Encode(ends));
    doc["version"] = 2;
    const auto back = SF::DecodeProfile(sealed(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->InfiniteHeartEndTime, DateTime::MaxValue());
    EXPECT_TRUE(back->_lifeChangeTimeStamp.IsNever());
}

// The seal covers the whole file: no byte of it, the header's included, changes without
// the file being refused. Above all the version: a file that came to say an older version
// would be read unsealed or migrated (its heart times moved by the zone), so a player in
// New York would find a 20-minute countdown at hours, and changed gold believed.
TEST(SaveFormat, TheSealCoversEveryByteOfTheFile) {
    const std::string bytes = SF::Encode(busyProfile());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // No try may succeed here, whereas SingleByteDamageNeverCrashesAndMostIsRefused allows
        // some. The bytes of the checksum itself are among those changed.
        for (unsigned char flip : {0x01, 0x02, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ flip);
            EXPECT_FALSE(SF::DecodeProfile(damaged)) << "byte " << i << " ^ " << static_cast<int>(flip);
        }
    }
}

TEST(SaveFormat, AVersionDamagedToAnOlderOneIsRefused) {
    ScopedFakeClock clock(DateTime::FromCivil(2026, 5, 1, 12), -TimeSpan::FromHours(5));
    Profile p;
    p.Heart = 4;
    // Local noon five hours behind UTC is 17:00 UTC, so the stamp is 16:50. Read as version 2 it
    // would be taken for local time and moved to 21:50, almost five hours ahead of now.
    p._lifeChangeTimeStamp = Clock::UtcNow() - TimeSpan::FromMinutes(10);
    const std::string bytes = SF::Encode(p);
    // The version's four bytes stand right after its name.
    const std::string name = std::string("\x10version", 8) + '\0';
    // A 32-bit integer in BSON is the type byte 0x10, the name, a zero byte and then the value, so
    // the value starts where the text searched for ends. The position is used only once the next
    // line has shown that the text was found.
    const std::size_t at = bytes.find(name) + name.size();
    ASSERT_NE(bytes.find(name), std::string::npos);
    for (const std::int32_t claimed : {0, 1, 2, 3, SF::FORMAT_VERSION + 1, SF::FORMAT_VERSION ^ 0x40}) {
        std::string damaged = bytes;
        for (int b = 0; b < 4; ++b) damaged[at + static_cast<std::size_t>(b)] = static_cast<char>(claimed >> (8 * b));
        std::string error;
        EXPECT_FALSE(SF::DecodeProfile(damaged, &error)) << "version " << claimed;
        EXPECT_FALSE(error.empty());
        // A changed gold byte beside it is no more believed.
        const std::size_t gold = damaged.find(std::string("\x10Gold", 5) + '\0') + 6;
        // The type byte in the search finds the amount and not the text listed under the same name
        // in the fields. Flipping this bit of the lowest byte changes the amount by 64 and keeps
        // its kind.
        damaged[gold] = static_cast<char>(damaged[gold] ^ 0x40);
        EXPECT_FALSE(SF::DecodeProfile(damaged)) << "version " << claimed << " and gold";
    }
    // Said to be version 1 while carrying a later header, even resealed as version 2 would
    // not be: refused by what it carries, with the reason.
    ojson doc = ojson::from_bson(bytes);
    // A version 1 file may carry neither a checksum nor a writer, so one that does is refused by
    // that alone. Removing the checksum leaves the writer to give it away.
    doc["version"] = 1;
    std::string error;
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("says version 1"), std::string::npos) << error;
    doc.erase("checksum");
    EXPECT_FALSE(SF::DecodeProfile(toBytes(doc), &error));
    EXPECT_NE(error.find("writtenBy"), std::string::npos) << error;
    // The file as written reads, its countdown as it was.
    const auto back = SF::DecodeProfile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->_lifeChangeTimeStamp, p._lifeChangeTimeStamp);
}

// Each field read from a save is held to its range, even in a file sealed as the game
// seals it: a value at the edge of its range is read, one beyond it refuses the file with
// the field named.
TEST(SaveFormat, ValuesOutsideTheirRangeRefuseTheFile) {
    using Set = void (*)(ojson&, std::int64_t);
    // Values in inside must be read and those in outside refused, with field found in the reason.
    // The lambdas capture nothing, so they convert to the plain function pointer Set.
    struct Case {
        const char* field;  // as the reason names it
        Set set;
        std::vector<std::int64_t> inside, outside;
    };
    const std::int64_t top = INT32_MAX;
    // The reasons name nested values by a path with dots, using the position in a list and the
    // item's name in the inventory.
    const Case profileCases[] = {
        {"Gold",
         [](ojson& d, std::int64_t v) { d["record"]["values"]["Gold"] = v; },
         {0, Profile::MAX_GOLD},
         {-500, -1, Profile::MAX_GOLD + 1LL, top}},
        {"Heart",
         [](ojson& d, std::int64_t v) { d["record"]["values"]["Heart"] = v; },
         {0, 7},
         {-1, 8, top}},  // the busy profile's cap is 7
        {"MaxHeart",
         [](ojson& d, std::int64_t v) {
             d["record"]["values"]["MaxHeart"] = v;
             // Hearts may not exceed the cap, so the busy profile's 2 would break a second rule
             // when the cap tried is 0 or less.
             d["record"]["values"]["Heart"] = 0;
         },
         {Constant::DEFAULT_MAX_HEART, Profile::MAX_HEART_CAP},
         {-3, 0, Constant::DEFAULT_MAX_HEART - 1, Profile::MAX_HEART_CAP + 1, top}},
        {"Inventory.Bee",
         [](ojson& d, std::int64_t v) { d["record"]["values"]["Inventory"]["entries"][0]["value"] = v; },
         {0, Profile::MAX_ITEM_COUNT},
         {-1, Profile::MAX_ITEM_COUNT + 1LL, top}},
        {"currentChallenges.0.tier",
         [](ojson& d, std::int64_t v) { d["record"]["values"]["currentChallenges"]["items"][0]["values"]["tier"] = v; },
         {0, 2},
         {-1, 3, top}},
        {"currentChallenges.1.target",
         [](ojson& d, std::int64_t v) {
             // This challenge stands at 12, yet a target of 1 is read: progress beyond the target
             // is allowed, as the highest Int32 for current shows too.
             d["record"]["values"]["currentChallenges"]["items"][1]["values"]["target"] = v;
         },
         {1, Profile::MAX_CHALLENGE_TARGET},
         {0, -5, Profile::MAX_CHALLENGE_TARGET + 1LL}},
        {"currentChallenges.2.current",
         [](ojson& d, std::int64_t v) {
             d["record"]["values"]["currentChallenges"]["items"][2]["values"]["current"] = v;
         },
         {0, top},
         {-1, -top}},
        {"currentChallenges count",
         [](ojson& d, std::int64_t v) {
             // Grows the list with copies of the first challenge or cuts it from the end. Three is
             // the busy profile's own count, and a fourth is one too many.
             auto& items = d["record"]["values"]["currentChallenges"]["items"];
             while (static_cast<std::int64_t>(items.size()) < v) items.push_back(items[0]);
             while (static_cast<std::int64_t>(items.size()) > v) items.erase(items.size() - 1);
         },
         {0, 3},
         {4, 40}},
    };
    const ojson goodProfile = ojson::from_bson(SF::Encode(busyProfile()));
    for (const auto& c : profileCases) {
        for (const bool in : {true, false}) {
            for (const std::int64_t v : in ? c.inside : c.outside) {
                ojson doc = goodProfile;
                c.set(doc, v);
                std::string error;
                const auto back = SF::DecodeProfile(sealed(doc), &error);
                EXPECT_EQ(back.has_value(), in) << c.field << " " << v << ": " << error;
                if (!in) {
                    EXPECT_NE(error.find(c.field), std::string::npos) << c.field << " " << v << ": " << error;
                }
            }
        }
    }
    const Case progressCases[] = {
        {"currentMapID", [](ojson& d, std::int64_t v) { d["record"]["values"]["currentMapID"] = v; },
         {0, Progress::MAX_MAP_ID}, {-1, Progress::MAX_MAP_ID + 1LL, top}},
        {"currentPlayingLevel", [](ojson& d, std::int64_t v) { d["record"]["values"]["currentPlayingLevel"] = v; },
         {0, Progress::MAX_LEVEL}, {-1, Progress::MAX_LEVEL + 1LL, top}},
        {"collectedStarsEachLevel.5", [](ojson& d, std::int64_t v) {
             // Entry 0 belongs to level 5, which is why the reason must contain that number; a
             // level takes at most three stars.
             d["record"]["values"]["collectedStarsEachLevel"]["entries"][0]["value"] = v;
         },
         {0, 3}, {-1, 4, top}},
        {"collectedStarsEachLevel level", [](ojson& d, std::int64_t v) {
             d["record"]["values"]["collectedStarsEachLevel"]["entries"][0]["key"] = v;
         },
         {0, Progress::MAX_LEVEL}, {-1, Progress::MAX_LEVEL + 1LL}},
        {"unlockedLevelsEachCity.0", [](ojson& d, std::int64_t v) {
             // Entry 0 belongs to map 0 in the busy progress, and a map takes at most 60 unlocked
             // levels.
             d["record"]["values"]["unlockedLevelsEachCity"]["entries"][0]["value"] = v;
         },
         {0, 60}, {-1, 61, top}},
        {"unlockedLevelsEachCity map", [](ojson& d, std::int64_t v) {
             d["record"]["values"]["unlockedLevelsEachCity"]["entries"][0]["key"] = v;
         },
         {0, Progress::MAX_MAP_ID}, {-1, Progress::MAX_MAP_ID + 1LL}},
    };
    const ojson goodProgress = ojson::from_bson(SF::Encode(busyProgress()));
    for (const auto& c : progressCases) {
        for (const bool in : {true, false}) {
            for (const std::int64_t v : in ? c.inside : c.outside) {
                ojson doc = goodProgress;
                c.set(doc, v);
                std::string error;
                const auto back = SF::DecodeProgress(sealed(doc), &error);
                EXPECT_EQ(back.has_value(), in) << c.field << " " << v << ": " << error;
                if (!in) {
                    EXPECT_NE(error.find(c.field), std::string::npos) << c.field << " " << v << ": " << error;
                }
            }
        }
    }
    // An old file is held to the same ranges: it has no seal to tell its damage.
    ojson old = goodProfile;
    old["version"] = 1;
    old.erase("writtenBy");
    old.erase("checksum");
    old["record"]["values"]["Gold"] = -500;
    EXPECT_FALSE(SF::DecodeProfile(toBytes(old)));
}

// The migration of version 2 heart times moves them by the whole zone, to the minute, west
// of UTC as east of it.
TEST(SaveFormat, HeartTimesOfVersionTwoMoveByTheWholeZone) {
    // Half and quarter hours show up a shift rounded to whole hours; -45 would then hardly be
    // moved correctly. West of UTC the minutes are subtracted too, so -3 * 60 - 30 is -210, three
    // and a half hours behind.
    for (const int minutes : {-5 * 60, -3 * 60 - 30, -9 * 60 - 30, 5 * 60 + 45, 12 * 60 + 45, -45}) {
        const TimeSpan offset = TimeSpan::FromMinutes(minutes);
        ScopedFakeClock clock(DateTime::FromCivil(2026, 5, 1, 12), offset);
        Profile local;
        local.Heart = 4;
        local._lifeChangeTimeStamp = DateTime::FromCivil(2026, 5, 1, 11, 40);  // local time, as version 2 kept it
        ojson doc = ojson::from_bson(SF::Encode(local));
        doc["version"] = 2;
        const auto back = SF::DecodeProfile(sealed(doc));
        ASSERT_TRUE(back) << minutes;
        EXPECT_EQ(back->_lifeChangeTimeStamp, local._lifeChangeTimeStamp - offset) << minutes << " minutes";
        // The clock gives local noon, so the stamp of 11:40 has to be 20 minutes old in any zone.
        // At +5:45, UTC is 06:15 and the stamp becomes 05:55; at -3:30 they are 15:30 and 15:10.
        EXPECT_EQ(Clock::UtcNow() - back->_lifeChangeTimeStamp, TimeSpan::FromMinutes(20)) << minutes << " minutes";
    }
}
