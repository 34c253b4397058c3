/*
 * Plays a finished win and hands out its gift boxes. Show fills in the win, then Init reveals the
 * stars, counts up the score and locks the next button. The first tap on a box goes through
 * onGiftBoxClicked, which grants a free gift and then either offers the other boxes for gold or,
 * on early levels, greys them out. The member tier ties these paths together: it picks the reward
 * to draw, rises by one with each opened box, and must be above zero before the player can leave.
 */
#include "screens/WinPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Particles.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "rules/LevelAttempt.h"
#include "screens/BasicPopup.h"
#include "screens/GameplayPopups.h"
#include "screens/GiftBoxRewardButton.h"
#include "screens/PopupKit.h"
#include "screens/Toaster.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {


namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
constexpr float kPi = 3.14159265f;

// Scale out and back once, like a punch with no elasticity.
void Punch(Node* n, float amount, float seconds) {
    // The tween outlives this call, so it holds a node reference and tests it on each update
    // instead of trusting the raw pointer.
    NodeRef ref = n->Ref();
    const Vec3 rest = n->LocalScale();
    Tween::Value(0, 1, seconds, [ref, rest, amount](float t) {
        if (!ref) return;
        // The half sine starts and ends at zero, so the node returns to its rest scale: with
        // amount 0.5 the factor is 1 at t = 0, 1.5 at t = 0.5 and 1 again at t = 1.
        const float k = 1 + amount * std::sin(kPi * t);
        ref->SetLocalScale({rest.x * k, rest.y * k, rest.z});
    })->SetEase(Ease::Linear)->SetTarget(n);
}
}  // namespace

WinPopup* WinPopup::Show(Node* parent, const WinRecord& win, float maxScore, std::function<void()> onComplete) {
    auto* p = ShowPopup<WinPopup>("WinPopup", parent);
    // Without a popup the caller gets null and onComplete is dropped uncalled.
    if (!p) return nullptr;
    // Init reads the record, the score and the maximum, so they have to be in place before it
    // runs.
    p->win_ = win;
    p->SetInfo(static_cast<float>(win.score), maxScore);
    p->onComplete = std::move(onComplete);
    return p;
}

WinPopup* WinPopup::Show(Node* parent, float score, float maxScore, std::function<void()> onComplete) {
    WinRecord shown;
    shown.level = Player().GetCurrentPlayingLevel();
    shown.score = static_cast<std::int32_t>(std::floor(score));
    shown.stars = StarsFor(score, maxScore);
    shown.gold = Player().GetCurrentGold();
    auto* p = Show(parent, shown, maxScore, std::move(onComplete));
    // The record holds whole points, so the exact score is put back after the other overload has
    // set the rounded one: 1234.7 is recorded as 1234, while the bar fills towards 1234.7.
    if (p) p->score = score;
    return p;
}

void WinPopup::SetInfo(float s, float m) {
    score = s;
    maxScore = m;
}

int WinPopup::StarsFor(float s, float m) {
    // The rules' thresholds, the same the HUD's star marks and the tools use.
    return Gameplay::CalculateStars(static_cast<int>(std::floor(s)), m);
}

