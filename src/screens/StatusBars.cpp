/*
 * Draws the heart and gold bars and keeps them in step with the player's values. BuildStatusBars
 * creates the widgets, but the bars follow nothing until Observe is called on each of them. From
 * then on changes arrive through subscriptions: the heart bar gets the seconds left and reads the
 * rest of its state from the player, while the gold bar shows the value it is given.
 */
#include "screens/StatusBars.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "player/PlayerManager.h"
#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// Days and hours are the whole units plus one, so a started unit counts: 90000 seconds give "2
// days" and 5400 give "2 hrs". Below an hour it is minutes and seconds, so 3599 reads "59:59" and
// the buffer is ample. Zero or less reads "FULL".
std::string HeartBar::TimerText(int seconds) {
    if (seconds <= 0) return "FULL";
    if (seconds >= 86400) return std::to_string(seconds / 86400 + 1) + " days";
    if (seconds >= 3600) return std::to_string(seconds / 3600 + 1) + " hrs";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// Calling this again replaces the earlier subscriptions. The callbacks keep a reference to the
// heart system, so it must outlive them.
void HeartBar::Observe(HeartSystem& heartSystem) {
    subscriptions_.clear();
    subscriptions_.push_back(heartSystem.RemainedSeconds.Subscribe([this](int s) { Refresh(s); }));
    // The count may change while the countdown stands (a refill, a heart spent).
    subscriptions_.push_back(heartSystem.ReactiveHeart.Subscribe(
        [this, &heartSystem](int) { Refresh(heartSystem.RemainedSeconds.Value()); }));
    // A refill or a heart spent shows at once, with the countdown it brings (a refill
    // reads "FULL"), not at the routine's next pass.
    PlayerValues& values = PlayerManager::Instance().Values();
    const auto redraw = [this, &heartSystem](int) {
        // Asks for the time left directly, because the stored RemainedSeconds may not have caught
        // up with the change yet. The 64-bit result is clamped before the cast: a negative time
        // becomes 0 and so reads "FULL", and a huge one cannot overflow the int.
        const std::int64_t left = heartSystem.GetRemainedTime().WholeSeconds();
        Refresh(static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max())));
    };
    subscriptions_.push_back(values.Heart.Subscribe(redraw));
    subscriptions_.push_back(values.InfiniteHeart.Subscribe(redraw));
}

void HeartBar::Refresh(int seconds) {
    PlayerManager& player = PlayerManager::Instance();
    const bool infinite = player.IsInInfiniteHeartTime();
    if (infiniteIcon) infiniteIcon->SetActive(infinite);
    if (textOnHeart) {
        // The count and the unlimited icon share one place on the heart, so exactly one of them is
        // shown. The text is updated even while hidden and is right when it returns.
        textOnHeart->GetNode()->SetActive(!infinite);
        textOnHeart->SetText(std::to_string(player.GetCurrentHeart()));
    }
    if (text) text->SetText(TimerText(seconds));
}

void GoldBar::RefreshGold() {
    if (text) text->SetText(std::to_string(PlayerManager::Instance().GetCurrentGold()));
}

void GoldBar::Observe(ObservableInt& gold) {
    // Assigning the new subscription replaces the one held before, so the bar follows a single
    // gold value.
    subscription_ = gold.Subscribe([this](int g) {
        if (text) text->SetText(std::to_string(g));
    });
}

namespace {
// A pill with an icon at its left end, a text and a "+" button at its right end.
Node* Pill(const char* name, Node* parent, Vec2 at, const char* icon, Text** label, Button** add) {
    // The label and the button go back through the two pointers, which must not be null; the
    // returned node is where the caller attaches the bar's behaviour.
    Node* pill = Kit::Box(name, parent, {330, 96}, at);
    Kit::Picture("Back", pill, Kit::Widget("scoreBarBg"), {300, 70}, {10, 0}, true)->color =
        Color{0.2f, 0.13f, 0.08f, 0.85f};
    Kit::Picture("Icon", pill, Kit::Icon(icon), {96, 96}, {-128, 2});
    *label = Kit::Label("Text", pill, "", 42, {190, 64}, {18, 0}, 0xfff6dc);
    (*label)->wrap = false;
    (*label)->outlineWidth = 3;
    (*label)->outlineColor = Color::Hex(0x3a2614);
    *add = Kit::MakeButton("Add", pill, Kit::Widget("btnAdd"), "", {72, 72}, {150, 0});
    return pill;
}
}  // namespace

StatusBarsView BuildStatusBars(Node* parent) {
    StatusBarsView v;
    Text* heartText = nullptr;
    // The pills are 330 wide and centred at -190 and 190, so they span -355 to -25 and 25 to 355,
    // with a gap of 50 between them.
    Node* heart = Pill("HeartBar", parent, {-190, 0}, "HeartSprite", &heartText, &v.heartAdd);
    v.heartBar = heart->AddBehaviour<HeartBar>();
    v.heartBar->text = heartText;
    // Sits at the same offset as the pill's icon, on top of the heart. The "5" is a placeholder
    // until the first Refresh.
    v.heartBar->textOnHeart = Kit::Label("Count", heart, "5", 40, {80, 60}, {-128, 2}, 0xffffff);
    v.heartBar->textOnHeart->wrap = false;
    v.heartBar->textOnHeart->outlineWidth = 3;
    v.heartBar->textOnHeart->outlineColor = Color::Hex(0x8a1020);
    v.heartBar->infiniteIcon = Kit::Picture("Infinite", heart, Kit::Icon("heartInfiniteSprite"), {70, 70},
                                            {-128, 2})->GetNode();
    v.heartBar->infiniteIcon->SetActive(false);
    Text* goldText = nullptr;
    Node* gold = Pill("GoldBar", parent, {190, 0}, "GoldSprite", &goldText, &v.goldAdd);
    v.goldBar = gold->AddBehaviour<GoldBar>();
    v.goldBar->text = goldText;
    return v;
}

}  // namespace Mahjong::Screens
