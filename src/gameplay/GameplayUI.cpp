/*
 * Builds the gameplay HUD in code as a tree of nodes under one canvas, then keeps its displays and
 * the board's camera up to date. Create makes everything once, hung from a top and a bottom
 * anchor; Relayout places the anchors from the screen's height, recomputes gameplayArea and fits
 * the board again. Both UpdateCameraPositionAndSize and KeepBoardClearOf take their target from
 * CameraFitFor, which applies FitIn to gameplayArea or to the part of it that a message leaves
 * free. Taps go out through the callbacks set by ConnectItemButtons and ConnectAdsBox. Counts come
 * in through the Update...Count methods, which write only to displays that SetMissionUIEnable has
 * already switched on, so that call comes first.
 */
#include "gameplay/GameplayUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board_view/BoardView.h"
#include "rules/LevelAttempt.h"
#include "services/game/GameHooks.h"

namespace Mahjong::Gameplay {

using namespace engine;

namespace {

// The design width is fixed, so x runs from -540 to 540 on the canvas; only the height varies
// between screens.
constexpr float kW = 1080;
// The screen's height in design pixels: 1920 at 9:16, more on a taller phone.
float ScreenH() { return engine::Screen::DesignHeight(); }
constexpr Color kText = Color::Hex(0xfff6e0);
constexpr Color kBar = Color::Hex(0x2a3f52);
constexpr Color kBarEdge = Color::Hex(0x1a2936);

SpritePtr Widget(const char* name) { return Resources::Instance().Load("UI/Widgets", name); }
SpritePtr Icon(const char* name) { return Resources::Instance().Load("UI/Icons", name); }

// A size whose x is 0 is not applied, so the renderer keeps the size it has by itself. The
// returned node belongs to the tree under parent.
Node* SpriteNode(const char* name, Node* parent, SpritePtr sprite, Vec2 at, Vec2 size = {0, 0}, bool sliced = false) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* r = n->AddBehaviour<SpriteRenderer>(std::move(sprite));
    if (size.x > 0) r->SetSize(size);
    if (sliced) r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    return n;
}

// A renderer without a sprite, given a size and a colour, serves as a plain filled rectangle.
Node* SolidNode(const char* name, Node* parent, Vec2 at, Vec2 size, Color color) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* r = n->AddBehaviour<SpriteRenderer>();
    r->SetSize(size);
    r->SetColor(color);
    return n;
}

Label* LabelNode(const char* name, Node* parent, const std::string& text, Vec2 at, float size, Color color = kText) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* l = n->AddBehaviour<Label>(text, "", size);
    l->SetColor(color);
    return l;
}

// Takes every touch on the HUD's bars, so they never reach the board beneath.
class TouchBlocker : public Behaviour {
public:
    // Returning true claims the press. The node also needs a collider, which is why Create adds a
    // BoxCollider next to each blocker.
    bool OnPointerDown(PointerEvent&) override { return true; }
};

// The pause button of the top bar.
class TapButton : public Behaviour {
public:
    // Empty until ConnectItemButtons or ConnectAdsBox fills it; a tap before that is still claimed
    // but does nothing.
    std::function<void()> onClick;
    bool OnPointerDown(PointerEvent&) override { return true; }
    bool OnPointerUp(PointerEvent&) override {
        if (onClick) onClick();
        return true;
    }
};

}  // namespace

// ---- goal displays ---------------------------------------------------------------------

std::string GameplayMissionUI::FormatTime(float seconds) {
    // Negative time is raised to 0 first, so a timer that overshoots reads "00:00". For 3725.9
    // seconds the floor gives 3725, the remainder after whole hours is 125, and the text is
    // "02:05".
    long long total = static_cast<long long>(std::floor(std::max(seconds, 0.0f)));
    total %= 3600;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 60, total % 60);
    return buf;
}

// The number and the check mark exclude each other. Zero or less counts as met and shows the mark;
// a later positive value brings the number back, so a count may rise again after reaching 0.
void GameplayMissionUI::setNumber(int value) {
    if (value <= 0) {
        if (number) number->GetNode()->SetActive(false);
        if (completeImage) completeImage->SetActive(true);
        return;
    }
    if (completeImage) completeImage->SetActive(false);
    if (number) {
        number->GetNode()->SetActive(true);
        number->SetText("x" + std::to_string(value));
    }
}

// Unlike setNumber, this leaves the check mark alone: a time of 0 stays on show as "00:00" and
// does not mean that the goal is met.
void GameplayMissionUI::setTime(float time) {
    if (number) number->SetText(FormatTime(time));
}

// ---- item buttons ----------------------------------------------------------------------

std::string ItemButton::PriceMarkup(int price) { return "<sprite name=\"gold\"> " + std::to_string(price); }

// The price group appears only while the button is interactable. SetDisable hides that group and
// SetEnable does not show it again, so call this after enabling a button that should show its
// price.
void ItemButton::ShowPrice(int price) {
    if (groupItemAmount) groupItemAmount->SetActive(false);
    SetPrice(price);
    if (groupItemPrice) groupItemPrice->SetActive(interactable_);
}

// Stores the marked-up text for PriceString and gives the label the bare number, as the coin is a
// separate sprite. The price group's own visibility is left as it is, which is what sets this
// apart from ShowPrice.
void ItemButton::SetPrice(int price) {
    if (groupItemAmount) groupItemAmount->SetActive(false);
    price_ = PriceMarkup(price);
    if (priceText) priceText->SetText(std::to_string(price));
}

// The amount takes the place of the price whether or not the button is enabled, so a greyed-out
// button can still show how many are owned.
void ItemButton::ShowAmount(int amount) {
    if (groupItemAmount) groupItemAmount->SetActive(true);
    if (groupItemPrice) groupItemPrice->SetActive(false);
    if (itemAmountText) itemAmountText->SetText(std::to_string(amount));
}