void WinPopup::Init() {
    // The level recorded the win when it ended; the popup shows it and records nothing.
    const int earned = win_.stars;
    if (earned > 0) {
        auto seq = Sequence::Create();
        seq->AppendInterval(1.0f);
        // Stars start at 1.0, 1.5 and 2.0 seconds, each as the punch of the one before ends. A
        // missing image is skipped together with its pause, and the cap of three matches the size
        // of the array.
        for (int i = 0; i < earned && i < 3; ++i) {
            Image* star = stars[i];
            if (!star) continue;
            NodeRef ref = star->GetNode()->Ref();
            seq->AppendCallback([ref] {
                if (!ref) return;
                SoundController::PlayStar();
                Punch(ref.Get(), 0.5f, 0.5f);
                Tween::ColorTo(ref.Get(), Color::White(), 0.5f)->SetTarget(ref.Get());
                if (Node* fx = ref->Parent()) {
                    engine::anim::BurstConfig c;
                    c.count = 14;
                    c.speed = {250, 520};
                    c.spread = 360;
                    c.gravity = -600;
                    c.lifetime = {0.4f, 0.8f};
                    c.startSize = {20, 40};
                    c.endScale = 0.2f;
                    c.endAlpha = 0;
                    c.sprites = {Resources::Instance().Load("UI/Effects", "sparkleGold")};
                    const Vec2 at = RectTransform::On(ref.Get())->AnchoredPosition();
                    engine::anim::ParticleBurst::Emit(fx, at, c);
                }
            });
            seq->AppendInterval(0.5f);
        }
        seq->SetTarget(GetNode());
    }
    if (scoreText) scoreText->SetText("0");
    if (scoreBar) scoreBar->SetFillAmount(0);
    Text* text = scoreText;
    Image* bar = scoreBar;
    const float m = maxScore;
    // The count waits one second, so it starts with the first star and lasts half a second. A
    // score above the maximum leaves the bar full (1500 of 1000 is clamped to 1), and a maximum of
    // zero or less fills it without dividing.
    Tween::Value(0, score, 0.5f, [text, bar, m](float v) {
        if (text) text->SetText(std::to_string(static_cast<long long>(std::floor(v))));
        if (bar) bar->SetFillAmount(m > 0 ? std::min(v / m, 1.0f) : 1.0f);
    })->SetDelay(1.0f)->SetTarget(GetNode());
    if (NextBtn) {
        // Stays locked until showGiftBox opens the first box.
        NextBtn->SetInteractable(false);
        Grayscale::Set(NextBtn->GetNode(), true);
    }
    SoundController::PlayCelebrate();
}

void WinPopup::openGiftBox(int i) {
    // The draw has to come before showGiftBox, which moves tier on; the first free box therefore
    // draws with tier 0.
    const ItemBundle reward = Constant::getRewardLevelComplete(tier);
    Player().AddItemsToProfile(reward);
    // Each opened box is saved at once: a game closed before the next save point keeps
    // its gold.
    Player().SavePlayerInfo();
    showGiftBox(i, reward);
}

// Grants nothing itself: openGiftBox adds the items beforehand, and onBuyBtnClicked passes them to
// the purchase.
void WinPopup::showGiftBox(int i, const ItemBundle& reward) {
    ++tier;
    giftBoxes[i]->showReward(reward);
    if (Node* prompt = GetNode()->Find("PopupRect/Prompt")) prompt->SetActive(false);
    if (NextBtn) {
        NextBtn->SetInteractable(true);
        Grayscale::Set(NextBtn->GetNode(), false);
    }
}

void WinPopup::onGiftBoxClicked(int i) {
    // A tier above zero means the free box is gone, so a second tap on any box does nothing here;
    // further boxes open through the buy or video buttons.
    if (i < 0 || i >= static_cast<int>(giftBoxes.size()) || tier > 0) return;
    openGiftBox(i);
    // Set before the loop below, which prints this price on the buttons.
    currentGoldOpenGift = Constant::GOLD_OPEN_MORE_GIFT;
    for (GiftBoxRewardButton* box : giftBoxes)
        if (box->button) box->button->SetInteractable(false);
    // Level 4 still counts as early; level 5 is the first to offer boxes for gold or a video.
    const bool earlyLevel = Player().GetCurrentPlayingLevel() <= 4;
    for (int j = 0; j < static_cast<int>(buyMoreBtns.size()); ++j) {
        if (earlyLevel) {
            // No more boxes on the first levels: the others say so, grey and faded.
            buyMoreBtns[j]->GetNode()->SetActive(false);
            if (j != i && j < static_cast<int>(giftBoxes.size())) {
                Node* box = giftBoxes[static_cast<std::size_t>(j)]->GetNode();
                Grayscale::Set(box, true);
                box->SetColor(Color{1, 1, 1, 0.55f});
            }
        } else if (j == i) {
            showGiftBoxAds(i);
        } else {
            buyMoreBtns[j]->GetNode()->SetActive(true);
            if (Text* t = Kit::ButtonLabel(buyMoreBtns[j]->GetNode())) t->SetText(std::to_string(currentGoldOpenGift));
        }
    }
}

