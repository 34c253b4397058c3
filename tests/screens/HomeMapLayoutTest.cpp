// The home map's level buttons have room: on each of the ten maps no button, with its star
// row and hard mark, reaches into another one, and at the phone sizes the game is made for
// every button can be scrolled to where the top bar, the map page's own buttons and the
// bottom tabs leave it whole and pressable.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "screens/LevelButton.h"
#include "screens/LevelChanger.h"
#include "screens/LevelStartPopup.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

constexpr int kMaps = 10;
constexpr int kPerMap = 60;

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A node's rectangle and those of the pictures and texts drawn under it, shown or not (a
// button may turn hard, lose its lock or win stars later), leaving out the soft glow that
// marks the level to play next, which may spread over its neighbours.
void AddDrawn(Node* n, Rect& r) {
    if (n->Name() == "Glow") return;
    if ((n->Get<Image>() || n->Get<Text>()) && n->Get<RectTransform>()) r = Union(r, RectTransform::On(n)->WorldRect());
    for (std::size_t i = 0; i < n->ChildCount(); ++i) AddDrawn(n->Child(i), r);
}

// What a widget takes of the screen: its own rectangle (a button's touch area) and all it
// draws.
Rect Room(Node* n) {
    Rect r = RectTransform::On(n)->WorldRect();
    AddDrawn(n, r);
    return r;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

std::vector<LevelButton*> ButtonsOf(Node* view) {
    std::vector<LevelButton*> out;
    for (std::size_t i = 0; i < view->ChildCount(); ++i)
        if (auto* b = view->Child(i)->Get<LevelButton>()) out.push_back(b);
    return out;
}

class HomeMapLayout : public HomeTest {
protected:
    // A player on map `map` with every level of it open, the guides seen and today's
    // reward collected, so the map is shown with nothing over it.
    void AllOpenOn(int map) {
        Profile& p = Player().GetProfile();
        p.tutorialSpinDone = p.tutorialDailyChallengeDone = p.tutorialFreeGoldVideoAdsDone = true;
        p.showRateAppLevelAt25 = true;
        p.tutorialFreeHeartVideoAdsDone = p.level4WatchAdsTutorialDone = true;
        for (int m = 0; m < map; ++m) Player().GetProgress().SetUnlockedLevelsOfMap(m, kPerMap);
        Progress(map, kPerMap);
        RewardCollectedToday();
    }
};

// Every map's template, built as the home screen builds it: each pair of its level buttons,
// neighbours on the road or not, keeps apart.
TEST_F(HomeMapLayout, NoLevelButtonReachesIntoAnotherOnAnyMap) {
    RegisterMapTemplates();
    for (int m = 0; m < kMaps; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        Node* view = Templates::Instance().Show(MapTemplatePath(m), Layer());
        ASSERT_NE(view, nullptr);
        game().Step();
        const std::vector<LevelButton*> buttons = ButtonsOf(view);
        ASSERT_EQ(buttons.size(), std::size_t(kPerMap));
        int crowded = 0;
        std::string first;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect a = Room(buttons[i]->GetNode()), b = Room(buttons[j]->GetNode());
                if (!a.Overlaps(b)) continue;
                if (++crowded <= 3)
                    first += " levels " + std::to_string(i + 1) + " " + Describe(a) + " and " + std::to_string(j + 1) +
                             " " + Describe(b) + ";";
            }
        EXPECT_EQ(crowded, 0) << "pairs of level buttons that overlap:" << first;
        // The whole road lies on the map's picture.
        const Rect map = RectTransform::On(view)->WorldRect();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_TRUE(Inside(Room(buttons[i]->GetNode()), map)) << "level " << i + 1;
        view->Destroy();
        game().Step();
    }
}

// The player's avatar stands beside the newest level on every map without covering
// another level button.
TEST_F(HomeMapLayout, TheAvatarStandsBesideTheNewestLevelOverNoOtherButton) {
    for (int m = 0; m < kMaps; ++m)
        for (int unlocked : {2, 12, 24, 36, 48, 58}) {
            SCOPED_TRACE("map " + std::to_string(m) + ", " + std::to_string(unlocked) + " levels open");
            AllOpenOn(m);
            Player().GetProgress().SetUnlockedLevelsOfMap(m, unlocked);
            // The screen again, built anew for this player (not the one before it).
            const auto before = Home() ? Home()->GetNode()->Serial() : 0;
            SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
            ASSERT_TRUE(StepUntil(
                [&] { return Home() && Home()->GetNode()->Serial() != before && !Home()->blocker->ActiveSelf(); }, 5));
            HomeController* home = Home();
            ASSERT_NE(home->Avatar, nullptr);
            ASSERT_TRUE(home->Avatar->ActiveSelf());
            const Rect avatar = RectTransform::On(home->Avatar)->WorldRect();
            const Rect newest = Room(home->_levelButtons[std::size_t(unlocked - 1)]->GetNode());
            // Beside it: touching its room, not across the map.
            EXPECT_LT(std::abs(avatar.Center().x - newest.Center().x), newest.w);
            EXPECT_LT(std::abs(avatar.Center().y - newest.Center().y), newest.h);
            for (int i = 0; i < kPerMap; ++i) {
                if (i == unlocked - 1) continue;
                const Rect other = Room(home->_levelButtons[std::size_t(i)]->GetNode());
                EXPECT_FALSE(avatar.Overlaps(other))
                    << "the avatar " << Describe(avatar) << " covers level " << m * kPerMap + i + 1 << " "
                    << Describe(other);
            }
        }
}

