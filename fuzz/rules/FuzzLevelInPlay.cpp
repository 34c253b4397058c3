// The level in play from the save folder: reading must refuse or accept without crashing;
// what is accepted writes back to the same record, and restoring it on a level either
// refuses or gives an attempt whose capture is the state itself.
//
// Then it is played on, as a resumed level is: restored on the level its own tiles make
// (so every board the fuzzer writes is a board to play), a few turns go through the rules
// with the score counted on from the file's as the scene counts it, and what is left
// must be a level in play the game would read back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"
#include "rules/LevelInPlay.h"

using namespace Mahjong::Gameplay;

namespace {

constexpr int kTurns = 12;

// The state's tiles as a level file of their own.
std::string levelOf(const AttemptState& state) {
    std::string text = "{\"datas\":[";
    for (std::size_t i = 0; i < state.tiles.size(); ++i) {
        if (i > 0) text += ',';
        text += '[';
        for (std::size_t k = 0; k < state.tiles[i].size(); ++k) {
            if (k > 0) text += ',';
            text += std::to_string(state.tiles[i][k]);
        }
        text += ']';
    }
    return text + "]}";
}

void playOn(const LevelInPlay& state, const std::uint8_t* data, std::size_t size) {
    const auto level = Data::LevelData::ParseJson(levelOf(state.attempt), "fuzz");
    if (!level) return;
    auto attempt = LevelAttempt::Restore(*level, state.attempt);
    if (!attempt) {
        // Counters the board does not bear out: play the board from the level's own.
        AttemptState fresh = state.attempt;
        fresh.counters = LevelAttempt::FromDealtLevel(*level, level->parsedBoardData).counters();
        attempt = LevelAttempt::Restore(*level, fresh);
        if (!attempt) return;
    }
    int score = state.score;
    const int multiplier = static_cast<int>(state.comboMultiplier);
    for (int turn = 0; turn < kTurns && attempt->status() != AttemptStatus::Won; ++turn) {
        const auto moves = attempt->AvailableMoves();
        TurnResult result;
        if (moves.empty()) {
            // Stuck: what the player would buy, a bomb or a shuffle.
            if (turn % 2 == 0) {
                result = attempt->UseBombItem();
            } else {
                attempt->shuffleBoard();
                continue;
            }
        } else {
            const std::uint8_t pick = data[static_cast<std::size_t>(turn) % size];
            result = attempt->Play(moves[pick % moves.size()]);
            if (!result.accepted) std::abort();  // a move it offered must be legal
        }
        for (const MatchResult& m : result.matches) score = AddToScore(score, m.matchScore * multiplier);
        score = AddToScore(score, result.endTurn.bonusScore);
        if (result.endTurn.won) score = AddToScore(score, attempt->EndGameBonus());
        if (score < 0 || score > MAX_SCORE) std::abort();
    }
    if (attempt->status() == AttemptStatus::Won) return;  // a won level leaves no level in play
    LevelInPlay next = state;
    next.attempt = attempt->Capture();
    next.score = score;
    const auto back = LevelInPlay::FromJson(next.ToJson(), "fuzz");
    if (!back || !(*back == next)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Data::LevelData level = *Data::LevelData::ParseJson(
        R"({"datas":[[0,0,0,1,5,0],[0,2,0,1,5,0],[0,4,0,1,47,2],[0,6,0,1,47,1],[1,1,0,6,0,0],[1,3,0,6,0,0],[0,0,4,2,0,0]]})");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto state = LevelInPlay::FromJson(text, "fuzz");
    if (!state) {
        if (state.error().problem.empty()) std::abort();
        return 0;
    }
    const auto again = LevelInPlay::FromJson(state->ToJson(), "fuzz");
    if (!again || !(*again == *state)) std::abort();
    if (const auto attempt = LevelAttempt::Restore(level, state->attempt)) {
        if (!(attempt->Capture() == state->attempt)) std::abort();
        (void)attempt->AvailableMoves();
    }
    if (size > 0) playOn(*state, data, size);
    return 0;
}