void ItemButton::ShowFree(bool show) {
    // Ignored in both directions while the button is disabled: the badge then keeps its last
    // state, so enable the button before changing it.
    if (interactable_ && freeLabel) freeLabel->SetActive(show);
}

void ItemButton::HidePriceAndAmount() {
    if (groupItemPrice) groupItemPrice->SetActive(false);
    if (groupItemAmount) groupItemAmount->SetActive(false);
    // The shared parent goes off too, and ShowPrice and ShowAmount do not turn it back on.
    // SetEnable does, so it has to come before either of them.
    if (groupAmountAndPrice) groupAmountAndPrice->SetActive(false);
    if (freeLabel) freeLabel->SetActive(false);
}

void ItemButton::SetDisable() {
    interactable_ = false;
    if (Button) Button->SetColor(Color{0.45f, 0.45f, 0.45f, 0.6f});
    // Only the price is hidden; the owned amount stays visible on the greyed-out icon.
    if (groupItemPrice) groupItemPrice->SetActive(false);
}

void ItemButton::SetEnable() {
    interactable_ = true;
    if (Button) Button->SetColor(Color::White());
    if (groupAmountAndPrice) groupAmountAndPrice->SetActive(true);
    // Enabling also switches the free badge on where a button has one. A caller that does not want
    // it follows up with ShowFree(false).
    if (freeLabel) freeLabel->SetActive(true);
}

// A locked button is also a disabled one. Locked() keeps no flag of its own but reads whether
// lockObject is active, so the lock picture's visibility is the state itself.
void ItemButton::SetLock() {
    SetDisable();
    if (Button) Button->SetActive(false);
    if (lockObject) lockObject->SetActive(true);
}

// Leaves the button enabled as well, even if it had been disabled before it was locked.
void ItemButton::SetUnlock() {
    SetEnable();
    if (Button) Button->SetActive(true);
    if (lockObject) lockObject->SetActive(false);
}

bool ItemButton::OnPointerDown(PointerEvent&) { return true; }

// The release is claimed even when the button is disabled or locked, so the touch goes no further;
// only the callback is held back.
bool ItemButton::OnPointerUp(PointerEvent&) {
    if (interactable_ && !Locked() && onClick) onClick();
    return true;
}

// ---- combo orb -------------------------------------------------------------------------

void ComboPresenter::UpdateComboRing(float fillAmount) {
    fill_ = std::clamp(fillAmount, 0.0f, 1.0f);
    // Rounds to the nearest whole dot. With the 24 dots made by Create, a fill of 0.5 lights 12,
    // while 0.02 gives 0.48 and lights none.
    const std::size_t lit = static_cast<std::size_t>(std::lround(fill_ * static_cast<float>(ringSegments.size())));
    for (std::size_t i = 0; i < ringSegments.size(); ++i) ringSegments[i]->SetActive(i < lit);
    // The tip turns by the exact fill rather than the rounded one; the angle is negative because
    // the ring fills clockwise. A fill of 0.25 gives -90 degrees.
    if (comboRingTip) comboRingTip->SetRotation(-360.0f * fill_);
}

void ComboPresenter::UpdateMultiplier(float multiplier) {
    // The cast drops the fraction, so 2.9 reads "x2".
    if (multiplierText) multiplierText->SetText("x" + std::to_string(static_cast<int>(multiplier)));
    if (!comboOrb) return;
    // A pulse still running from the last change is stopped first, or two tweens would set the
    // same scale. The new one starts at 0.7 and springs back to 1, and SetTarget lets the next
    // Kill find it.
    Tweens::Kill(comboOrb);
    comboOrb->SetLocalScale({0.7f, 0.7f, 1});
    Tween::Scale(comboOrb, Vec3{1, 1, 1}, 0.5f)->SetEase(Ease::OutElastic)->SetTarget(comboOrb);
}

// ---- the HUD ---------------------------------------------------------------------------

namespace {
GameplayUI* currentUI = nullptr;
}  // namespace

GameplayUI* GameplayUI::Current() { return currentUI; }

void GameplayUI::OnDestroy() {
    // Cleared only by the HUD that is current: if a new one was created before the old one is
    // destroyed, the old one must not wipe the new pointer.
    if (currentUI == this) currentUI = nullptr;
    Screen::RemoveDesignChangedListener(designListener_);
}

