/*
 * Converts a level between its JSON text and LevelData. Reading checks the tile records first and
 * the optional members next, stops at the first problem, and only then derives the board, the tile
 * counts and the goals from the stored fields. Writing uses the stored fields alone. Code that
 * changes the records or the time limit afterwards has to call CalculateGameConditions again, or
 * the derived fields keep describing the old level.
 */
#include "board/LevelData.h"

#include "board/JsonRead.h"
#include "board/LevelValidation.h"

namespace Mahjong::Gameplay::Data {

using JsonRead::Json;

namespace {

// Returns the error text, so nullopt means success. On failure `records` still holds the ones read
// before the bad one; the caller drops them.
std::optional<std::string> readRecords(const Json& datas, std::vector<RawTileRecord>& records, bool checkBoard) {
    if (!datas.is_array()) return "\"datas\" is not a list";
    records.reserve(datas.size());
    for (std::size_t i = 0; i < datas.size(); ++i) {
        const Json& record = datas[i];
        const std::string where = "record " + std::to_string(i);
        if (!record.is_array()) return where + " is not a list of integers";
        // Must come before CheckTileRecord, which indexes the first five elements without looking
        // at the size.
        if (record.size() < RAW_RECORD_MIN_SIZE) {
            return where + " has " + std::to_string(record.size()) + " elements, a tile needs at least 5";
        }
        RawTileRecord raw;
        raw.reserve(record.size());
        // Elements past the sixth are kept too, so a record is written back at the length it was
        // read.
        for (std::size_t k = 0; k < record.size(); ++k) {
            const auto v = JsonIntOf<std::int32_t>(record[k]);
            if (!v) return where + " element " + std::to_string(k) + " is not a 32-bit integer";
            raw.push_back(*v);
        }
        if (auto bad = checkBoard ? CheckTileRecord(raw) : std::nullopt)
            return where + " " + TileRecordText(raw) + " " + *bad;
        records.push_back(std::move(raw));
    }
    return std::nullopt;
}

// Writes a comma before every element but the first: {3,0,12} gives [3,0,12], an empty list gives
// [].
void appendIntList(std::string& out, const std::vector<int>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    out += ']';
}

}  // namespace

ReadResult<LevelData> LevelData::ParseJson(std::string_view jsonString, std::string_view resource, bool checkBoard) {
    auto fail = [&](std::string problem) { return ReadError{std::string(resource), std::move(problem)}; };

    std::string problem;
    const std::optional<Json> root = JsonRead::Parse(jsonString, problem);
    if (!root) return fail(problem);
    if (!root->is_object()) return fail("not a JSON object");

    LevelData level;
    // A null counts as absent, so {"datas":null} is refused, while an empty list is accepted and
    // gives an empty board.
    const Json* datas = JsonRead::Member(*root, "datas");
    if (!datas) return fail("no \"datas\" list of tile records");
    std::vector<RawTileRecord> records;
    if (auto bad = readRecords(*datas, records, checkBoard)) return fail(*bad);
    level.rawDataTileList = std::move(records);

    if (const Json* hard = JsonRead::Member(*root, "is_hard_level")) {
        if (!hard->is_boolean()) return fail("\"is_hard_level\" is not true or false");
        level.isHardLevel = hard->get<bool>();
    }
    // Zero and negative numbers pass here; ValidateLevel reports the negative ones.
    if (const Json* time = JsonRead::Member(*root, "time_limit")) {
        const auto seconds = JsonIntOf<std::int32_t>(*time);
        if (!seconds) return fail("\"time_limit\" is not a 32-bit integer");
        level.timeCondition = *seconds;
    }
    // Absent or null leaves the optional unset, while [] sets an empty list; ToJson2 keeps the two
    // apart as null and [].
    if (const Json* ids = JsonRead::Member(*root, "tutorial_tile_ids")) {
        if (!ids->is_array()) return fail("\"tutorial_tile_ids\" is not a list of integers");
        std::vector<int> list;
        list.reserve(ids->size());
        for (std::size_t i = 0; i < ids->size(); ++i) {
            const auto id = JsonIntOf<std::int32_t>((*ids)[i]);
            if (!id) return fail("\"tutorial_tile_ids\" element " + std::to_string(i) + " is not a 32-bit integer");
            list.push_back(*id);
        }
        level.tutorialTileIds = std::move(list);
    }

    // Has to run last, because the goals depend on both the records and the time limit.
    level.CalculateGameConditions();
    return level;
}

// Built by hand, which works without escaping because every value is an integer, a boolean or
// null.
std::string LevelData::ToJson2() const {
    std::string out;
    out.reserve(32 + (rawDataTileList ? rawDataTileList->size() * 16 : 0));
    out += "{\"datas\":";
    if (rawDataTileList) {
        out += '[';
        for (std::size_t i = 0; i < rawDataTileList->size(); ++i) {
            if (i) out += ',';
            appendIntList(out, (*rawDataTileList)[i]);
        }
        out += ']';
    } else {
        out += "null";
    }
    out += ",\"is_hard_level\":";
    out += isHardLevel ? "true" : "false";
    out += ",\"time_limit\":";
    out += std::to_string(timeCondition);
    out += ",\"tutorial_tile_ids\":";
    if (tutorialTileIds) {
        appendIntList(out, *tutorialTileIds);
    } else {
        out += "null";
    }
    out += '}';
    return out;
}

void LevelData::CalculateGameConditions() {
    // Starts from an empty board, so a repeated call does not add the tiles a second time.
    parsedBoardData = BoardData();
    if (rawDataTileList) parsedBoardData.ParseRawData(*rawDataTileList);  // an overlap ends the board there

    const auto counts = parsedBoardData.CountEveryTileByType();
    countBears = counts.at(TileType::smallBear) + counts.at(TileType::bigBear) + counts.at(TileType::bigBear2);
    countNormal = counts.at(TileType::normal);
    countCloth = counts.at(TileType::cloth);
    countGold = counts.at(TileType::gold);
    countLuggage = 1;

    // A timed level has the time limit and at most one other goal; an untimed one up to
    // two special goals; clearing the board is the goal only when no special goal is.
    gameConditions = GameConditions();
    // The order of these tests is the priority of the goals, and Count() <= 1 leaves room for a
    // second one. With a limit of 120, 2 bears and 4 gold tiles, the time and the bears are set
    // and the gold is left out; without the limit, bears and gold both fit and cloth would not.
    if (timeCondition > 0) gameConditions.Set(GameCondition::timeLimit, timeCondition);
    if (countBears > 0 && gameConditions.Count() <= 1) gameConditions.Set(GameCondition::rescueBear, countBears);
    if (countGold > 0 && gameConditions.Count() <= 1) gameConditions.Set(GameCondition::collectGold, countGold);
    if (countCloth > 0 && gameConditions.Count() <= 1) gameConditions.Set(GameCondition::luggage, countLuggage);
    // One goal so far can be the time or a special one, and only the time still lets normal tiles
    // count. A limit of 90 with 40 normal tiles gives both goals; 2 gold tiles without a limit
    // leave the normal goal out.
    const bool onlyTimeSoFar = gameConditions.Count() <= 1 && gameConditions.Contains(GameCondition::timeLimit);
    if ((onlyTimeSoFar || gameConditions.Empty()) && countNormal > 0) {
        gameConditions.Set(GameCondition::normal, countNormal);
    }
}

}  // namespace Mahjong::Gameplay::Data
