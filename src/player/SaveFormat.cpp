#include "player/SaveFormat.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Mahjong::SaveFormat {
namespace {

using ojson = nlohmann::ordered_json;

// Every refusal is one of these, carrying the reason for the log.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& what) { throw DecodeError(what); }

// ---- The BSON envelope is checked before nlohmann reads it: its reader recurses once per
// nesting level and trusts declared lengths, so a crafted file could exhaust the stack.

constexpr int kMaxDepth = 12;

bool readInt32(std::string_view b, std::size_t pos, std::int32_t& out) {
    if (pos + 4 > b.size()) return false;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[pos + static_cast<std::size_t>(i)]);
    std::memcpy(&out, &v, sizeof out);
    return true;
}

std::string checkBsonShape(std::string_view b) {
    if (b.size() > MAX_SAVE_BYTES) return "file too large (" + std::to_string(b.size()) + " bytes)";
    std::int32_t len = 0;
    if (!readInt32(b, 0, len) || len < 5 || static_cast<std::size_t>(len) != b.size())
        return "not a save document (bad length)";
    std::vector<std::size_t> ends{b.size()};  // end (exclusive) of each open document
    std::size_t pos = 4;
    while (!ends.empty()) {
        const std::size_t end = ends.back();
        if (pos >= end) return "truncated document";
        const auto type = static_cast<unsigned char>(b[pos++]);
        if (type == 0) {
            if (pos != end) return "document ends early";
            ends.pop_back();
            continue;
        }
        const auto nameEnd = b.find('\0', pos);
        if (nameEnd == std::string_view::npos || nameEnd >= end) return "truncated element name";
        pos = nameEnd + 1;
        std::size_t size = 0;
        switch (type) {
            case 0x01: case 0x11: case 0x12: size = 8; break;
            case 0x10: size = 4; break;
            case 0x08: size = 1; break;
            case 0x0A: size = 0; break;
            case 0x02: {
                std::int32_t n = 0;
                if (!readInt32(b, pos, n) || n < 1) return "bad text length";
                size = 4 + static_cast<std::size_t>(n);
                if (pos + size > end || b[pos + size - 1] != '\0') return "truncated text";
                break;
            }
            case 0x03: case 0x04: {
                std::int32_t n = 0;
                if (!readInt32(b, pos, n) || n < 5 || pos + static_cast<std::size_t>(n) > end)
                    return "bad nested document length";
                if (static_cast<int>(ends.size()) >= kMaxDepth) return "nested too deeply";
                ends.push_back(pos + static_cast<std::size_t>(n));
                pos += 4;
                continue;
            }
            default:
                return "unexpected element kind " + std::to_string(type);
        }
        if (pos + size > end) return "truncated value";
        pos += size;
    }
    return {};
}

// ---- Values.

std::string kindOf(const ojson& j) {
    switch (j.type()) {
        case ojson::value_t::null: return "null";
        case ojson::value_t::object: return "record";
        case ojson::value_t::array: return "list";
        case ojson::value_t::string: return "text";
        case ojson::value_t::boolean: return "boolean";
        case ojson::value_t::number_integer:
        case ojson::value_t::number_unsigned: return "integer";
        case ojson::value_t::number_float: return "number";
        default: return "binary";
    }
}

std::int64_t readInteger(const ojson& j, std::int64_t lo, std::int64_t hi, const std::string& where) {
    std::int64_t v = 0;
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_unsigned() && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) {
        v = static_cast<std::int64_t>(j.get<std::uint64_t>());
    } else {
        fail(where + ": expected an integer, found " + kindOf(j));
    }
    if (v < lo || v > hi) fail(where + ": " + std::to_string(v) + " is out of range");
    return v;
}

std::int32_t readInt32(const ojson& j, const std::string& where) {
    return static_cast<std::int32_t>(
        readInteger(j, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), where));
}

DateTime readDateTime(const ojson& j, const std::string& where) {
    return DateTime::FromTicks(readInteger(j, 0, DateTime::MaxTicks, where));
}

bool readBool(const ojson& j, const std::string& where) {
    if (!j.is_boolean()) fail(where + ": expected a boolean, found " + kindOf(j));
    return j.get<bool>();
}