// Builds the whole tree and returns a HUD owned by its node. The order matters in places: the
// score bar's width and fill node must exist before the star marks and the bar are set, and the
// anchors before Relayout.
GameplayUI* GameplayUI::Create(Camera* gameplayCamera) {
    Node* root = Node::Create("GameplayUI");
    root->AddBehaviour<Canvas>()->sortOrder = 0;
    auto* ui = root->AddBehaviour<GameplayUI>();
    currentUI = ui;
    ui->gameplayCamera = gameplayCamera;
    // The bars keep to the screen's top and bottom edges at any height: everything of the
    // top bar hangs from an anchor at the top edge, the bottom bar's from one at the bottom.
    Node* topAnchor = ui->topAnchor_ = Node::Create("TopAnchor", root);
    Node* bottomAnchor = ui->bottomAnchor_ = Node::Create("BottomAnchor", root);
    // Inside each anchor the screen edge is y = 0, so top bar items have negative y and bottom bar
    // items positive y, whatever the screen's height.
    const float top = 0, bottom = 0;

    // Top bar.
    // The bars are plain opaque rectangles: a tinted, stretched panel picture would cost the
    // software renderer more than the whole board.
    Node* topBar = SolidNode("TopBar", topAnchor, {0, top - TOP_BAR_HEIGHT / 2}, {kW, TOP_BAR_HEIGHT}, kBar);
    SolidNode("TopEdge", topAnchor, {0, top - TOP_BAR_HEIGHT - 3}, {kW, 6}, kBarEdge);
    topBar->AddBehaviour<BoxCollider>(Vec2{kW, TOP_BAR_HEIGHT});
    topBar->AddBehaviour<TouchBlocker>();
    const float row1 = top - 95, row2 = top - 215;

    ui->pauseButton = SpriteNode("PauseButton", topAnchor, Widget("btnPause"), {-kW / 2 + 90, row1}, {128, 128});
    ui->pauseButton->AddBehaviour<BoxCollider>(Vec2{128, 128});
    ui->pauseButton->AddBehaviour<TapButton>();

    LabelNode("ScoreCaption", topAnchor, "Score", {-kW / 2 + 300, row1 + 38}, 40, Color::Hex(0xb8d4e8));
    ui->scoreText = LabelNode("ScoreText", topAnchor, "0", {-kW / 2 + 300, row1 - 18}, 72);

    // The score bar: a track and a fill that grows from the left.
    const float barLeft = -kW / 2 + 60, barWidth = 640;
    SpriteNode("ScoreBarBg", topAnchor, Widget("scoreBarBg"), {barLeft + barWidth / 2, row2}, {barWidth, 48}, true);
    // Six pixels of the track stay visible at each end: the fill runs over 628 of 640, starting at
    // x = -474. PlaceStarMarks and SetScoreBar repeat that start as -kW / 2 + 66, so the three
    // have to change together.
    ui->scoreBarWidth_ = barWidth - 12;
    ui->scoreBarFillNode_ = SpriteNode("ScoreBarFill", topAnchor, Widget("scoreBarFill"), {barLeft + 6, row2},
                                       {ui->scoreBarWidth_, 34}, true);
    ui->scoreBar = ui->scoreBarFillNode_->Get<SpriteRenderer>();
    // Star marks where the rules give each star (placed again when the level's three-star
    // score is known).
    for (std::size_t i = 0; i < ui->starMarks_.size(); ++i) {
        // The x of 0 is provisional; PlaceStarMarks sets the real one and keeps the y given here.
        ui->starMarks_[i] = SpriteNode("StarMark", topAnchor, Icon("starOn"), {0, row2 + 4}, {56, 56});
    }
    ui->PlaceStarMarks();
    ui->SetScoreBar(0);

    // Goal displays, right of the score.
    struct GoalSlot {
        GameplayMissionUI** field;
        const char* icon;
        const char* name;
    };
    // Each row names the member to fill, the icon and the node's name, so a new goal display needs
    // a row here and a case in MissionFor.
    const GoalSlot goals[] = {{&ui->missionTime, "goalTime", "MissionTime"},
                              {&ui->missionNormal, "goalTiles", "MissionNormal"},
                              {&ui->missionBear, "goalBear", "MissionBear"},
                              {&ui->missionGold, "goalGold", "MissionGold"},
                              {&ui->missionLuggage, "goalHoney", "MissionLuggage"}};
    // The row sits at x = 0, so a display's local x is also its distance from the screen's centre,
    // the unit that GoalRowLeft and GoalRowRight use.
    Node* goalRow = ui->goalRow_ = Node::Create("Goals", topAnchor);
    goalRow->SetLocalPosition({0, row1, 0});
    for (const GoalSlot& g : goals) {
        // A display's origin is its left edge: the icon, then its number read from the left.
        Node* n = Node::Create(g.name, goalRow);
        auto* mission = n->AddBehaviour<GameplayMissionUI>();
        SpriteNode("Icon", n, Icon(g.icon), {GOAL_ICON_SIZE / 2, 0}, {GOAL_ICON_SIZE, GOAL_ICON_SIZE});
        mission->number = LabelNode("Number", n, "x0", {GOAL_ICON_SIZE + GOAL_TEXT_GAP, 0}, GOAL_TEXT_SIZE);
        mission->number->SetAlign(Label::Align::Left);
        // The mark's centre is at 96 + 10 + 36 = 142 and it is 72 wide, so its left edge is at
        // 106, exactly where the number's text begins.
        mission->completeImage =
            SpriteNode("Complete", n, Icon("checkMark"), {GOAL_ICON_SIZE + GOAL_TEXT_GAP + 36, 0}, {72, 72});
        mission->completeImage->SetActive(false);
        n->SetActive(false);
        *g.field = mission;
    }

    // The combo orb, top right.
    Node* orbRoot = Node::Create("ComboPresenter", topAnchor);
    orbRoot->SetLocalPosition({COMBO_ORB_X, top - 150, 0});
    ui->comboPresenter_ = orbRoot->AddBehaviour<ComboPresenter>();
    ComboPresenter& combo = *ui->comboPresenter_;
    combo.comboOrb = SpriteNode("ComboOrb", orbRoot, Icon("comboOrb"), {0, 0}, {170, 170});
    // The ring as 24 dots around the orb, lit up to the meter's fill (clockwise from the top).
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        // Starts at the top (90 degrees) and goes down in steps of 15 degrees. The added half step
        // centres each dot in its own slice, so dot 0 is at 82.5 degrees. UpdateComboRing lights
        // dots by index and relies on this order.
        const float angle = 3.14159265f / 2 - 2 * 3.14159265f * (static_cast<float>(i) + 0.5f) / kSegments;
        // The dots are 30 across and their centres lie 15 inside the radius, so their outer edge
        // falls on COMBO_RING_RADIUS, which GoalRowRight keeps clear of.
        Node* dot = SpriteNode("RingDot", orbRoot, Resources::Instance().Load("UI/Effects", "sparkleGold"),
                               {std::cos(angle) * (COMBO_RING_RADIUS - 15), std::sin(angle) * (COMBO_RING_RADIUS - 15)},
                               {30, 30});
        dot->SetActive(false);
        combo.ringSegments.push_back(dot);
    }
    combo.comboRingTip = Node::Create("ComboRingTip", orbRoot);
    // The number sits low in the orb, under the star of the orb's picture.
    combo.multiplierText = LabelNode("Multiplier", combo.comboOrb, "x1", {0, -12}, 52);

    // Bottom bar with the five item buttons.
    Node* bottomBar = SolidNode("BottomBar", bottomAnchor, {0, bottom + BOTTOM_BAR_HEIGHT / 2}, {kW, BOTTOM_BAR_HEIGHT},
                                kBar);
    SolidNode("BottomEdge", bottomAnchor, {0, bottom + BOTTOM_BAR_HEIGHT + 3}, {kW, 6}, kBarEdge);
    bottomBar->AddBehaviour<BoxCollider>(Vec2{kW, BOTTOM_BAR_HEIGHT});
    bottomBar->AddBehaviour<TouchBlocker>();
    // Same scheme as GoalSlot: the table's order is the order of the buttons from left to right.
    struct ItemSlot {
        ItemButton** field;
        const char* icon;
        const char* name;
    };
    const ItemSlot items[] = {{&ui->ItemHighLightFreeTilesBtn, "itemHighlightSprite", "ItemHighLightFreeTilesBtn"},
                              {&ui->ItemHintBtn, "itemHintSprite", "ItemHintBtn"},
                              {&ui->ItemBombBtn, "itemBombSprite", "ItemBombBtn"},
                              {&ui->ItemShuffleBtn, "itemShuffleSprite", "ItemShuffleBtn"},
                              {&ui->ItemAddTimeBtn, "itemTimeSprite", "ItemAddTimeBtn"}};
    for (int i = 0; i < 5; ++i) {
        Node* n = Node::Create(items[i].name, bottomAnchor);
        // Five columns 216 apart give x = -432, -216, 0, 216 and 432, symmetric about the centre.
        n->SetLocalPosition({-432.0f + 216.0f * static_cast<float>(i), bottom + 165, 0});
        // One collider covers the whole button: shifted down by 20, it spans 95 to -135, which
        // takes in both the icon (90 to -70) and the price panel (-60 to -124).
        n->AddBehaviour<BoxCollider>(Vec2{190, 230}, Vec2{0, -20});
        auto* b = n->AddBehaviour<ItemButton>();
        b->Button = SpriteNode("Button", n, Icon(items[i].icon), {0, 10}, {160, 160});
        // The price and the amount are siblings under one parent, so they can be swapped for each
        // other singly or hidden together.
        b->groupAmountAndPrice = Node::Create("AmountAndPrice", n);
        b->groupItemPrice = Node::Create("Price", b->groupAmountAndPrice);
        SpriteNode("PricePanel", b->groupItemPrice, Widget("buttonOrange"), {0, -92}, {170, 64}, true);
        SpriteNode("Coin", b->groupItemPrice, Icon("GoldSprite"), {-46, -90}, {52, 52});
        b->priceText = LabelNode("PriceText", b->groupItemPrice, "0", {22, -90}, 42);
        b->groupItemAmount = Node::Create("Amount", b->groupAmountAndPrice);
        // A plain green disc under the count (the "+" button's picture would read as "buy").
        SpriteNode("AmountBadge", b->groupItemAmount, Widget("toggleKnob"), {58, 64}, {70, 70})->SetColor(
            Color::Hex(0x3a9a4a));
        b->itemAmountText = LabelNode("AmountText", b->groupItemAmount, "0", {58, 64}, 44);
        b->groupItemAmount->SetActive(false);
        // Only the highlight button gets a free badge. On the others freeLabel stays null, and the
        // ItemButton methods check for that.
        if (i == 0) {
            b->freeLabel = SpriteNode("Free", n, Icon("videoIcon"), {-58, 64}, {64, 64});
            b->freeLabel->SetActive(false);
        }
        b->lockObject = SpriteNode("Lock", n, Icon("lockIcon"), {0, 10}, {120, 120});
        b->lockObject->SetActive(false);
        *items[i].field = b;
    }

    // The free-highlight offer box over the highlight button: a video for a free one, or
    // the gold price.
    ui->adsBox = Node::Create("AdsBox", bottomAnchor);
    ui->adsBox->SetLocalPosition({-250, bottom + BOTTOM_BAR_HEIGHT + 130, 0});
    SpriteNode("Panel", ui->adsBox, Widget("bubble"), {0, 0}, {540, 220}, true);
    ui->adsBox->AddBehaviour<BoxCollider>(Vec2{540, 220});
    // Taps that land on the panel between its two buttons stop here instead of going through to
    // the board.
    ui->adsBox->AddBehaviour<TouchBlocker>();
    LabelNode("Text", ui->adsBox, "Show the free tiles", {0, 62}, 44, Color::Hex(0x3a2a1a));
    // ConnectAdsBox looks this node and the next button up by name, so "VideoButton" and
    // "BuyButton" must match there.
    Node* video = SpriteNode("VideoButton", ui->adsBox, Widget("btnVideo"), {-120, -30}, {120, 120});
    video->AddBehaviour<BoxCollider>(Vec2{120, 120});
    video->AddBehaviour<TapButton>();
    Node* buy = SpriteNode("BuyButton", ui->adsBox, Widget("buttonOrange"), {110, -30}, {220, 96}, true);
    buy->AddBehaviour<BoxCollider>(Vec2{220, 96});
    buy->AddBehaviour<TapButton>();
    SpriteNode("Coin", buy, Icon("GoldSprite"), {-56, 0}, {56, 56});
    ui->adsBoxPrice = LabelNode("Price", buy, "100", {24, 0}, 46);
    ui->adsBox->SetActive(false);

    ui->effectLayer = Node::Create("IngameTopEffectLayer", root);
    ui->layerPopup = Node::Create("LayerPopup", root);

    // The toast: a panel in the middle of the board area.
    ui->toast_ = SpriteNode("Toast", root, Widget("toastPanel"), {0, 120}, {760, 130}, true);
    ui->toast_->SetColor(Color{1, 1, 1, 0.95f});
    // Light text: the toast panel is dark.
    ui->toastText_ = LabelNode("Text", ui->toast_, "", {0, 0}, 56, kText);
    ui->toast_->SetActive(false);
    ui->Relayout();
    // The listener holds a node reference rather than the HUD's pointer and tests it on each call,
    // so a screen change after the node is gone does nothing. OnDestroy removes the listener by
    // the id kept here.
    engine::NodeRef ref = root->Ref();
    ui->designListener_ = Screen::AddDesignChangedListener([ref] {
        if (!ref) return;
        if (auto* hud = ref->Get<GameplayUI>()) hud->Relayout();
    });
    return ui;
}

