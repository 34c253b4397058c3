#pragma once
// A level in play, kept in the save folder so that a game the phone killed in the
// background resumes exactly where it was: the attempt (every tile with its value and
// wrap, the goal counters), what the scene adds to it (selection, score, combo meter,
// time left, items bought and used, turn and touch counters, seconds played) and the
// state of both random generators, so the draws after the resume are the ones the level
// would have made.
//
// The file is JSON ("levelInPlay"), written whole and atomically after every turn. Like
// the save files it is read tolerantly (missing members keep their defaults, unknown ones
// are skipped) and refused with the reason when it is damaged; a state that belongs to
// another version of the level (its text changed) is never resumed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/LevelData.h"
#include "board/ReadResult.h"
#include "rules/LevelAttempt.h"
#include "utils/ItemType.h"
#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay {

struct LevelInPlay {
    static constexpr std::string_view FORMAT_NAME = "MahjongLevelInPlay";
    static constexpr int FORMAT_VERSION = 1;
    static constexpr const char* FILE_NAME = "levelInPlay";

    int level = 0;
    std::string levelHash;  // LevelHash of the level it was played on
    AttemptState attempt;

    int selectedTile = -1;  // the ID of the selected tile, -1 for none
    int score = 0;
    float comboMultiplier = 1;
    float comboMeter = 0;
    float comboDepletionRate = 0.1f;
    bool comboDepleting = false;
    bool comboBoosting = false;
    float timeLeft = 0;          // seconds, on a timed level
    bool timerRunning = false;   // the first touch was made: the time counts down
    bool usedLightItem = false;  // the highlight was used in this attempt
    int hintTurns = 0;
    int turns = 0;
    int touches = 0;
    std::vector<std::pair<ItemType, int>> itemsBought;  // in-game items bought with gold, by type
    int shuffles = 0;
    int bombs = 0;
    double secondsPlayed = 0;
    com::tarnwick::utils::Rng::State random{};         // behind randomFromTo
    com::tarnwick::utils::Rng::State shuffleRandom{};  // behind the list shuffle

    bool operator==(const LevelInPlay&) const = default;

    std::string ToJson() const;
    // The record, or the problem naming `resource`.
    static Data::ReadResult<LevelInPlay> FromJson(std::string_view text, std::string_view resource);
    // A short fingerprint of the level as the game read it.
    static std::string LevelHash(const Data::LevelData& level);
    // Whether the record can go on as the level `data` now reads: nothing when it can,
    // else why not (the level's file changed since, or the attempt does not fit the level
    // or could never be won, LevelAttempt::Restore).
    std::optional<std::string> CheckAgainst(const Data::LevelData& data) const;
};

}  // namespace Mahjong::Gameplay