void WinPopup::onBuyBtnClicked(int i) {
    if (i < 0 || i >= static_cast<int>(giftBoxes.size())) return;
    // The box's gifts are drawn first: they are what the gold buys.
    const ItemBundle reward = Constant::getRewardLevelComplete(tier);
    // Price and gifts go into one call. On failure the method returns before tier or the price
    // changes, so another try draws from the same tier at the same price.
    const PurchaseResult bought = Player().Buy(GoldPrice(currentGoldOpenGift), reward);
    if (!bought) {
        GameHooks::Toaster().ShowToast(std::string(bought.Text()));
        return;
    }
    showGiftBox(i, reward);
    // The second price applies from the first purchase on and stays for later ones, so the labels
    // on the other buttons are rewritten to match what the next tap will charge.
    currentGoldOpenGift = Constant::GOLD_OPEN_MORE_GIFT_2;
    buyMoreBtns[i]->GetNode()->SetActive(false);
    for (int j = 0; j < static_cast<int>(buyMoreBtns.size()); ++j) {
        if (j == i) continue;
        if (Text* t = Kit::ButtonLabel(buyMoreBtns[j]->GetNode())) t->SetText(std::to_string(currentGoldOpenGift));
    }
}

void WinPopup::showGiftBoxAds(int i) {
    if (!giftBoxAds || !adsBtn) return;
    // The video box and its button take over the positions of the opened box and its buy button.
    // They are placed now but switched on only after the delay and the 0.2 second shrink, about
    // 3.2 seconds later.
    RectTransform::On(giftBoxAds->GetNode())
        ->SetAnchoredPosition(RectTransform::On(giftBoxes[i]->GetNode())->AnchoredPosition());
    RectTransform::On(adsBtn->GetNode())
        ->SetAnchoredPosition(RectTransform::On(buyMoreBtns[i]->GetNode())->AnchoredPosition());
    Node* box = giftBoxes[i]->GetNode();
    NodeRef boxRef = box->Ref();
    NodeRef buyRef = buyMoreBtns[i]->GetNode()->Ref();
    NodeRef adsBoxRef = giftBoxAds->GetNode()->Ref();
    NodeRef adsBtnRef = adsBtn->GetNode()->Ref();
    After(ADS_BOX_DELAY, [boxRef, buyRef, adsBoxRef, adsBtnRef] {
        if (!boxRef) return;
        Tween::Scale(boxRef.Get(), Vec3{0, 0, 1}, 0.2f)
            ->SetTarget(boxRef.Get())
            ->OnComplete([boxRef, buyRef, adsBoxRef, adsBtnRef] {
                if (boxRef) boxRef->SetActive(false);
                if (buyRef) buyRef->SetActive(false);
                if (adsBoxRef) adsBoxRef->SetActive(true);
                if (adsBtnRef) adsBtnRef->SetActive(true);
            });
    });
}

void WinPopup::OnAdsBtnClick() {
    NodeRef self = GetNode()->Ref();
    // The video may end after the popup is gone, so the node reference is tested before any member
    // is touched.
    GameHooks::Ads().ShowVideoAds([this, self] {
        if (!self || !giftBoxAds) return;
        // Drawn when the callback runs, not at the tap, so it uses whatever tier has been reached
        // by then. This path bypasses showGiftBox and therefore advances tier itself.
        const ItemBundle reward = Constant::getRewardLevelComplete(tier);
        ++tier;
        Player().AddItemsToProfile(reward);
        Player().SavePlayerInfo();
        giftBoxAds->showReward(reward);
        if (adsBtn) adsBtn->GetNode()->SetActive(false);
    });
}

void WinPopup::OnNextBtnClick() {
    // Refuses to leave before a box has been opened, and ignores a second tap once closing has
    // begun.
    if (tier == 0 || IsClosing()) return;
    CloseBehindInterstitial(*this, onComplete);
}

}  // namespace Mahjong::Screens