void GameplayUI::Relayout() {
    const float h = ScreenH();
    if (topAnchor_) topAnchor_->SetLocalPosition({0, h / 2, 0});
    if (bottomAnchor_) bottomAnchor_->SetLocalPosition({0, -h / 2, 0});
    // The play area is what the bars leave. At a height of 1920 it starts at y = -670 and is 1330
    // high, so its top is 660, the lower edge of the top bar. It must be set before the refit
    // below, which reads it.
    gameplayArea = {-kW / 2, -h / 2 + BOTTOM_BAR_HEIGHT, kW, h - TOP_BAR_HEIGHT - BOTTOM_BAR_HEIGHT};
    // A board already fitted is fitted again to the new area.
    if (fittedBoard_) {
        // Applied at once, without a glide, so the board never shows under the moved bars.
        if (auto* board = fittedBoard_->Get<BoardView>()) UpdateCameraPositionAndSize(*board, false);
    }
}

// All six parameters have the same type, so the compiler will not notice two in the wrong order.
// The item buttons are used without a null check: the HUD must come from Create. Calling again
// replaces the callbacks.
void GameplayUI::ConnectItemButtons(std::function<void()> light, std::function<void()> hint,
                                    std::function<void()> bomb, std::function<void()> shuffle,
                                    std::function<void()> addTime, std::function<void()> pause) {
    ItemHighLightFreeTilesBtn->onClick = std::move(light);
    ItemHintBtn->onClick = std::move(hint);
    ItemBombBtn->onClick = std::move(bomb);
    ItemShuffleBtn->onClick = std::move(shuffle);
    ItemAddTimeBtn->onClick = std::move(addTime);
    if (pauseButton) {
        if (auto* p = pauseButton->Get<TapButton>()) p->onClick = std::move(pause);
    }
}