// The bottom bar takes the touches between its tabs: a touch there over a level button
// that scrolls under the bar opens nothing.
TEST_F(HomeMapLayout, TheBottomBarShieldsTheButtonsUnderItBetweenItsTabs) {
    AllOpenOn(0);
    Open(SceneId::LevelSelect);
    HomeController* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->tabs.size(), 3u);
    const Rect shop = RectTransform::On(home->tabs[0]->GetNode())->WorldRect();
    const Rect map = RectTransform::On(home->tabs[1]->GetNode())->WorldRect();
    ASSERT_LT(shop.x + shop.w, map.x) << "no room between the tabs";
    const Vec2 gap{(shop.x + shop.w + map.x) / 2, map.y + map.h / 2};
    LevelButton* under = nullptr;
    for (int k = 0; k <= 400 && !under; ++k) {
        home->mapParent->SetVerticalNormalizedPosition(float(k) / 400);
        for (LevelButton* b : home->_levelButtons)
            if (b->GetNode()->ActiveInHierarchy() && RectTransform::On(b->GetNode())->WorldRect().Contains(gap))
                under = b;
    }
    ASSERT_NE(under, nullptr);
    game().Step();
    const Vec2 screen{gap.x + Screen::DesignWidth() / 2, gap.y + Screen::DesignHeight() / 2};
    game().InjectPointer(PointerEvent::Phase::Down, screen);
    game().InjectPointer(PointerEvent::Phase::Up, screen);
    StepSeconds(0.5);
    EXPECT_EQ(TopHandler<LevelStartPopup>(), nullptr) << "level " << under->_levelId << " opened through the tabs";
}

struct PhoneSize {
    int w, h;
};

class HomeMapScroll : public HomeMapLayout, public ::testing::WithParamInterface<PhoneSize> {};