// An object must hold exactly these keys, in this order.
void expectKeys(const ojson& j, std::initializer_list<const char*> keys, const std::string& where) {
    if (!j.is_object()) fail(where + ": expected a record, found " + kindOf(j));
    if (j.size() != keys.size()) fail(where + ": expected " + std::to_string(keys.size()) + " entries, found " +
                                      std::to_string(j.size()));
    auto it = j.begin();
    for (const char* key : keys) {
        if (it.key() != key) fail(where + ": expected \"" + key + "\", found \"" + it.key() + "\"");
        ++it;
    }
}

const ojson& nestedRecord(const ojson& j, const char* typeName, const char* member, const std::string& where) {
    expectKeys(j, {"type", member}, where);
    if (!j["type"].is_string() || j["type"].get<std::string>() != typeName)
        fail(where + ": expected a " + std::string(typeName) + " record");
    const ojson& items = j[member];
    if (!items.is_array()) fail(where + ": expected a list of " + member + ", found " + kindOf(items));
    return items;
}

// ---- Nested records.

constexpr const char* kItemMap = "Map<ItemType,Int32>";
constexpr const char* kIntMap = "Map<Int32,Int32>";
constexpr const char* kChallengeList = "List<DailyChallengeItem>";

ojson encodeItemMap(const ItemBundle& map) {
    ojson entries = ojson::array();
    for (const auto& [type, count] : map) entries.push_back({{"key", static_cast<std::int32_t>(type)}, {"value", count}});
    return {{"type", kItemMap}, {"entries", std::move(entries)}};
}

ItemBundle decodeItemMap(const ojson& j, const std::string& where) {
    ItemBundle map;
    const ojson& entries = nestedRecord(j, kItemMap, "entries", where);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        expectKeys(entries[i], {"key", "value"}, at);
        const auto key = readInt32(entries[i]["key"], at + ".key");
        if (key < 0 || key >= ITEM_TYPE_COUNT) fail(at + ".key: unknown item type " + std::to_string(key));
        const auto type = static_cast<ItemType>(key);
        if (map.Contains(type)) fail(at + ".key: item type " + std::to_string(key) + " appears twice");
        map.Set(type, readInt32(entries[i]["value"], at + ".value"));
    }
    return map;
}

ojson encodeIntMap(const IntMap& map) {
    ojson entries = ojson::array();
    for (const auto& [key, value] : map) entries.push_back({{"key", key}, {"value", value}});
    return {{"type", kIntMap}, {"entries", std::move(entries)}};
}

IntMap decodeIntMap(const ojson& j, const std::string& where) {
    IntMap map;
    const ojson& entries = nestedRecord(j, kIntMap, "entries", where);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        expectKeys(entries[i], {"key", "value"}, at);
        const auto key = readInt32(entries[i]["key"], at + ".key");
        if (map.Contains(key)) fail(at + ".key: " + std::to_string(key) + " appears twice");
        map.Set(key, readInt32(entries[i]["value"], at + ".value"));
    }
    return map;
}

template <std::size_t N>
const char* boolArrayName() {
    static const std::string name = "Array<Boolean>[" + std::to_string(N) + "]";
    return name.c_str();
}

template <std::size_t N>
ojson encodeBools(const std::array<bool, N>& flags) {
    ojson items = ojson::array();
    for (bool f : flags) items.push_back(f);
    return {{"type", boolArrayName<N>()}, {"items", std::move(items)}};
}

template <std::size_t N>
std::array<bool, N> decodeBools(const ojson& j, const std::string& where) {
    const ojson& items = nestedRecord(j, boolArrayName<N>(), "items", where);
    if (items.size() != N) fail(where + ": expected " + std::to_string(N) + " flags, found " + std::to_string(items.size()));
    std::array<bool, N> flags{};
    for (std::size_t i = 0; i < N; ++i) flags[i] = readBool(items[i], where + "[" + std::to_string(i) + "]");
    return flags;
}

// ---- Records: a table of fields, each with its type name and how it is written and read.

template <typename R>
struct Field {
    const char* name;
    const char* type;
    std::function<ojson(const R&)> encode;
    std::function<void(const ojson&, R&, const std::string&)> decode;
    std::function<ojson(const R&)> inspect;  // the support view; defaults to encode's value
};