void GameplayUI::ConnectAdsBox(std::function<void()> watchVideo, std::function<void()> buyWithGold) {
    if (!adsBox) return;
    if (auto* b = adsBox->Find("VideoButton")->Get<TapButton>()) b->onClick = std::move(watchVideo);
    if (auto* b = adsBox->Find("BuyButton")->Get<TapButton>()) b->onClick = std::move(buyWithGold);
}

// Puts each mark at its threshold's share of the three-star score. With a maximum of 3000, a
// threshold of 1500 is a fill of 0.5, and its x is -474 + 628 * 0.5 = -160.
void GameplayUI::PlaceStarMarks() {
    const float barLeft = -kW / 2 + 66;
    const std::array<int, 3> at = StarThresholds(maxScore);
    for (std::size_t i = 0; i < starMarks_.size(); ++i) {
        if (!starMarks_[i]) continue;
        // Without a positive maximum there is nothing to divide by, so the marks are spread at one
        // third, two thirds and the end.
        const float fill = maxScore > 0 ? std::clamp(static_cast<float>(at[i]) / maxScore, 0.0f, 1.0f)
                                        : static_cast<float>(i + 1) / 3;
        const Vec3 p = starMarks_[i]->LocalPosition();
        starMarks_[i]->SetLocalPosition({barLeft + scoreBarWidth_ * fill, p.y, p.z});
    }
}

void GameplayUI::setMaxScore(float value) {
    maxScore = value;
    PlaceStarMarks();
    // The bar is drawn again because the same score is a different share of the new maximum. A
    // maximum of 0 or less shows a full bar.
    SetScoreBar(maxScore > 0 ? static_cast<float>(lastScore) / maxScore : 1);
}

void GameplayUI::SetScoreBar(float fill) {
    // Stored before the node check, so ScoreBarFill answers even if the bar has not been built.
    barFill_ = std::clamp(fill, 0.0f, 1.0f);
    if (!scoreBarFillNode_) return;
    const float width = std::max(scoreBarWidth_ * barFill_, 1.0f);
    scoreBar->SetSize({width, 34});
    // The fill keeps its left edge.
    Vec3 p = scoreBarFillNode_->LocalPosition();
    // The node is placed by its centre, so half the width is added to the fixed left edge. At a
    // fill of 0.5 the width is 314 and the centre is -474 + 157 = -317.
    const float left = -kW / 2 + 66;
    scoreBarFillNode_->SetLocalPosition({left + width / 2, p.y, p.z});
    // The width is never below 1, so an empty bar has to be hidden instead of drawn as a thin
    // sliver.
    scoreBarFillNode_->SetActive(barFill_ > 0);
}

