/*
 * Reads and writes the two kinds of map file, both along the same path: parse the text, require an
 * object, then take each member that is present and stop at the first one of the wrong shape.
 * Members that are missing keep their defaults, so {} reads as an empty map or an empty list of
 * maps. Writing puts out every member, defaults included. Ranges and duplicates are not checked.
 */
#include "board/MapData.h"

#include "board/JsonRead.h"

namespace Mahjong::Gameplay::Data {

using JsonRead::Json;

namespace {

// Reads an optional integer member; the error text when it is present and not one.
std::optional<std::string> readInt(const Json& object, const char* key, int& out, const std::string& where = {}) {
    // Absent or null is success and leaves `out` alone, as does a failed read. `where` is put
    // directly before the quoted key, so it has to bring its own trailing space.
    const Json* member = JsonRead::Member(object, key);
    if (!member) return std::nullopt;
    const auto v = JsonIntOf<std::int32_t>(*member);
    if (!v) return where + JsonRead::Quoted(key) + " is not a 32-bit integer";
    out = *v;
    return std::nullopt;
}

}  // namespace

ReadResult<MapData> MapData::ParseJson(std::string_view json, std::string_view resource) {
    auto fail = [&](std::string problem) { return ReadError{std::string(resource), std::move(problem)}; };
    std::string problem;
    const std::optional<Json> root = JsonRead::Parse(json, problem);
    if (!root) return fail(problem);
    if (!root->is_object()) return fail("not a JSON object");

    MapData map;
    if (auto bad = readInt(*root, "mapID", map.mapID)) return fail(*bad);
    if (const Json* list = JsonRead::Member(*root, "levelConditions")) {
        if (!list->is_array()) return fail("\"levelConditions\" is not a list");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            const std::string where = "\"levelConditions\" entry " + std::to_string(i);
            if (!entry.is_object()) return fail(where + " is not an object");
            GameConditions conditions;
            for (const auto& [key, value] : entry.items()) {
                // The value is checked before the name is looked up, so an unknown goal with an
                // integer is skipped, but one with a string refuses the whole file.
                const auto target = JsonIntOf<std::int32_t>(value);
                if (!target) return fail(where + " goal " + JsonRead::Quoted(key) + " is not a 32-bit integer");
                if (const auto condition = ParseGameCondition(key)) conditions.Set(*condition, *target);
            }
            // Added even when no goal was recognised: the position in the list tells which level
            // an entry belongs to.
            map.levelConditions.push_back(std::move(conditions));
        }
    }
    if (const Json* list = JsonRead::Member(*root, "hardLevels")) {
        if (!list->is_array()) return fail("\"hardLevels\" is not a list of integers");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto level = JsonIntOf<std::int32_t>((*list)[i]);
            if (!level) return fail("\"hardLevels\" element " + std::to_string(i) + " is not a 32-bit integer");
            map.hardLevels.push_back(*level);
        }
    }
    return map;
}

// Goal names skipped on reading were never stored, so they are gone from the text written back.
std::string MapData::ToJson() const {
    nlohmann::ordered_json out;
    out["mapID"] = mapID;
    // Set up front so that a map without levels is written as [] and not as null.
    out["levelConditions"] = nlohmann::ordered_json::array();
    for (const auto& conditions : levelConditions) {
        // Made an object explicitly for the same reason: a level without goals becomes {}, whereas
        // a null entry would be refused on reading.
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        for (const auto& [condition, target] : conditions) entry[std::string(GameConditionName(condition))] = target;
        out["levelConditions"].push_back(std::move(entry));
    }
    out["hardLevels"] = hardLevels;
    return out.dump();
}

ReadResult<MapInfos> MapInfos::ParseJson(std::string_view json, std::string_view resource) {
    auto fail = [&](std::string problem) { return ReadError{std::string(resource), std::move(problem)}; };
    std::string problem;
    const std::optional<Json> root = JsonRead::Parse(json, problem);
    if (!root) return fail(problem);
    if (!root->is_object()) return fail("not a JSON object");

    MapInfos maps;
    // A missing list gives no maps rather than an error.
    if (const Json* list = JsonRead::Member(*root, "infos")) {
        if (!list->is_array()) return fail("\"infos\" is not a list");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            // Ends in a space because readInt joins it to the key, as in: "infos" entry 2 "id" is
            // not a 32-bit integer.
            const std::string where = "\"infos\" entry " + std::to_string(i) + " ";
            if (!entry.is_object()) return fail(where + "is not an object");
            MapInfo info;
            // An entry without an id keeps 0, and entries sharing an id are all kept, in file
            // order.
            if (auto bad = readInt(entry, "id", info.id, where)) return fail(*bad);
            if (auto bad = readInt(entry, "level_to_unlock", info.levelUnlock, where)) return fail(*bad);
            if (const Json* name = JsonRead::Member(entry, "name")) {
                if (!name->is_string()) return fail(where + "\"name\" is not a string");
                info.name = name->get<std::string>();
            }
            maps.infos.push_back(std::move(info));
        }
    }
    return maps;
}

std::string MapInfos::ToJson() const {
    nlohmann::ordered_json out;
    out["infos"] = nlohmann::ordered_json::array();
    for (const auto& info : infos) {
        // The members come out in the order they are assigned here, since ordered_json keeps
        // insertion order; reading accepts them in any order.
        nlohmann::ordered_json entry;
        entry["id"] = info.id;
        entry["name"] = info.name;
        entry["level_to_unlock"] = info.levelUnlock;
        out["infos"].push_back(std::move(entry));
    }
    // dump() throws when a name is not valid UTF-8. Names that came through ParseJson have passed
    // the parser's own UTF-8 check; names set in code have not.
    return out.dump();
}

}  // namespace Mahjong::Gameplay::Data
