// Where two frames may differ, told from their draw calls: what moved, appeared, went or
// changed order is covered, what stayed the same is not, a picture stretched as it is
// drawn is never cut by the damage's edge, and a frame where much changes is drawn whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FrameDamage.h"

namespace enginetest {
namespace {

using namespace engine;

const RectI kOutput{0, 0, 400, 800};

// A picture (by its texture's number) drawn at a rectangle of the output.
DrawnCall Pic(std::uint32_t texture, RectI at, bool exactInClip = true) {
    DrawnCall c;
    c.key[0] = 2;
    c.key[1] = texture;
    c.key[2] = static_cast<std::uint32_t>(at.x);
    c.key[3] = static_cast<std::uint32_t>(at.y);
    c.key[4] = static_cast<std::uint32_t>(at.w);
    c.key[5] = static_cast<std::uint32_t>(at.h);
    c.bounds = at;
    c.exactInClip = exactInClip;
    c.Seal();
    return c;
}

bool Covered(const std::vector<RectI>& damage, const RectI& r) {
    for (const RectI& d : damage)
        if (ContainsRect(d, r)) return true;
    return false;
}

bool Touched(const std::vector<RectI>& damage, const RectI& r) {
    for (const RectI& d : damage)
        if (Intersects(d, r)) return true;
    return false;
}

TEST(FrameDamageTest, CoversWhatChangedAndNothingThatStayed) {
    const DrawnCall background = Pic(1, kOutput);
    const RectI left{10, 10, 50, 70}, right{300, 600, 50, 70}, middle{150, 300, 50, 70};
    const RectI leftMoved{14, 10, 50, 70};
    struct Case {
        std::string what;
        std::vector<DrawnCall> shown, next;
        std::vector<RectI> covered, untouched;
    };
    const std::vector<Case> cases = {
        {"nothing changed",
         {background, Pic(2, left), Pic(3, right)},
         {background, Pic(2, left), Pic(3, right)},
         {},
         {left, right}},
        {"a hand moved",
         {background, Pic(2, left), Pic(3, right)},
         {background, Pic(2, leftMoved), Pic(3, right)},
         {left, leftMoved},
         {right, middle}},
        {"a tile went", {background, Pic(2, left), Pic(3, right)}, {background, Pic(3, right)}, {left}, {right}},
        {"a popup came", {background, Pic(2, left)}, {background, Pic(2, left), Pic(4, middle)}, {middle}, {left}},
        {"another picture in the same place", {background, Pic(2, left)}, {background, Pic(5, left)}, {left}, {middle}},
        // Two tiles that overlap swap their order: the overlap differs.
        {"the order of two overlapping tiles",
         {background, Pic(2, left), Pic(3, leftMoved)},
         {background, Pic(3, leftMoved), Pic(2, left)},
         {Intersection(left, leftMoved)},
         {right}},
        {"two things moved far apart",
         {background, Pic(2, left), Pic(3, right)},
         {background, Pic(2, leftMoved), Pic(3, {300, 610, 50, 70})},
         {left, leftMoved, right},
         {middle}},
    };
    for (const Case& c : cases) {
        std::vector<RectI> damage;
        ASSERT_TRUE(FrameDamage(c.shown, c.next, kOutput, damage)) << c.what;
        if (c.covered.empty()) {
            EXPECT_TRUE(damage.empty()) << c.what;
        }
        for (const RectI& r : c.covered) EXPECT_TRUE(Covered(damage, r)) << c.what;
        for (const RectI& r : c.untouched) EXPECT_FALSE(Touched(damage, r)) << c.what;
        for (std::size_t i = 0; i < damage.size(); ++i)
            for (std::size_t j = i + 1; j < damage.size(); ++j)
                EXPECT_FALSE(Intersects(damage[i], damage[j])) << c.what << ": a part would be drawn twice";
    }
}

TEST(FrameDamageTest, APictureStretchedAsItIsDrawnIsRedrawnWhole) {
    const DrawnCall background = Pic(1, kOutput);
    const RectI stretched{100, 100, 200, 200}, hand{90, 90, 30, 30}, handMoved{92, 90, 30, 30};
    const std::vector<DrawnCall> shown = {background, Pic(2, stretched, false), Pic(3, hand)};
    const std::vector<DrawnCall> next = {background, Pic(2, stretched, false), Pic(3, handMoved)};
    std::vector<RectI> damage;
    ASSERT_TRUE(FrameDamage(shown, next, kOutput, damage));
    EXPECT_TRUE(Covered(damage, stretched));
    // The same picture drawn so that a clip leaves it exact is redrawn in part only.
    const std::vector<DrawnCall> exactShown = {background, Pic(2, stretched), Pic(3, hand)};
    const std::vector<DrawnCall> exactNext = {background, Pic(2, stretched), Pic(3, handMoved)};
    ASSERT_TRUE(FrameDamage(exactShown, exactNext, kOutput, damage));
    EXPECT_FALSE(Covered(damage, stretched));
    EXPECT_TRUE(Covered(damage, hand));
}

TEST(FrameDamageTest, MuchChangedIsDrawnWhole) {
    std::vector<DrawnCall> shown = {Pic(1, kOutput)}, next = {Pic(1, kOutput)};
    for (int i = 0; i < 20; ++i) {
        shown.push_back(Pic(2, {100, 40 * i, 40, 40}));
        next.push_back(Pic(2, {103, 40 * i, 40, 40}));
    }
    std::vector<RectI> damage;
    EXPECT_TRUE(FrameDamage(shown, next, kOutput, damage)) << "a column of tiles moved: a part of the screen";
    EXPECT_FALSE(damage.empty());
    // The background itself changed: everything differs.
    next.front() = Pic(9, kOutput);
    EXPECT_FALSE(FrameDamage(shown, next, kOutput, damage));
}

TEST(FrameDamageTest, BoundsHoldTheTurnedPictureAndStayInTheClip) {
    const RectI clip{0, 0, 200, 200};
    const RectI straight = DrawBounds({50, 60, 20, 10}, 0, {10, 5}, nullptr, kOutput);
    EXPECT_TRUE(ContainsRect(straight, {50, 60, 20, 10}));
    // A 20 by 10 picture turned a quarter about its centre stands 10 by 20.
    const RectI turned = DrawBounds({50, 60, 20, 10}, 90, {10, 5}, nullptr, kOutput);
    EXPECT_TRUE(ContainsRect(turned, {55, 55, 10, 20}));
    EXPECT_TRUE(ContainsRect(clip, DrawBounds({150, 150, 100, 100}, 0, {}, &clip, kOutput)));
    const RectI outside = DrawBounds({-500, -500, 10, 10}, 0, {}, nullptr, kOutput);
    EXPECT_TRUE(outside.w <= 0 || outside.h <= 0);
}

}  // namespace
}  // namespace enginetest