// Counts from the number on show, not from the last target. If 120 is showing on the way to 200
// and the score becomes 300, the old count is stopped and the new one runs from 120 to 300.
void GameplayUI::OnScoreChange(int score) {
    if (scoreTween_) scoreTween_->Kill();
    const float from = static_cast<float>(lastScore);
    scoreTween_ = Tween::Value(from, static_cast<float>(score), SCORE_COUNT_SECONDS, [this](float v) {
        // lastScore follows the tween, so during a count it is the displayed value and not yet the
        // score that was passed in.
        lastScore = static_cast<int>(std::lround(v));
        if (scoreText) scoreText->SetText(std::to_string(lastScore));
        SetScoreBar(maxScore > 0 ? static_cast<float>(lastScore) / maxScore : 1);
    });
    // The callback uses this, so the tween is tied to the HUD's node and must not outlive it.
    scoreTween_->SetTarget(GetNode());
}

// There is no default case, which lets a compiler warn when a condition is added without a
// display. A value outside the enum gives null.
GameplayMissionUI* GameplayUI::MissionFor(GameCondition condition) const {
    switch (condition) {
        case GameCondition::normal: return missionNormal;
        case GameCondition::timeLimit: return missionTime;
        case GameCondition::rescueBear: return missionBear;
        case GameCondition::luggage: return missionLuggage;
        case GameCondition::collectGold: return missionGold;
    }
    return nullptr;
}

// Shows just the goals listed and lays them out between the score and the orb. Each condition
// should be listed once: a repeated one takes up room twice although it has a single display.
void GameplayUI::SetMissionUIEnable(const std::vector<GameCondition>& listCondition) {
    for (GameplayMissionUI* m : {missionNormal, missionTime, missionBear, missionLuggage, missionGold}) {
        m->GetNode()->SetActive(false);
    }
    std::vector<std::pair<GameplayMissionUI*, float>> shown;  // display, its widest width
    for (GameCondition c : listCondition) {
        if (GameplayMissionUI* m = MissionFor(c)) {
            m->GetNode()->SetActive(true);
            const float text = c == GameCondition::timeLimit ? GOAL_TIME_TEXT_WIDTH : GOAL_COUNT_TEXT_WIDTH;
            shown.emplace_back(m, GOAL_ICON_SIZE + GOAL_TEXT_GAP + text);
        }
    }
    // With no goals the row stays hidden. This also keeps size() - 1 below from wrapping around,
    // as the size is unsigned.
    if (shown.empty()) return;
    // The row's room: from the score's right to the combo orb's ring. The displays sit
    // side by side, shrunk as far as needed; where that would make them too small, they
    // are stacked in two rows.
    const float left = GoalRowLeft(), right = GoalRowRight(), room = right - left;
    // The room is 275 - (-110) = 385. Two counts need 24 + 2 * 256 = 536, a scale of 0.72, and
    // stay side by side; three need 816, a scale of 0.47, and are stacked.
    float total = GOAL_GAP * static_cast<float>(shown.size() - 1);
    float widest = 0;
    for (const auto& entry : shown) {
        total += entry.second;
        widest = std::max(widest, entry.second);
    }
    const float sideBySide = std::min(1.0f, room / total);
    // A single display is never stacked, however small it gets, as a stack of one would gain
    // nothing.
    if (sideBySide >= GOAL_MIN_SCALE || shown.size() == 1) {
        const float scale = sideBySide;
        // Whatever room is left over is split evenly on both sides. One count display is 256 wide
        // and starts at -110 + 129 / 2 = -45.5.
        float x = left + (room - total * scale) / 2;
        for (const auto& [m, width] : shown) {
            m->GetNode()->SetLocalPosition({x, 0, 0});
            m->GetNode()->SetLocalScale({scale, scale, 1});
            x += (width + GOAL_GAP) * scale;
        }
        return;
    }
    const float rows = static_cast<float>(shown.size());
    // One row per display. For three counts the limits are 170 / 288 = 0.59 by height and 385 /
    // 256 by width, so 0.59 wins; icons are then 56.7 high, exactly one step, and the rows do not
    // overlap.
    const float scale = std::min({GOAL_STACK_HEIGHT / (rows * GOAL_ICON_SIZE), room / widest, 1.0f});
    const float step = GOAL_STACK_HEIGHT / rows;
    float y = GOAL_STACK_HEIGHT / 2 - step / 2;
    for (const auto& [m, width] : shown) {
        // Every row uses the widest display's width to find its x, so the icons line up in one
        // column.
        m->GetNode()->SetLocalPosition({left + (room - widest * scale) / 2, y, 0});
        m->GetNode()->SetLocalScale({scale, scale, 1});
        y -= step;
    }
}

float GameplayUI::GoalRowLeft() { return GOAL_ROW_LEFT; }

float GameplayUI::GoalRowRight() { return COMBO_ORB_X - COMBO_RING_RADIUS - GOAL_ORB_MARGIN; }

namespace {
void WriteIfShown(GameplayMissionUI* m, int i) {
    // Counts for a hidden display are dropped, not kept for later. A goal switched on afterwards
    // shows its old text until the next count arrives.
    if (m && m->GetNode()->ActiveSelf()) m->setNumber(i);
}
}  // namespace