// On each map the map is scrolled from its bottom end to its top end: each level button,
// with its stars, comes to stand whole in the map page, clear of the top bar, the map list
// and free gold buttons and the bottom tabs. At the two ends the first and the last level
// open their start popups when touched.
TEST_P(HomeMapScroll, EveryLevelButtonCanBeScrolledClearOfTheBarsAndButtons) {
    const PhoneSize size = GetParam();
    for (int m = 0; m < kMaps; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        RestartAsNewPlayerAt(size.w, size.h);
        SceneFlow flow;
        RegisterScreens(flow);
        AllOpenOn(m);
        SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
        ASSERT_TRUE(StepUntil([&] { return Home() && !Home()->blocker->ActiveSelf(); }, 5));
        HomeController* home = Home();
        ASSERT_EQ(home->_levelButtons.size(), std::size_t(kPerMap));
        ASSERT_NE(home->mapSelectBtn, nullptr);
        ASSERT_NE(home->AdsBtn, nullptr);
        Node* canvas = home->GetNode();
        Node* top = canvas->Find("TopBar");
        Node* bottom = canvas->Find("BottomBar");
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        const std::vector<std::pair<const char*, Rect>> fixed = {
            {"the top bar", RectTransform::On(top)->WorldRect()},
            {"the bottom tabs", RectTransform::On(bottom)->WorldRect()},
            {"the map list button", Room(home->mapSelectBtn->GetNode())},
            {"the free gold button", Room(home->AdsBtn->GetNode())}};
        const Rect page = RectTransform::On(home->mapParent->GetNode())->WorldRect();
        const auto clear = [&](LevelButton* b, std::string& why) {
            const Rect r = Room(b->GetNode());
            if (!Inside(r, page)) {
                why = "not whole on the screen " + Describe(r);
                return false;
            }
            for (const auto& [name, at] : fixed)
                if (r.Overlaps(at)) {
                    why = std::string("under ") + name + " " + Describe(r) + " " + Describe(at);
                    return false;
                }
            return true;
        };
        // The screen opens on the newest level, here the last one, at the top end.
        std::string why;
        EXPECT_TRUE(clear(home->_levelButtons.back(), why))
            << "on entry, level " << m * kPerMap + kPerMap << " is " << why;
        std::vector<bool> cleared(kPerMap, false);
        std::vector<std::string> whyNot(kPerMap);
        const int steps = 200;
        for (int k = 0; k <= steps; ++k) {
            home->mapParent->SetVerticalNormalizedPosition(float(k) / steps);
            for (int i = 0; i < kPerMap; ++i) {
                LevelButton* b = home->_levelButtons[std::size_t(i)];
                if (cleared[std::size_t(i)] || !b->GetNode()->ActiveInHierarchy()) continue;
                cleared[std::size_t(i)] = clear(b, whyNot[std::size_t(i)]);
            }
        }
        for (int i = 0; i < kPerMap; ++i)
            EXPECT_TRUE(cleared[std::size_t(i)])
                << "level " << m * kPerMap + i + 1 << " never stands clear; at best it is " << whyNot[std::size_t(i)];
        // Touched at the ends of the map, the first and the last level open.
        for (const auto& [end, index] : {std::pair{0.f, 0}, std::pair{1.f, kPerMap - 1}}) {
            home->mapParent->SetVerticalNormalizedPosition(end);
            game().Step();
            TapNode(home->_levelButtons[std::size_t(index)]->GetNode());
            StepUntil([] { return TopHandler<LevelStartPopup>() != nullptr; }, 1);
            auto* start = TopHandler<LevelStartPopup>();
            ASSERT_NE(start, nullptr) << "level " << m * kPerMap + index + 1;
            EXPECT_EQ(start->level, m * kPerMap + index + 1);
            Back();
            ASSERT_TRUE(StepUntil([] { return TopHandler<LevelStartPopup>() == nullptr; }, 2));
            StepSeconds(0.5);  // its closing animation
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeMapScroll, ::testing::Values(PhoneSize{720, 1280}, PhoneSize{1080, 2400},
                                                                  PhoneSize{1440, 3200}),
                         [](const ::testing::TestParamInfo<PhoneSize>& phone) {
                             return std::to_string(phone.param.w) + "x" + std::to_string(phone.param.h);
                         });

// The pixels of the screen inside a rectangle of the canvas, a little within its edges.
std::vector<std::uint32_t> PixelsIn(Engine& game, const Rect& r) {
    std::vector<std::uint32_t> px, out;
    int w = 0, h = 0;
    if (!game.ReadPixels(px, w, h)) return out;
    const Vec2 half{Screen::DesignWidth() / 2, Screen::DesignHeight() / 2};
    const Vec2 a = Screen::ScreenToOutput({r.x + half.x, r.y + r.h + half.y});
    const Vec2 b = Screen::ScreenToOutput({r.x + r.w + half.x, r.y + half.y});
    const int x0 = std::max(0, int(a.x) + 2), x1 = std::min(w, int(b.x) - 2);
    const int y0 = std::max(0, int(a.y) + 2), y1 = std::min(h, int(b.y) - 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(px[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
    return out;
}

// The top bar hides what scrolls under it and takes the touches on it: with a level button
// under the hearts' timer the bar looks as it does with the road alone under it, and a
// touch on the timer opens nothing.
TEST_F(HomeMapLayout, TheTopBarHidesAndShieldsTheButtonsUnderIt) {
    AllOpenOn(0);
    Open(SceneId::LevelSelect);
    HomeController* home = Home();
    ASSERT_NE(home, nullptr);
    Node* top = home->GetNode()->Find("TopBar");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(home->heartBar, nullptr);
    ASSERT_NE(home->heartBar->text, nullptr);
    const Rect bar = RectTransform::On(top)->WorldRect();
    const Rect timer = RectTransform::On(home->heartBar->text->GetNode())->WorldRect();
    const auto underTimer = [&]() -> LevelButton* {
        for (LevelButton* b : home->_levelButtons)
            if (b->GetNode()->ActiveInHierarchy() && Room(b->GetNode()).Overlaps(bar) &&
                RectTransform::On(b->GetNode())->WorldRect().Contains(timer.Center()))
                return b;
        return nullptr;
    };
    const auto underBar = [&] {
        for (LevelButton* b : home->_levelButtons)
            if (b->GetNode()->ActiveInHierarchy() && Room(b->GetNode()).Overlaps(bar)) return true;
        return false;
    };
    // A place of the map with no button under the bar, and one with a button under the timer.
    const int steps = 400;
    int bareAt = -1, underAt = -1;
    LevelButton* under = nullptr;
    for (int k = 0; k <= steps && (bareAt < 0 || underAt < 0); ++k) {
        home->mapParent->SetVerticalNormalizedPosition(float(k) / steps);
        if (bareAt < 0 && !underBar()) bareAt = k;
        if (underAt < 0 && (under = underTimer())) underAt = k;
    }
    ASSERT_GE(bareAt, 0);
    ASSERT_GE(underAt, 0);
    home->mapParent->SetVerticalNormalizedPosition(float(bareAt) / steps);
    game().Step();
    const std::vector<std::uint32_t> bare = PixelsIn(game(), bar);
    ASSERT_FALSE(bare.empty());
    home->mapParent->SetVerticalNormalizedPosition(float(underAt) / steps);
    game().Step();
    EXPECT_TRUE(PixelsIn(game(), bar) == bare) << "level " << under->_levelId << " shows through the bar";
    TapNode(home->heartBar->text->GetNode());
    StepSeconds(0.5);
    EXPECT_EQ(TopHandler<LevelStartPopup>(), nullptr) << "level " << under->_levelId << " opened through the bar";
}

}  // namespace
}  // namespace screenstest
