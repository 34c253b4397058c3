/*
 * Writes a level in play as one JSON text, reads such a text back, and judges whether the record
 * still fits its level. FromJson fills a fresh record through small readers that throw a Problem
 * at the first bad member; the throw is caught there and becomes a ReadError, so a half-read
 * record is never handed out. It checks only form and ranges. CheckAgainst then has to be asked
 * with the level's data, because only it compares the hash and tries the tiles and counters on the
 * board. Member names are spelled out in both ToJson and FromJson and have to change together.
 */
#include "rules/LevelInPlay.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "utils/JsonInt.h"

namespace Mahjong::Gameplay {
namespace {

using Json = nlohmann::ordered_json;

// These texts are part of the saved format: FromJson compares against the same three, so a renamed
// one makes records already saved fail with an unknown "status".
const char* statusName(AttemptStatus s) {
    switch (s) {
        case AttemptStatus::Playing: return "Playing";
        case AttemptStatus::Won: return "Won";
        case AttemptStatus::NoMoreMoves: return "NoMoreMoves";
    }
    return "?";
}

// Thrown by the readers below and caught in FromJson, which adds the resource's name; it must not
// leave this file's functions.
struct Problem {
    std::string text;
};

// Tolerant member reads: absent or null keeps the default, a value of the wrong kind or
// out of range is a problem.
const Json* member(const Json& o, const char* key) {
    const auto it = o.find(key);
    // The pointer looks into `o` itself, so it holds only while that JSON value lives unchanged.
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// `out` is written only after both checks. The cast at the end loses nothing as long as callers
// pass bounds that fit an int.
void readInt(const Json& o, const char* key, int& out, long long lo, long long hi) {
    const Json* v = member(o, key);
    if (!v) return;
    const JsonInt n = ReadJsonInt(*v, lo, hi);
    if (n.fault == JsonIntFault::NotWhole) throw Problem{std::string("\"") + key + "\" is not a whole number"};
    if (!n) throw Problem{std::string("\"") + key + "\" is out of range: " + v->dump()};
    out = static_cast<int>(n.value);
}

// Both bounds are allowed values. Float members come back exactly: ToJson widens them to double,
// so 0.1f is written as about 0.10000000149 and narrows to the same float here.
template <typename F>
void readNumber(const Json& o, const char* key, F& out, double lo, double hi) {
    const Json* v = member(o, key);
    if (!v) return;
    if (!v->is_number()) throw Problem{std::string("\"") + key + "\" is not a number"};
    const double d = v->get<double>();
    // The finite test is needed beside the bounds, since a NaN compares false with both and would
    // pass them.
    if (!std::isfinite(d) || d < lo || d > hi)
        throw Problem{std::string("\"") + key + "\" is out of range: " + v->dump()};
    out = static_cast<F>(d);
}

void readBool(const Json& o, const char* key, bool& out) {
    const Json* v = member(o, key);
    if (!v) return;
    if (!v->is_boolean()) throw Problem{std::string("\"") + key + "\" is not true or false"};
    out = v->get<bool>();
}

// Fills `out` number by number, so a throw can leave it half written; that does no harm because
// FromJson then drops the whole record.
void readState(const Json& o, const char* key, com::tarnwick::utils::Rng::State& out) {
    const Json* v = member(o, key);
    if (!v) return;
    if (!v->is_array() || v->size() != 4) throw Problem{std::string("\"") + key + "\" is not four numbers"};
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // The parser stores whole numbers from 0 up as unsigned 64-bit values, so the full range
        // of a state word passes, while negatives and fractions are refused.
        if (!(*v)[i].is_number_unsigned()) throw Problem{std::string("\"") + key + "\" is not four numbers"};
        out[i] = (*v)[i].get<std::uint64_t>();
        any = any || out[i] != 0;
    }
    // ToJson leaves an all-zero state out, so an untaken state is an absent member, never four
    // zeros.
    if (!any) throw Problem{std::string("\"") + key + "\" is all zero"};
}

constexpr int kMaxInt = std::numeric_limits<int>::max();
// The ranges of the scene's values. The largest level the game can be asked to play; the
// largest tile ID (layer 9, column and row 23); counters that the scene counts on by one
// stay far below the largest number, so that no count wraps around.
constexpr int kMaxLevel = 1'000'000;
// With layer 9 and column and row 23 this is 90000 + 2300 + 23 = 92323.
constexpr int kMaxTileID = Data::BoardData::MAX_LAYER_INDEX * 10000 + (Data::BoardData::BOARD_WIDTH - 1) * 100 +
                           (Data::BoardData::BOARD_HEIGHT - 1);
// An int goes up to 2147483647, which leaves a counter read at this limit over 1.1 billion further
// steps.
constexpr int kMaxCount = 1'000'000'000;

}  // namespace

// A 64-bit FNV-1a hash over the text ToJson2 gives. Any change to that text, even in how it is
// laid out, changes the hash, and CheckAgainst then refuses the records saved before.
std::string LevelInPlay::LevelHash(const Data::LevelData& level) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : level.ToJson2()) {
        // Without the cast a byte above 127 could be sign-extended and flip the upper bits too,
        // giving different hashes where char is signed and where it is not.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    // Sixteen hex digits and the closing zero; the format pads with zeros, so the length is the
    // same for every hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string LevelInPlay::ToJson() const {
    Json j;
    j["format"] = FORMAT_NAME;
    j["version"] = FORMAT_VERSION;
    j["level"] = level;
    j["levelHash"] = levelHash;
    j["tiles"] = attempt.tiles;
    // A braced list of pairs that each start with a text becomes a JSON object, not an array.
    j["counters"] = Json{{"normal", attempt.counters.totalNormalAndWrappedTiles},
                         {"bears", attempt.counters.totalBear},
                         {"gold", attempt.counters.totalGold},
                         {"luggage", attempt.counters.totalLuggage},
                         {"cloth", attempt.counters.totalCloth}};
    j["status"] = statusName(attempt.status);
    j["selectedTile"] = selectedTile;
    j["score"] = score;
    j["combo"] = Json{{"multiplier", comboMultiplier},
                      {"meter", comboMeter},
                      {"depletionRate", comboDepletionRate},
                      {"depleting", comboDepleting},
                      {"boosting", comboBoosting}};
    j["timeLeft"] = timeLeft;
    j["timerRunning"] = timerRunning;
    j["usedLightItem"] = usedLightItem;
    j["hintTurns"] = hintTurns;
    j["turns"] = turns;
    j["touches"] = touches;
    Json bought = Json::array();
    // The item type is saved as its enum number, so renumbering ItemType would change what saved
    // entries mean.
    for (const auto& [type, n] : itemsBought) bought.push_back(Json::array({static_cast<int>(type), n}));
    j["itemsBought"] = std::move(bought);
    j["shuffles"] = shuffles;
    j["bombs"] = bombs;
    j["secondsPlayed"] = secondsPlayed;
    // A generator state of zeros was never taken (no generator has it): left out.
    const auto taken = [](const com::tarnwick::utils::Rng::State& st) {
        return st[0] != 0 || st[1] != 0 || st[2] != 0 || st[3] != 0;
    };
    if (taken(random)) j["random"] = random;
    if (taken(shuffleRandom)) j["shuffleRandom"] = shuffleRandom;
    return j.dump();
}