void GameplayUI::UpdateTileCount(int i) { WriteIfShown(missionNormal, i); }
void GameplayUI::UpdateBearCount(int i) { WriteIfShown(missionBear, i); }
void GameplayUI::UpdateGoldCount(int i) { WriteIfShown(missionGold, i); }
void GameplayUI::UpdateLuggageCount(int i) { WriteIfShown(missionLuggage, i); }
void GameplayUI::UpdateTimeLimit(float timeRemainingInSecs) {
    if (missionTime && missionTime->GetNode()->ActiveSelf()) missionTime->setTime(timeRemainingInSecs);
}

// Works out the fit in two passes: first for the whole area, then, only if the tiles would show
// beneath the message, for the room beside it.
Vec3 GameplayUI::CameraFitFor(const BoardView& board) const {
    const Vec3 fit = FitIn(board, gameplayArea);
    if (messageBox_.h <= 0) return fit;
    // The tiles as fitted, on the canvas: the fit's rectangle is centred in the area.
    const CenterAndSize fitted = board.GetCenterAndSize(), tiles = board.GetTilesExtent();
    // An orthographic size is half the visible height, so this is canvas units per world unit: a
    // size of 10 on a 1920 screen gives 1920 / 20 = 96.
    const float perUnit = ScreenH() / (2 * fit.z);
    const float w = tiles.size.x * perUnit, h = tiles.size.y * perUnit;
    const float centre = gameplayArea.y + gameplayArea.h / 2;
    const Vec2 at{(tiles.center.x - fitted.center.x) * perUnit, centre + (tiles.center.y - fitted.center.y) * perUnit};
    const Rect shown{at.x - w / 2, at.y - h / 2, w, h};
    const Rect& m = messageBox_;
    if (!shown.Overlaps(m)) return fit;
    // The room between the message and the far bar.
    Rect room = gameplayArea;
    const float top = gameplayArea.y + gameplayArea.h;
    // The message's centre decides which side it is on. On the 1920 screen, one with its lower
    // edge at 500 cuts the area's top to 484, leaving 1154 of 1330; one reaching up to -460 raises
    // the bottom to -444, leaving 1104.
    if (m.y + m.h / 2 > centre) {
        room.h = std::min(top, m.y - MESSAGE_BOARD_GAP) - room.y;
    } else {
        const float bottom = std::max(room.y, m.y + m.h + MESSAGE_BOARD_GAP);
        room.h = top - bottom;
        room.y = bottom;
    }
    // A message too tall to leave a useful room keeps the board where it was.
    if (room.h < gameplayArea.h * 0.4f) return fit;
    return FitIn(board, room);
}

// Remembers the message and moves the camera only when the fit really changes. Differences under
// one unit count as the same message, so small jitter does not restart the glide.
void GameplayUI::KeepBoardClearOf(Rect message) {
    const bool same = std::fabs(message.x - messageBox_.x) < 1 && std::fabs(message.y - messageBox_.y) < 1 &&
                      std::fabs(message.w - messageBox_.w) < 1 && std::fabs(message.h - messageBox_.h) < 1;
    if (same) return;
    // Stored before the checks below, so a later fit takes the message into account even if no
    // board or camera is there yet.
    messageBox_ = message.h > 0 ? message : Rect{};
    BoardView* board = fittedBoard_ ? fittedBoard_->Get<BoardView>() : nullptr;
    if (!board || !gameplayCamera) return;
    // Only a board that makes room moves: one the message never reached stays as it is
    // (also at the end of a level, when the overlay closes over the win animation).
    const Vec3 fit = CameraFitFor(*board), whole = FitIn(*board, gameplayArea);
    const bool makesRoom = std::fabs(fit.z - whole.z) > 0.01f || std::fabs(fit.y - whole.y) > 0.01f;
    // The flag from the previous call lets a board that had moved aside glide back when the
    // message goes, a case in which makesRoom is already false.
    if (!makesRoom && !boardMadeRoom_) return;
    boardMadeRoom_ = makesRoom;
    Node* camNode = gameplayCamera->GetNode();
    const Vec3 at = camNode->LocalPosition();
    // The camera may already be at the target, and then no tween is started.
    if (std::fabs(gameplayCamera->OrthographicSize() - fit.z) < 0.01f && std::fabs(at.x - fit.x) < 0.01f &&
        std::fabs(at.y - fit.y) < 0.01f)
        return;
    // The board glides to its new place, as after a turn that changes its size.
    Tweens::Kill(camNode);
    Tween::LocalMove(camNode, Vec3{fit.x, fit.y, at.z}, CAMERA_FIT_SECONDS / 2)->SetTarget(camNode);
    auto zoom = gameplayCamera->SizeTo(fit.z, CAMERA_FIT_SECONDS / 2);
    if (onCameraChanged) zoom->OnUpdate(onCameraChanged);
}

// Returns the camera's x, y and orthographic size that centre the board in the area. The area's
// height must be above 0, since it is a divisor.
Vec3 GameplayUI::FitIn(const BoardView& board, const Rect& area) const {
    const CenterAndSize rect = board.GetCenterAndSize();
    const float areaAspect = area.w / area.h;
    // The height the area must show, in world units. On a 1080 by 1330 area (aspect 0.81) a 12 by
    // 10 board is limited by its width: 12 / 0.81 gives 14.8, half is 7.4, and divided by the
    // ratio 0.69 the camera's size is 10.67.
    const float size = rect.size.x / rect.size.y > areaAspect ? rect.size.x / areaAspect : rect.size.y;
    const float ratio = area.h / ScreenH();
    const float half = size * 0.5f;
    // The area is `ratio` of the screen's height, so the camera's half-height is the
    // board's half-height over that ratio: the whole board shows between the bars. (The
    // rougher half + half x (1 - ratio) leaves a tall board's top and bottom rows under
    // the bars, where the HUD takes their touches.)
    const float newSize = half / ratio;
    // The area's centre lies off the screen's centre: shift the camera so that the
    // board's centre shows at the area's centre.
    const float areaCentre = area.y + area.h / 2;  // canvas units from the screen's centre
    // Canvas units are turned into world units, with the sign reversed because moving the camera
    // up makes the board show lower. An area centred at -5 moves that camera up by about 0.06.
    const float offset = -areaCentre * (2 * newSize / ScreenH());
    return {rect.center.x, rect.center.y + offset, newSize};
}

