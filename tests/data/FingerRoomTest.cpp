// Every tile a player touches on a shipped level shows a fingertip's room of its face
// whenever it is free: tall stacks to the right of or below a tile lean over it (each layer
// is drawn shifted up and left), and where they hide a free tile's face a finger cannot
// reach it. The room is measured at the scale the board is fitted at when the level opens
// (the smallest it is ever seen at) in design pixels, against FINGERTIP_DESIGN_PX.
//
// Which positions: for every tile, the worst position of play of any deal in which it is
// free (everything still standing but what the free rule forces off first; covers only
// leave the board, so no later position has less room). And, to hold that reasoning to
// account, every position along a line of play of the seed-1 deal (the first move the
// rules offer, turn after turn): there each free tile has at least that least room.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "board/LevelData.h"
#include "board_view/BoardSight.h"
#include "rules/LevelAttempt.h"
#include "utils/FileIO.h"
#include "utils/RandomUtils.h"

namespace {

using namespace Mahjong::Gameplay;
using namespace Mahjong::Gameplay::Data;
namespace fs = std::filesystem;

constexpr int kLevels = 600;
const fs::path kData = fs::path(MAHJONG_SOURCE_DIR) / "data" / "Data";

class FingerRoomOnShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        levels_ = new std::map<int, LevelData>();
        for (int n = 1; n <= kLevels; ++n) {
            const fs::path file = kData / "LevelData" / ("level" + std::to_string(n) + ".json");
            std::string error;
            const auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_LEVEL_FILE_BYTES, &error);
            if (!text) continue;
            auto level = LevelData::ParseJson(*text, file.string());
            if (level) levels_->emplace(n, std::move(level).value());
        }
    }
    static void TearDownTestSuite() { delete levels_; }
    // Design pixels per world unit when the level opens.
    static float OpeningScale(const BoardData& board) {
        const SightRect fit = FitRectOf(geometry_, board);
        return FittedScale(fit.Width(), fit.Height());
    }
    static std::map<int, LevelData>* levels_;
    static inline const BoardGeometry geometry_{};
};
std::map<int, LevelData>* FingerRoomOnShippedLevels::levels_ = nullptr;

TEST_F(FingerRoomOnShippedLevels, EveryTileAPlayerTouchesShowsAFingertipWheneverItIsFree) {
    ASSERT_EQ(levels_->size(), static_cast<std::size_t>(kLevels));
    std::ostringstream failing;
    int failed = 0;
    for (const auto& [n, level] : *levels_) {
        const BoardData& board = level.parsedBoardData;
        const float scale = OpeningScale(board);
        for (const auto& t : board.tilesList()) {
            if (!IsTouchedByPlayer(t->type)) continue;
            const float room = LeastFingerRoom(geometry_, board, *t).side * scale;
            if (room < FINGERTIP_DESIGN_PX) {
                failing << "\n  level " << n << ": tile " << t->ID << " shows a square of " << static_cast<int>(room)
                        << " design pixels";
                ++failed;
                break;
            }
        }
    }
    EXPECT_EQ(failed, 0) << failed << " levels have a tile that a finger cannot reach when it is free (fingertip "
                         << FINGERTIP_DESIGN_PX << " design pixels):" << failing.str();
}

TEST_F(FingerRoomOnShippedLevels, AlongALineOfPlayEveryFreeTileHasItsLeastRoomAtLeast) {
    std::ostringstream failing;
    int failed = 0;
    long checked = 0;
    for (const auto& [n, level] : *levels_) {
        com::tarnwick::utils::SeedAllGenerators(1);
        BoardData dealt = level.parsedBoardData;
        dealt.AssignValuesToTiles(n, false);
        const float scale = OpeningScale(dealt);
        // For each tile its least room, and the pictures in front that reach its face at the
        // start: later in play its covers are those of them still on the board.
        std::map<int, float> least;
        std::map<int, std::vector<std::pair<int, SightRect>>> reach;
        for (const auto& t : dealt.tilesList()) {
            if (!IsTouchedByPlayer(t->type)) continue;
            least[t->ID] = LeastFingerRoom(geometry_, dealt, *t).side;
            const SightRect face = FaceRect(geometry_, *t);
            bool later = false;
            for (const auto& o : dealt.tilesList()) {
                later = later || o->ID == t->ID;
                if (o->ID == t->ID || !DrawnInFront(geometry_, *o, *t, later)) continue;
                if (PictureRect(geometry_, *o).Overlaps(face))
                    reach[t->ID].push_back({o->ID, PictureRect(geometry_, *o)});
            }
        }
        LevelAttempt attempt = LevelAttempt::FromDealtLevel(level, std::move(dealt));
        bool bad = false;
        for (int turn = 0; turn < 400 && !bad && attempt.status() == AttemptStatus::Playing; ++turn) {
            const BoardData& board = attempt.board();
            for (const auto& t : board.getFreeTiles(false)) {
                if (!IsTouchedByPlayer(t->type)) continue;
                std::vector<SightRect> covers;
                for (const auto& [id, picture] : reach[t->ID])
                    if (board.HasTile(id)) covers.push_back(picture);
                const float room = LargestOpenSquare(FaceRect(geometry_, *t), covers).side;
                ++checked;
                if (room + 1e-3f < least.at(t->ID) || room * scale < FINGERTIP_DESIGN_PX) {
                    failing << "\n  level " << n << ", turn " << turn << ": tile " << t->ID << " shows "
                            << static_cast<int>(room * scale) << " design pixels (least "
                            << static_cast<int>(least.at(t->ID) * scale) << ")";
                    bad = true;
                    break;
                }
            }
            const std::vector<Move> moves = attempt.AvailableMoves();
            if (moves.empty() || !attempt.Play(moves.front()).accepted) break;
        }
        failed += bad;
    }
    EXPECT_GT(checked, 20000) << "free tiles looked at";
    EXPECT_EQ(failed, 0) << failed << " levels:" << failing.str();
}

}  // namespace