Data::ReadResult<LevelInPlay> LevelInPlay::FromJson(std::string_view text, std::string_view resource) {
    auto fail = [&](std::string problem) { return Data::ReadError{std::string(resource), std::move(problem)}; };
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return fail("not JSON");
    }
    if (!j.is_object()) return fail("not a JSON object");
    try {
        const Json* format = member(j, "format");
        if (!format || !format->is_string() || format->get<std::string>() != FORMAT_NAME)
            throw Problem{"not a level in play"};
        int version = 0;
        readInt(j, "version", version, 1, kMaxInt);
        // The range starts at 1, so a 0 here can only mean that the member was absent or null. The
        // level below uses the same test.
        if (version == 0) throw Problem{"\"version\" is missing"};

        LevelInPlay s;
        readInt(j, "level", s.level, 1, kMaxLevel);
        if (s.level == 0) throw Problem{"\"level\" is missing"};
        // An absent hash passes here, but CheckAgainst will refuse the record, as no level hashes
        // to an empty text.
        if (const Json* hash = member(j, "levelHash")) {
            if (!hash->is_string()) throw Problem{"\"levelHash\" is not text"};
            s.levelHash = hash->get<std::string>();
        }
        const Json* tiles = member(j, "tiles");
        if (!tiles || !tiles->is_array()) throw Problem{"\"tiles\" is not a list"};
        for (const Json& t : *tiles) {
            if (!t.is_array() || t.size() != Data::RAW_RECORD_SIZE) throw Problem{"a tile is not six whole numbers"};
            Data::RawTileRecord raw;
            for (const Json& e : t) {
                // Any int is accepted; whether the kind, value and place suit the level is left to
                // LevelAttempt::Restore.
                const JsonInt v = ReadJsonInt(e, std::numeric_limits<int>::min(), kMaxInt);
                if (v.fault == JsonIntFault::NotWhole) throw Problem{"a tile is not six whole numbers"};
                if (!v) throw Problem{"a tile element is out of range"};
                raw.push_back(static_cast<int>(v.value));
            }
            s.attempt.tiles.push_back(std::move(raw));
        }
        if (const Json* c = member(j, "counters")) {
            if (!c->is_object()) throw Problem{"\"counters\" is not an object"};
            readInt(*c, "normal", s.attempt.counters.totalNormalAndWrappedTiles, 0, kMaxInt);
            readInt(*c, "bears", s.attempt.counters.totalBear, 0, kMaxInt);
            readInt(*c, "gold", s.attempt.counters.totalGold, 0, kMaxInt);
            readInt(*c, "luggage", s.attempt.counters.totalLuggage, 0, kMaxInt);
            readInt(*c, "cloth", s.attempt.counters.totalCloth, 0, kMaxInt);
        }
        if (const Json* st = member(j, "status")) {
            const std::string name = st->is_string() ? st->get<std::string>() : "";
            if (name == "Playing") s.attempt.status = AttemptStatus::Playing;
            else if (name == "NoMoreMoves") s.attempt.status = AttemptStatus::NoMoreMoves;
            else if (name == "Won") s.attempt.status = AttemptStatus::Won;
            else throw Problem{"unknown \"status\""};
        }
        // Only the range is checked, with -1 for no selection; whether such a tile is on the board
        // is not asked here.
        readInt(j, "selectedTile", s.selectedTile, -1, kMaxTileID);
        readInt(j, "score", s.score, 0, MAX_SCORE);
        if (const Json* combo = member(j, "combo")) {
            if (!combo->is_object()) throw Problem{"\"combo\" is not an object"};
            readNumber(*combo, "multiplier", s.comboMultiplier, 1, 10);
            readNumber(*combo, "meter", s.comboMeter, 0, 1);
            readNumber(*combo, "depletionRate", s.comboDepletionRate, 0, 10);
            readBool(*combo, "depleting", s.comboDepleting);
            readBool(*combo, "boosting", s.comboBoosting);
        }
        readNumber(j, "timeLeft", s.timeLeft, 0, 1e7);
        readBool(j, "timerRunning", s.timerRunning);
        readBool(j, "usedLightItem", s.usedLightItem);
        readInt(j, "hintTurns", s.hintTurns, 0, 1000000);
        readInt(j, "turns", s.turns, 0, kMaxCount);
        readInt(j, "touches", s.touches, 0, kMaxCount);
        if (const Json* bought = member(j, "itemsBought")) {
            if (!bought->is_array()) throw Problem{"\"itemsBought\" is not a list"};
            for (const Json& e : *bought) {
                // The size is tested before the elements, because indexing past the end of a
                // constant JSON array is undefined.
                if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer())
                    throw Problem{"an entry of \"itemsBought\" is not two whole numbers"};
                // Time is taken as the highest item type: an entry with a larger number is
                // refused, so a type added after it needs this bound moved.
                const JsonInt type = ReadJsonInt(e[0], 0, static_cast<int>(ItemType::Time));
                const JsonInt n = ReadJsonInt(e[1], 0, 1000000);
                if (!type || !n) throw Problem{"an entry of \"itemsBought\" is out of range"};
                // Entries keep their order, and a type listed twice stays two entries.
                s.itemsBought.emplace_back(static_cast<ItemType>(type.value), static_cast<int>(n.value));
            }
        }
        readInt(j, "shuffles", s.shuffles, 0, kMaxCount);
        readInt(j, "bombs", s.bombs, 0, kMaxCount);
        readNumber(j, "secondsPlayed", s.secondsPlayed, 0, 1e9);
        readState(j, "random", s.random);
        readState(j, "shuffleRandom", s.shuffleRandom);
        return s;
    } catch (const Problem& p) {
        return fail(p.text);
    } catch (const Json::exception& e) {
        return fail(std::string("damaged: ") + e.what());
    }
}

// `level` serves only the messages here; the caller has to pass the data of that same level.
std::optional<std::string> LevelInPlay::CheckAgainst(const Data::LevelData& data) const {
    // Asked first, because tiles could happen to fit a changed level and Restore alone would then
    // let them through.
    if (levelHash != LevelHash(data)) return "it was saved on another version of level " + std::to_string(level);
    std::string problem;
    // A trial run: the rebuilt attempt is thrown away and only the reason for a refusal is kept,
    // so resuming takes a Restore of its own.
    if (!LevelAttempt::Restore(data, attempt, &problem))
        return "it does not fit level " + std::to_string(level) + ": " + problem;
    return std::nullopt;
}

}  // namespace Mahjong::Gameplay