template <typename R>
ojson encodeRecord(const char* typeName, const std::vector<Field<R>>& fields, const R& r) {
    ojson schema = ojson::object();
    ojson values = ojson::object();
    for (const auto& f : fields) {
        schema[f.name] = f.type;
        values[f.name] = f.encode(r);
    }
    return {{"type", typeName}, {"fields", std::move(schema)}, {"values", std::move(values)}};
}

template <typename R>
R decodeRecord(const char* typeName, const std::vector<Field<R>>& fields, const ojson& j, const std::string& where) {
    expectKeys(j, {"type", "fields", "values"}, where);
    if (!j["type"].is_string()) fail(where + ": record type is not a name");
    if (j["type"].get<std::string>() != typeName)
        fail(where + ": holds a " + j["type"].get<std::string>() + " record, expected " + typeName);
    const ojson& schema = j["fields"];
    const ojson& values = j["values"];
    if (!schema.is_object() || !values.is_object()) fail(where + ": fields and values must be records");
    if (schema.size() != fields.size() || values.size() != fields.size())
        fail(where + ": expected " + std::to_string(fields.size()) + " fields, found " + std::to_string(schema.size()));
    R r{};
    auto s = schema.begin();
    auto v = values.begin();
    for (const auto& f : fields) {
        if (s.key() != f.name) fail(where + ": expected field " + f.name + ", found " + s.key());
        if (!s->is_string() || s->get<std::string>() != f.type)
            fail(where + ": field " + f.name + " should be of type " + f.type);
        if (v.key() != f.name) fail(where + ": expected value of " + f.name + ", found " + v.key());
        f.decode(*v, r, std::string(f.name));
        ++s;
        ++v;
    }
    return r;
}

template <typename R>
ojson inspectRecord(const char* typeName, const std::vector<Field<R>>& fields, const R& r) {
    ojson out = ojson::object();
    for (const auto& f : fields) out[f.name] = f.inspect ? f.inspect(r) : f.encode(r);
    return {{"type", typeName}, {"fields", std::move(out)}};
}

#define MAHJONG_INT_FIELD(R, name)                                                               \
    Field<R> {                                                                                   \
        #name, "Int32", [](const R& r) { return ojson(r.name); },                                \
            [](const ojson& j, R& r, const std::string& w) { r.name = readInt32(j, w); }, nullptr \
    }
#define MAHJONG_BOOL_FIELD(R, name)                                                            \
    Field<R> {                                                                                 \
        #name, "Boolean", [](const R& r) { return ojson(r.name); },                            \
            [](const ojson& j, R& r, const std::string& w) { r.name = readBool(j, w); }, nullptr \
    }
#define MAHJONG_DATE_FIELD(R, name)                                                                \
    Field<R> {                                                                                     \
        #name, "DateTime", [](const R& r) { return ojson(r.name.ticks); },                         \
            [](const ojson& j, R& r, const std::string& w) { r.name = readDateTime(j, w); }, nullptr \
    }

const std::vector<Field<DailyChallengeItem>>& challengeFields() {
    using C = DailyChallengeItem;
    static const std::vector<Field<C>> fields = {
        {"challengeType", "ChallengeType", [](const C& c) { return ojson(static_cast<std::int32_t>(c.challengeType)); },
         [](const ojson& j, C& c, const std::string& w) {
             const auto v = readInt32(j, w);
             if (v < 0 || v >= CHALLENGE_TYPE_COUNT) fail(w + ": unknown challenge type " + std::to_string(v));
             c.challengeType = static_cast<ChallengeType>(v);
         },
         [](const C& c) { return ojson(std::string(ChallengeTypeName(c.challengeType))); }},
        MAHJONG_INT_FIELD(C, tier),
        MAHJONG_INT_FIELD(C, current),
        MAHJONG_INT_FIELD(C, target),
        MAHJONG_BOOL_FIELD(C, claimed),
    };
    return fields;
}

ojson encodeChallenges(const std::optional<std::vector<DailyChallengeItem>>& list) {
    if (!list) return nullptr;
    ojson items = ojson::array();
    for (const auto& c : *list) items.push_back(encodeRecord("DailyChallengeItem", challengeFields(), c));
    return {{"type", kChallengeList}, {"items", std::move(items)}};
}