void GameplayUI::UpdateCameraPositionAndSize(const BoardView& board, bool withAnimation) {
    if (!gameplayCamera) return;
    // Remembered before the early returns below, so Relayout and KeepBoardClearOf know the board
    // even when this call moves nothing. It is a reference to the node, checked before each use,
    // so the board may be destroyed in between.
    fittedBoard_ = board.GetNode()->Ref();
    const Vec3 fit = CameraFitFor(board);
    Node* camNode = gameplayCamera->GetNode();
    const Vec3 target{fit.x, fit.y, camNode->LocalPosition().z};
    if (!withAnimation) {
        // A glide still running would overwrite the position set on the next line.
        Tweens::Kill(camNode);
        camNode->SetLocalPosition(target);
        gameplayCamera->SetOrthographicSize(fit.z);
        if (onCameraChanged) onCameraChanged();
        return;
    }
    // Only the zoom is compared: an animated call whose size differs by 0.25 or less leaves the
    // camera where it is, position included.
    if (std::fabs(gameplayCamera->OrthographicSize() - fit.z) <= CAMERA_FIT_THRESHOLD) return;
    Tweens::Kill(camNode);
    Tween::LocalMove(camNode, target, CAMERA_FIT_SECONDS)->SetTarget(camNode);
    auto zoom = gameplayCamera->SizeTo(fit.z, CAMERA_FIT_SECONDS);
    // During the glide the callback runs on every step, so whatever follows the camera moves with
    // it rather than jumping at the end.
    if (onCameraChanged) zoom->OnUpdate(onCameraChanged);
}

void GameplayUI::ZoomOutCamera() {
    if (!gameplayCamera) return;
    // Relative to the current size, so repeated calls add up. The next fit that is applied brings
    // the camera back to the board.
    auto zoom = gameplayCamera->SizeTo(gameplayCamera->OrthographicSize() + ZOOM_OUT_AMOUNT, ZOOM_OUT_SECONDS);
    if (onCameraChanged) zoom->OnUpdate(onCameraChanged);
}

ItemButton* GameplayUI::ButtonFor(ItemType type) const {
    switch (type) {
        case ItemType::Light: return ItemHighLightFreeTilesBtn;
        case ItemType::Hint: return ItemHintBtn;
        case ItemType::Bomb: return ItemBombBtn;
        case ItemType::Shuffle: return ItemShuffleBtn;
        case ItemType::Time: return ItemAddTimeBtn;
        // Item types without a button in this bar give null, and the methods below then do
        // nothing.
        default: return nullptr;
    }
}

void GameplayUI::SetItemDisable(ItemType type) {
    if (auto* b = ButtonFor(type)) b->SetDisable();
}
void GameplayUI::SetItemEnable(ItemType type) {
    if (auto* b = ButtonFor(type)) b->SetEnable();
}
void GameplayUI::LockItem(ItemType type) {
    if (auto* b = ButtonFor(type)) b->SetLock();
}
void GameplayUI::SetUnlock(ItemType type) {
    auto* b = ButtonFor(type);
    // Only a locked button is unlocked. Unlocking ends in SetEnable, which would otherwise wake a
    // button that was disabled for another reason.
    if (b && b->Locked()) b->SetUnlock();
}
void GameplayUI::ShowItemPrice(ItemType type, int price) {
    auto* b = ButtonFor(type);
    if (!b) return;
    // The highlight item is sold in the offer box, so its price goes there as well, and the
    // button's own price group is not switched on.
    if (type == ItemType::Light) {
        b->SetPrice(price);
        if (adsBoxPrice) adsBoxPrice->SetText(std::to_string(price));
    } else {
        b->ShowPrice(price);
    }
}
void GameplayUI::ShowItemAmount(ItemType type, int amount) {
    if (auto* b = ButtonFor(type)) b->ShowAmount(amount);
}
void GameplayUI::ShowItemFree(ItemType type, bool show) {
    if (auto* b = ButtonFor(type)) b->ShowFree(show);
}

void GameplayUI::showPauseMenu(std::function<void()> OnResume, std::function<void()> OnGiveUp) {
    // The popup service takes the give-up callback first, the reverse of this method's order. Both
    // have the same type, so a swap would compile.
    GameHooks::Popups().ShowPauseMenu(std::move(OnGiveUp), std::move(OnResume));
}

void GameplayUI::ShowToast(const std::string& text) {
    // When a toaster is registered in GameHooks, the HUD's own toast stays out of the way and this
    // call shows nothing.
    if (GameHooks::HasToaster() || !toast_) return;
    toastText_->SetText(text);
    toast_->SetActive(true);
    toast_->SetAsLastSibling();
    // A new message replaces the text and starts the 1.5 seconds afresh; messages are not queued.
    toastLeft_ = 1.5f;
    // Update switches itself off when no toast is up, so it has to be asked for again here or the
    // toast would never close.
    SetWantsUpdate(true);
}

void GameplayUI::Update(float dt) {
    if (toastLeft_ > 0) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0 && toast_) toast_->SetActive(false);
    }
    // Per-frame updates are kept only while a toast is counting down; the rest of the HUD runs on
    // calls and tweens.
    SetWantsUpdate(toastLeft_ > 0);
}

}  // namespace Mahjong::Gameplay
