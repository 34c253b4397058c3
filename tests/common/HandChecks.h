#pragma once
// What every guided step's hand must do: its fingertip meets the target's edge, and the
// hand itself lies beyond it, covering none of what it points at.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/game/TutorialPresenter.h"

namespace Mahjong::Testing {

inline void ExpectFingerOnEdge(const TutorialPresenter& overlay, const engine::Rect& target,
                               const std::string& what = "") {
    ASSERT_TRUE(overlay.HandShown()) << what;
    const engine::Vec2 tip = overlay.HandPoint();
    const float dx = std::fabs(tip.x - target.Center().x), dy = std::fabs(tip.y - target.Center().y);
    EXPECT_LE(dx, target.w / 2 + 1) << what << ": the tip is off the target";
    EXPECT_LE(dy, target.h / 2 + 1) << what << ": the tip is off the target";
    EXPECT_TRUE(std::fabs(dx - target.w / 2) <= 1 || std::fabs(dy - target.h / 2) <= 1)
        << what << ": the tip is inside the target, not on its edge";
    const engine::Rect hand = overlay.HandRect();
    EXPECT_GT(hand.w, 0) << what;
    EXPECT_FALSE(target.Contains(hand.Center())) << what << ": the hand covers its target";
}

}  // namespace Mahjong::Testing