std::optional<std::vector<DailyChallengeItem>> decodeChallenges(const ojson& j, const std::string& where) {
    if (j.is_null()) return std::nullopt;
    const ojson& items = nestedRecord(j, kChallengeList, "items", where);
    std::vector<DailyChallengeItem> list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list.push_back(decodeRecord("DailyChallengeItem", challengeFields(), items[i], where + "[" + std::to_string(i) + "]"));
    return list;
}

const std::vector<Field<Profile>>& profileFields() {
    using P = Profile;
    static const std::vector<Field<P>> fields = {
        MAHJONG_INT_FIELD(P, Gold),
        MAHJONG_INT_FIELD(P, Heart),
        MAHJONG_INT_FIELD(P, MaxHeart),
        MAHJONG_DATE_FIELD(P, _lifeChangeTimeStamp),
        MAHJONG_DATE_FIELD(P, InfiniteHeartEndTime),
        {"Inventory", kItemMap, [](const P& p) { return encodeItemMap(p.Inventory); },
         [](const ojson& j, P& p, const std::string& w) { p.Inventory = decodeItemMap(j, w); },
         [](const P& p) {
             ojson out = ojson::object();
             for (const auto& [type, count] : p.Inventory) out[std::string(ItemTypeName(type))] = count;
             return out;
         }},
        {"currentChallenges", kChallengeList, [](const P& p) { return encodeChallenges(p.currentChallenges); },
         [](const ojson& j, P& p, const std::string& w) { p.currentChallenges = decodeChallenges(j, w); },
         [](const P& p) {
             if (!p.currentChallenges) return ojson(nullptr);
             ojson out = ojson::array();
             for (const auto& c : *p.currentChallenges) out.push_back(inspectRecord("DailyChallengeItem", challengeFields(), c)["fields"]);
             return out;
         }},
        MAHJONG_DATE_FIELD(P, lastTimeChallenge),
        MAHJONG_BOOL_FIELD(P, unlockSpin),
        MAHJONG_BOOL_FIELD(P, claimSpin),
        MAHJONG_DATE_FIELD(P, lastTimeSpin),
        MAHJONG_DATE_FIELD(P, dailyRewardStartDay),
        {"claimedRewardArray", boolArrayName<7>(), [](const P& p) { return encodeBools(p.claimedRewardArray); },
         [](const ojson& j, P& p, const std::string& w) { p.claimedRewardArray = decodeBools<7>(j, w); },
         [](const P& p) { return ojson(p.claimedRewardArray); }},
        MAHJONG_BOOL_FIELD(P, level1SelectTutorialDone),
        MAHJONG_BOOL_FIELD(P, level5InGameItemTutorialDone),
        MAHJONG_BOOL_FIELD(P, level13IngameItemTimeTutorialDone),
        MAHJONG_BOOL_FIELD(P, level4WatchAdsTutorialDone),
        MAHJONG_BOOL_FIELD(P, tutorialFreeItemShuffleDone),
        MAHJONG_BOOL_FIELD(P, tutorialFreeItemTimeDone),
        MAHJONG_BOOL_FIELD(P, tutorialFreeItemBombDone),
        MAHJONG_BOOL_FIELD(P, tutorialSpinDone),
        MAHJONG_BOOL_FIELD(P, tutorialDailyChallengeDone),
        MAHJONG_BOOL_FIELD(P, tutorialFreeGoldVideoAdsDone),
        MAHJONG_BOOL_FIELD(P, tutorialFreeHeartVideoAdsDone),
        MAHJONG_BOOL_FIELD(P, tutorialUnlockMapDone),
        MAHJONG_BOOL_FIELD(P, showRateAppLevelAt25),
    };
    return fields;
}

ojson inspectIntMap(const IntMap& map) {
    ojson out = ojson::object();
    for (const auto& [key, value] : map) out[std::to_string(key)] = value;
    return out;
}

