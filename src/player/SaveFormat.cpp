#include "player/SaveFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_set>

#include "player/Bson.h"
#include "player/DailyChallenge.h"

namespace Mahjong::SaveFormat {

const char* const WRITTEN_BY = "mahjong " MAHJONG_VERSION;

namespace {

using ojson = nlohmann::ordered_json;

// The type names written into the field list of a record.
constexpr std::string_view kInt32 = "Int32";
constexpr std::string_view kDateTime = "DateTime";
constexpr std::string_view kBoolean = "Boolean";
constexpr std::string_view kChallengeType = "ChallengeType";
constexpr std::string_view kItemMap = "Map<ItemType,Int32>";
constexpr std::string_view kIntMap = "Map<Int32,Int32>";
constexpr std::string_view kChallengeList = "List<DailyChallengeItem>";

template <std::size_t N>
std::string_view boolArrayName() {
    static const std::string name = "Array<Boolean>[" + std::to_string(N) + "]";
    return name;
}

// ---- The one list of each record's fields, in file order. A visitor gets each field by
// name with a reference to it; the writers, the reader, the field-list check and the
// support view are all visitors, so the four can never disagree on the order.

template <typename C, typename V>
void visitChallenge(C& c, V& v) {
    v.challengeType("challengeType", c.challengeType);
    v.int32("tier", c.tier);
    v.int32("current", c.current);
    v.int32("target", c.target);
    v.boolean("claimed", c.claimed);
}

template <typename P, typename V>
void visitProfile(P& p, V& v) {
    v.int32("Gold", p.Gold);
    v.int32("Heart", p.Heart);
    v.int32("MaxHeart", p.MaxHeart);
    v.dateTime("_lifeChangeTimeStamp", p._lifeChangeTimeStamp);
    v.dateTime("InfiniteHeartEndTime", p.InfiniteHeartEndTime);
    v.itemMap("Inventory", p.Inventory);
    v.challengeList("currentChallenges", p.currentChallenges);
    v.dateTime("lastTimeChallenge", p.lastTimeChallenge);
    v.boolean("unlockSpin", p.unlockSpin);
    v.boolean("claimSpin", p.claimSpin);
    v.dateTime("lastTimeSpin", p.lastTimeSpin);
    v.dateTime("dailyRewardStartDay", p.dailyRewardStartDay);
    v.bools("claimedRewardArray", p.claimedRewardArray);
    v.boolean("level1SelectTutorialDone", p.level1SelectTutorialDone);
    v.boolean("level5InGameItemTutorialDone", p.level5InGameItemTutorialDone);
    v.boolean("level13IngameItemTimeTutorialDone", p.level13IngameItemTimeTutorialDone);
    v.boolean("level4WatchAdsTutorialDone", p.level4WatchAdsTutorialDone);
    v.boolean("tutorialFreeItemShuffleDone", p.tutorialFreeItemShuffleDone);
    v.boolean("tutorialFreeItemTimeDone", p.tutorialFreeItemTimeDone);
    v.boolean("tutorialFreeItemBombDone", p.tutorialFreeItemBombDone);
    v.boolean("tutorialSpinDone", p.tutorialSpinDone);
    v.boolean("tutorialDailyChallengeDone", p.tutorialDailyChallengeDone);
    v.boolean("tutorialFreeGoldVideoAdsDone", p.tutorialFreeGoldVideoAdsDone);
    v.boolean("tutorialFreeHeartVideoAdsDone", p.tutorialFreeHeartVideoAdsDone);
    v.boolean("tutorialUnlockMapDone", p.tutorialUnlockMapDone);
    v.boolean("showRateAppLevelAt25", p.showRateAppLevelAt25);
    v.itemMap("pendingSpinPrize", p.pendingSpinPrize);
}

template <typename P, typename V>
void visitProgress(P& p, V& v) {
    v.int32("currentMapID", p.currentMapID);
    v.int32("currentPlayingLevel", p.currentPlayingLevel);
    v.intMap("collectedStarsEachLevel", p.collectedStarsEachLevel);
    v.intMap("unlockedLevelsEachCity", p.unlockedLevelsEachCity);
    v.bools("unlockedBoostItem", p.unlockedBoostItem);
    v.bools("unlockedIngameItem", p.unlockedIngameItem);
}

template <typename R>
struct Traits;
template <>
struct Traits<Profile> {
    static constexpr std::string_view name = "Profile";
    template <typename P, typename V>
    static void visit(P& p, V& v) { visitProfile(p, v); }
};
template <>
struct Traits<Progress> {
    static constexpr std::string_view name = "Progress";
    template <typename P, typename V>
    static void visit(P& p, V& v) { visitProgress(p, v); }
};
template <>
struct Traits<DailyChallengeItem> {
    static constexpr std::string_view name = "DailyChallengeItem";
    template <typename P, typename V>
    static void visit(P& p, V& v) { visitChallenge(p, v); }
};

// ---- Writing.

// Writes the field list: each field's name with its type name.
struct SchemaWriter {
    Bson::Writer& w;
    void int32(std::string_view n, const std::int32_t&) { w.Text(n, kInt32); }
    void dateTime(std::string_view n, const DateTime&) { w.Text(n, kDateTime); }
    void boolean(std::string_view n, const bool&) { w.Text(n, kBoolean); }
    void challengeType(std::string_view n, const ChallengeType&) { w.Text(n, kChallengeType); }
    void itemMap(std::string_view n, const ItemBundle&) { w.Text(n, kItemMap); }
    void intMap(std::string_view n, const IntMap&) { w.Text(n, kIntMap); }
    void challengeList(std::string_view n, const std::optional<std::vector<DailyChallengeItem>>&) {
        w.Text(n, kChallengeList);
    }
    template <std::size_t N>
    void bools(std::string_view n, const std::array<bool, N>&) { w.Text(n, boolArrayName<N>()); }
};

template <typename R>
void writeRecord(Bson::Writer& w, std::string_view name, const R& r);

struct ValueWriter {
    Bson::Writer& w;
    void int32(std::string_view n, std::int32_t v) { w.Int32(n, v); }
    void dateTime(std::string_view n, DateTime v) { w.Int64(n, v.ticks); }
    void boolean(std::string_view n, bool v) { w.Boolean(n, v); }
    void challengeType(std::string_view n, ChallengeType v) { w.Int32(n, static_cast<std::int32_t>(v)); }
    template <typename Map>
    void entries(std::string_view n, std::string_view type, const Map& map) {
        w.BeginDocument(n);
        w.Text("type", type);
        w.BeginArray("entries");
        for (const auto& [key, value] : map) {
            w.BeginDocument(w.NextIndex());
            w.Int32("key", static_cast<std::int32_t>(key));
            w.Int32("value", value);
            w.End();
        }
        w.End();
        w.End();
    }
    void itemMap(std::string_view n, const ItemBundle& m) { entries(n, kItemMap, m); }
    void intMap(std::string_view n, const IntMap& m) { entries(n, kIntMap, m); }
    void challengeList(std::string_view n, const std::optional<std::vector<DailyChallengeItem>>& list) {
        if (!list) {
            w.Null(n);
            return;
        }
        w.BeginDocument(n);
        w.Text("type", kChallengeList);
        w.BeginArray("items");
        for (const auto& c : *list) writeRecord(w, w.NextIndex(), c);
        w.End();
        w.End();
    }
    template <std::size_t N>
    void bools(std::string_view n, const std::array<bool, N>& flags) {
        w.BeginDocument(n);
        w.Text("type", boolArrayName<N>());
        w.BeginArray("items");
        for (bool f : flags) w.Boolean(w.NextIndex(), f);
        w.End();
        w.End();
    }
};

// A record's type, its field table and its values, into the document open in `w`.
template <typename R>
void writeRecordBody(Bson::Writer& w, const R& r) {
    w.Text("type", Traits<R>::name);
    w.BeginDocument("fields");
    SchemaWriter schema{w};
    Traits<R>::visit(r, schema);
    w.End();
    w.BeginDocument("values");
    ValueWriter values{w};
    Traits<R>::visit(r, values);
    w.End();
}

template <typename R>
void writeRecord(Bson::Writer& w, std::string_view name, const R& r) {
    w.BeginDocument(name);
    writeRecordBody(w, r);
    w.End();
}

// The record written as a document of its own, so that its bytes can be sealed.
template <typename R>
std::string recordDocument(const R& r) {
    Bson::Writer w;
    writeRecordBody(w, r);
    return w.Finish();
}

void putChecksum(std::string& bytes, std::size_t at, std::int64_t sum) {
    const auto v = static_cast<std::uint64_t>(sum);
    for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

template <typename R>
std::string encode(const R& r) {
    Bson::Writer w;
    w.Text("format", FORMAT_NAME);
    w.Int32("version", FORMAT_VERSION);
    w.Text("writtenBy", WRITTEN_BY);
    w.Int64("checksum", 0);
    const std::size_t checksumAt = w.Size() - 8;
    w.RawDocument("record", recordDocument(r));
    std::string bytes = w.Finish();
    putChecksum(bytes, checksumAt, FileChecksum(bytes, checksumAt));
    return bytes;
}

// ---- Reading.

// Checks the field list against the record's own, type by type, for the fields both know:
// a field the file does not list is read as its default, one the game does not know is
// skipped. A known field of another type is a different record, not a later version.
struct SchemaChecker {
    Bson::Reader& r;
    void expect(std::string_view n, std::string_view type) {
        if (!r.Seek(n)) return;
        const std::string_view found = r.Text(n);
        if (found != type)
            r.fail("field \"" + std::string(n) + "\" is a " + std::string(found) + ", expected " + std::string(type));
    }
    void int32(std::string_view n, std::int32_t&) { expect(n, kInt32); }
    void dateTime(std::string_view n, DateTime&) { expect(n, kDateTime); }
    void boolean(std::string_view n, bool&) { expect(n, kBoolean); }
    void challengeType(std::string_view n, ChallengeType&) { expect(n, kChallengeType); }
    void itemMap(std::string_view n, ItemBundle&) { expect(n, kItemMap); }
    void intMap(std::string_view n, IntMap&) { expect(n, kIntMap); }
    void challengeList(std::string_view n, std::optional<std::vector<DailyChallengeItem>>&) {
        expect(n, kChallengeList);
    }
    template <std::size_t N>
    void bools(std::string_view n, std::array<bool, N>&) { expect(n, boolArrayName<N>()); }
};

template <typename R>
R readRecord(Bson::Reader& doc);

void expectType(Bson::Reader& doc, std::string_view type) {
    if (!doc.Seek("type")) doc.fail("\"type\" is missing");
    const std::string_view found = doc.Text("type");
    if (found != type) doc.fail("holds a " + std::string(found) + " record, expected " + std::string(type));
}

// Reads each field the file holds, wherever it stands among the others; a field it does
// not hold keeps the record's default. Inside a field the layout is the type's own.
struct ValueReader {
    Bson::Reader& r;
    void int32(std::string_view n, std::int32_t& v) {
        if (r.Seek(n)) v = r.Int32(n);
    }
    void dateTime(std::string_view n, DateTime& v) {
        if (!r.Seek(n)) return;
        const std::int64_t ticks = r.Int64(n);
        if (ticks < 0 || ticks > DateTime::MaxTicks)
            r.fail("\"" + std::string(n) + "\" is not a date-time: " + std::to_string(ticks));
        v = DateTime::FromTicks(ticks);
    }
    void boolean(std::string_view n, bool& v) {
        if (r.Seek(n)) v = r.Boolean(n);
    }
    void challengeType(std::string_view n, ChallengeType& v) {
        if (!r.Seek(n)) return;
        const std::int32_t raw = r.Int32(n);
        if (raw < 0 || raw >= CHALLENGE_TYPE_COUNT) r.fail("unknown challenge type " + std::to_string(raw));
        v = static_cast<ChallengeType>(raw);
    }
    // Calls add(key, value) for each entry, in order.
    template <typename Add>
    void entries(std::string_view n, std::string_view type, Add add) {
        Bson::Reader map = r.Document(n);
        expectType(map, type);
        if (!map.Seek("entries")) map.fail("\"entries\" is missing");
        Bson::Reader list = map.Array("entries");
        while (!list.AtEnd()) {
            Bson::Reader entry = list.Document(list.NextIndex());
            if (!entry.Seek("key")) entry.fail("\"key\" is missing");
            const std::int32_t key = entry.Int32("key");
            if (!entry.Seek("value")) entry.fail("\"value\" is missing");
            const std::int32_t value = entry.Int32("value");
            add(entry, key, value);
        }
        list.Finish();
    }
    void itemMap(std::string_view n, ItemBundle& m) {
        if (!r.Seek(n)) return;
        m.Clear();
        entries(n, kItemMap, [&m](Bson::Reader& at, std::int32_t key, std::int32_t value) {
            if (key < 0) at.fail("unknown item type " + std::to_string(key));
            // An item a later version added: this version has no use for it.
            if (key >= ITEM_TYPE_COUNT) return;
            const auto type = static_cast<ItemType>(key);
            if (m.Contains(type)) at.fail("item type " + std::to_string(key) + " appears twice");
            m.Set(type, value);
        });
    }
    void intMap(std::string_view n, IntMap& m) {
        if (!r.Seek(n)) return;
        m = IntMap{};
        std::unordered_set<std::int32_t> seen;
        entries(n, kIntMap, [&](Bson::Reader& at, std::int32_t key, std::int32_t value) {
            if (!seen.insert(key).second) at.fail("key " + std::to_string(key) + " appears twice");
            m.Append(key, value);
        });
    }
    void challengeList(std::string_view n, std::optional<std::vector<DailyChallengeItem>>& list) {
        if (!r.Seek(n)) return;
        if (r.PeekKind() == Bson::Kind::Null) {
            r.Null(n);
            list.reset();
            return;
        }
        Bson::Reader doc = r.Document(n);
        expectType(doc, kChallengeList);
        if (!doc.Seek("items")) doc.fail("\"items\" is missing");
        Bson::Reader items = doc.Array("items");
        list.emplace();
        while (!items.AtEnd()) {
            Bson::Reader item = items.Document(items.NextIndex());
            list->push_back(readRecord<DailyChallengeItem>(item));
        }
        items.Finish();
    }
    // A flag array has the length its type names; the field list checked that type.
    template <std::size_t N>
    void bools(std::string_view n, std::array<bool, N>& flags) {
        if (!r.Seek(n)) return;
        Bson::Reader doc = r.Document(n);
        expectType(doc, boolArrayName<N>());
        if (!doc.Seek("items")) doc.fail("\"items\" is missing");
        Bson::Reader items = doc.Array("items");
        for (std::size_t i = 0; i < N; ++i) {
            if (items.AtEnd()) items.fail("expected " + std::to_string(N) + " flags, found " + std::to_string(i));
            flags[i] = items.Boolean(items.NextIndex());
        }
        if (!items.AtEnd()) items.fail("more than " + std::to_string(N) + " flags");
        items.Finish();
    }
};

template <typename R>
R readRecord(Bson::Reader& doc) {
    expectType(doc, Traits<R>::name);
    R record{};
    if (doc.Seek("fields")) {
        Bson::Reader fields = doc.Document("fields");
        SchemaChecker check{fields};
        Traits<R>::visit(record, check);
    }
    if (!doc.Seek("values")) doc.fail("\"values\" is missing");
    Bson::Reader values = doc.Document("values");
    ValueReader read{values};
    Traits<R>::visit(record, read);
    return record;
}

// Up to version 2 the heart countdown's start and the end of unlimited hearts were local
// time; from version 3 they are UTC. The zone the file was written in is not known: the
// device's zone now is the best guess, and the right one for a player who never travelled.
DateTime localToUtc(DateTime local, TimeSpan offset) {
    if (local.IsNever() || local == DateTime::MaxValue()) return local;
    return local - offset;
}
void heartTimesToUtc(Profile& p) {
    const TimeSpan offset = Clock::UtcOffset();
    p._lifeChangeTimeStamp = localToUtc(p._lifeChangeTimeStamp, offset);
    p.InfiniteHeartEndTime = localToUtc(p.InfiniteHeartEndTime, offset);
}
void heartTimesToUtc(Progress&) {}

// Takes a record read from a file of an older version to the current one, one version
// at a time. Each case is the step from its version to the next.
template <typename R>
void migrate(std::int32_t version, SaveInfo& info, R& record) {
    switch (version) {
        case 1:
            // Version 2 seals the record and names the game that wrote it, all in the
            // header: a version 1 record reads as it is, and says nothing of its writer.
            info.writtenBy.clear();
            [[fallthrough]];
        case 2:
            heartTimesToUtc(record);
            [[fallthrough]];
        case 3:
            // Version 4 seals the header as well: the record reads as it is.
            [[fallthrough]];
        default:
            break;
    }
}

// The header: the format, its version (older ones are migrated, newer ones read for the
// fields this version knows) and the game that wrote it.
SaveInfo readHeader(Bson::Reader& root) {
    if (!root.Seek("format") || root.Text("format") != FORMAT_NAME) root.fail("not a MahjongSave file");
    if (!root.Seek("version")) root.fail("\"version\" is missing");
    SaveInfo info;
    info.version = root.Int32("version");
    if (info.version < 1) root.fail("unsupported version " + std::to_string(info.version));
    if (root.Seek("writtenBy")) info.writtenBy = std::string(root.Text("writtenBy"));
    return info;
}

// From version 2 on the record is sealed: a byte changed by damage is told from a field
// changed by another version of the game. Versions 2 and 3 seal the record, later ones
// the whole file; version 1 has no seal, so a file that says version 1 and carries a seal
// or a writer had its version damaged.
void checkSeal(Bson::Reader& root, const SaveInfo& info, const Bson::Reader& record, std::string_view bytes) {
    if (info.version < 2) {
        for (const char* later : {"checksum", "writtenBy"}) {
            if (root.Seek(later))
                root.fail("says version 1 but carries \"" + std::string(later) +
                          "\" of a later version (the file is damaged)");
        }
        return;
    }
    if (!root.Seek("checksum")) root.fail("\"checksum\" is missing");
    if (info.version <= 3) {
        const std::int64_t stored = root.Int64("checksum");
        if (stored != RecordChecksum(record.Raw()))
            root.fail("the record does not match its checksum (the file is damaged)");
        return;
    }
    if (root.PeekKind() != Bson::Kind::Int64) root.fail("\"checksum\" is not a 64-bit seal");
    const std::size_t at = root.ValueOffset();
    const std::int64_t stored = root.Int64("checksum");
    if (stored != FileChecksum(bytes, at)) root.fail("the file does not match its checksum (the file is damaged)");
}

// Values of a right kind that the game never writes.
void checkKnownValues(Bson::Reader& record, const Profile& p) {
    if (!p.pendingSpinPrize.Empty() && DailySpin::PositionOf(p.pendingSpinPrize) < 0)
        record.fail("\"pendingSpinPrize\" is not a prize of the wheel");
}
void checkKnownValues(Bson::Reader&, const Progress&) {}

template <typename R>
void checkRanges(Bson::Reader& record, const R& r) {
    if (const auto problem = r.OutOfRange()) record.fail(*problem + " (the file is damaged)");
    checkKnownValues(record, r);
}

template <typename R>
std::optional<R> decode(std::string_view bytes, std::string* error, SaveInfo* infoOut) {
    try {
        if (bytes.size() > MAX_SAVE_BYTES)
            throw Bson::Error("file too large (" + std::to_string(bytes.size()) + " bytes)");
        Bson::Reader root = Bson::Reader::Root(bytes, "save");
        SaveInfo info = readHeader(root);
        if (!root.Seek("record")) root.fail("\"record\" is missing");
        Bson::Reader record = root.Document("record");
        checkSeal(root, info, record, bytes);
        R r = readRecord<R>(record);
        checkRanges(record, r);
        if (info.version < FORMAT_VERSION) migrate(info.version, info, r);
        checkRanges(record, r);
        if (infoOut) *infoOut = std::move(info);
        return r;
    } catch (const Bson::Error& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// ---- The support view.

// A date-time as support staff read it: "2027-01-03T04:08:18Z" (the save holds UTC), or
// "never" for the zero tick.
std::string utcText(DateTime v) {
    if (v.IsNever()) return "never";
    const CivilTime c = v.Civil();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return text;
}

struct Inspector {
    ojson& out;
    void int32(std::string_view n, std::int32_t v) { out[std::string(n)] = v; }
    // The readable date-time, and beside it the raw tick count for scripts ("NAMETicks").
    void dateTime(std::string_view n, DateTime v) {
        out[std::string(n)] = utcText(v);
        out[std::string(n) + "Ticks"] = v.ticks;
    }
    void boolean(std::string_view n, bool v) { out[std::string(n)] = v; }
    void challengeType(std::string_view n, ChallengeType v) { out[std::string(n)] = std::string(ChallengeTypeName(v)); }
    void itemMap(std::string_view n, const ItemBundle& m) {
        ojson o = ojson::object();
        for (const auto& [type, count] : m) o[std::string(ItemTypeName(type))] = count;
        out[std::string(n)] = std::move(o);
    }
    void intMap(std::string_view n, const IntMap& m) {
        ojson o = ojson::object();
        for (const auto& [key, value] : m) o[std::to_string(key)] = value;
        out[std::string(n)] = std::move(o);
    }
    void challengeList(std::string_view n, const std::optional<std::vector<DailyChallengeItem>>& list) {
        if (!list) {
            out[std::string(n)] = nullptr;
            return;
        }
        ojson a = ojson::array();
        for (const auto& c : *list) {
            ojson item = ojson::object();
            Inspector inner{item};
            visitChallenge(c, inner);
            a.push_back(std::move(item));
        }
        out[std::string(n)] = std::move(a);
    }
    template <std::size_t N>
    void bools(std::string_view n, const std::array<bool, N>& flags) { out[std::string(n)] = flags; }
};

template <typename R>
ojson inspect(const R& r) {
    ojson fields = ojson::object();
    Inspector in{fields};
    Traits<R>::visit(r, in);
    return ojson{{"type", std::string(Traits<R>::name)}, {"fields", std::move(fields)}};
}

}  // namespace

std::int64_t RecordChecksum(std::string_view recordBytes) {
    // FNV-1a, 64 bits.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : recordBytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    std::int64_t out = 0;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

std::int64_t FileChecksum(std::string_view fileBytes, std::size_t checksumAt) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        const bool seal = i >= checksumAt && i - checksumAt < 8;
        h ^= seal ? 0u : static_cast<unsigned char>(fileBytes[i]);
        h *= 0x100000001b3ull;
    }
    std::int64_t out = 0;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

std::optional<std::string> Reseal(std::string_view bytes, std::string* error) {
    try {
        Bson::Reader root = Bson::Reader::Root(bytes, "save");
        const SaveInfo info = readHeader(root);
        if (info.version <= 3) root.fail("version " + std::to_string(info.version) + " has no seal of the whole file");
        if (!root.Seek("checksum") || root.PeekKind() != Bson::Kind::Int64) root.fail("no 64-bit \"checksum\"");
        const std::size_t at = root.ValueOffset();
        std::string out(bytes);
        putChecksum(out, at, FileChecksum(out, at));
        return out;
    } catch (const Bson::Error& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

std::string Encode(const Profile& profile) { return encode(profile); }
std::string Encode(const Progress& progress) { return encode(progress); }

std::optional<Profile> DecodeProfile(std::string_view bytes, std::string* error, SaveInfo* info) {
    return decode<Profile>(bytes, error, info);
}
std::optional<Progress> DecodeProgress(std::string_view bytes, std::string* error, SaveInfo* info) {
    return decode<Progress>(bytes, error, info);
}

std::optional<AnyRecord> DecodeAny(std::string_view bytes, std::string* error, SaveInfo* info) {
    // The record's type is the first thing in it; read it, then read the record as that type.
    std::string type;
    try {
        if (bytes.size() > MAX_SAVE_BYTES) throw Bson::Error("file too large");
        Bson::Reader root = Bson::Reader::Root(bytes, "save");
        readHeader(root);
        if (!root.Seek("record")) root.fail("\"record\" is missing");
        Bson::Reader record = root.Document("record");
        if (!record.Seek("type")) record.fail("\"type\" is missing");
        type = std::string(record.Text("type"));
    } catch (const Bson::Error& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (type == "Profile") {
        if (auto p = decode<Profile>(bytes, error, info)) return AnyRecord{std::move(*p)};
        return std::nullopt;
    }
    if (type == "Progress") {
        if (auto p = decode<Progress>(bytes, error, info)) return AnyRecord{std::move(*p)};
        return std::nullopt;
    }
    if (error) *error = "save.record: unknown record type \"" + type + "\"";
    return std::nullopt;
}

ojson ToInspectJson(const Profile& profile) { return inspect(profile); }
ojson ToInspectJson(const Progress& progress) { return inspect(progress); }

}  // namespace Mahjong::SaveFormat