const std::vector<Field<Progress>>& progressFields() {
    using P = Progress;
    static const std::vector<Field<P>> fields = {
        MAHJONG_INT_FIELD(P, currentMapID),
        MAHJONG_INT_FIELD(P, currentPlayingLevel),
        {"collectedStarsEachLevel", kIntMap, [](const P& p) { return encodeIntMap(p.collectedStarsEachLevel); },
         [](const ojson& j, P& p, const std::string& w) { p.collectedStarsEachLevel = decodeIntMap(j, w); },
         [](const P& p) { return inspectIntMap(p.collectedStarsEachLevel); }},
        {"unlockedLevelsEachCity", kIntMap, [](const P& p) { return encodeIntMap(p.unlockedLevelsEachCity); },
         [](const ojson& j, P& p, const std::string& w) { p.unlockedLevelsEachCity = decodeIntMap(j, w); },
         [](const P& p) { return inspectIntMap(p.unlockedLevelsEachCity); }},
        {"unlockedBoostItem", boolArrayName<4>(), [](const P& p) { return encodeBools(p.unlockedBoostItem); },
         [](const ojson& j, P& p, const std::string& w) { p.unlockedBoostItem = decodeBools<4>(j, w); },
         [](const P& p) { return ojson(p.unlockedBoostItem); }},
        {"unlockedIngameItem", boolArrayName<5>(), [](const P& p) { return encodeBools(p.unlockedIngameItem); },
         [](const ojson& j, P& p, const std::string& w) { p.unlockedIngameItem = decodeBools<5>(j, w); },
         [](const P& p) { return ojson(p.unlockedIngameItem); }},
    };
    return fields;
}

#undef MAHJONG_INT_FIELD
#undef MAHJONG_BOOL_FIELD
#undef MAHJONG_DATE_FIELD

std::string toBytes(ojson record) {
    const ojson doc = {{"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"record", std::move(record)}};
    const auto bytes = ojson::to_bson(doc);
    return std::string(bytes.begin(), bytes.end());
}

// Reads the envelope and gives the root record.
ojson readEnvelope(std::string_view bytes) {
    if (const auto problem = checkBsonShape(bytes); !problem.empty()) fail(problem);
    ojson doc = ojson::from_bson(bytes.begin(), bytes.end(), /*strict=*/true, /*allow_exceptions=*/false);
    if (doc.is_discarded()) fail("not a save document");
    expectKeys(doc, {"format", "version", "record"}, "header");
    if (!doc["format"].is_string() || doc["format"].get<std::string>() != FORMAT_NAME) fail("header: not a MahjongSave file");
    const auto version = readInt32(doc["version"], "header.version");
    if (version != FORMAT_VERSION) fail("header: unsupported version " + std::to_string(version));
    return std::move(doc["record"]);
}

template <typename R>
std::optional<R> guarded(std::string* error, const std::function<R()>& body) {
    try {
        return body();
    } catch (const DecodeError& e) {
        if (error) *error = e.what();
    } catch (const std::exception& e) {  // the JSON library's own refusals
        if (error) *error = std::string("unreadable: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace

std::string Encode(const Profile& profile) { return toBytes(encodeRecord("Profile", profileFields(), profile)); }
std::string Encode(const Progress& progress) { return toBytes(encodeRecord("Progress", progressFields(), progress)); }

std::optional<Profile> DecodeProfile(std::string_view bytes, std::string* error) {
    return guarded<Profile>(error, [&] { return decodeRecord("Profile", profileFields(), readEnvelope(bytes), "Profile"); });
}

std::optional<Progress> DecodeProgress(std::string_view bytes, std::string* error) {
    return guarded<Progress>(error,
                             [&] { return decodeRecord("Progress", progressFields(), readEnvelope(bytes), "Progress"); });
}

std::optional<AnyRecord> DecodeAny(std::string_view bytes, std::string* error) {
    return guarded<AnyRecord>(error, [&]() -> AnyRecord {
        const ojson record = readEnvelope(bytes);
        const std::string type = record.is_object() && record.contains("type") && record["type"].is_string()
                                     ? record["type"].get<std::string>()
                                     : std::string();
        if (type == "Profile") return decodeRecord("Profile", profileFields(), record, "Profile");
        if (type == "Progress") return decodeRecord("Progress", progressFields(), record, "Progress");
        fail("record: unknown record type \"" + type + "\"");
    });
}

ojson ToInspectJson(const Profile& profile) { return inspectRecord("Profile", profileFields(), profile); }
ojson ToInspectJson(const Progress& progress) { return inspectRecord("Progress", progressFields(), progress); }

}  // namespace Mahjong::SaveFormat
