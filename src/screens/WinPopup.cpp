#include <algorithm>
#include <cmath>

#include "board_view/ResourcesController.h"
#include "engine/anim/Particles.h"
#include "gameplay/GameplaySeams.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/LevelPopups.h"
#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

using Gameplay::GameplayServices;

namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
constexpr float kPi = 3.14159265f;

// Scale out and back once, like a punch with no elasticity.
void Punch(Node* n, float amount, float seconds) {
    NodeRef ref = n->Ref();
    const Vec3 rest = n->LocalScale();
    Tween::Value(0, 1, seconds, [ref, rest, amount](float t) {
        if (!ref) return;
        const float k = 1 + amount * std::sin(kPi * t);
        ref->SetLocalScale({rest.x * k, rest.y * k, rest.z});
    })->SetEase(Ease::Linear)->SetTarget(n);
}
}  // namespace

// ---- RewardObject -----------------------------------------------------------------------

RewardObject* CreateRewardObject(Node* parent, float radius, float scale) {
    Node* root = Kit::Box("RewardObject", parent, {10, 10}, {0, 0});
    auto* r = root->AddBehaviour<RewardObject>();
    r->scale = scale;
    // The view sits above the fan's pivot, so turning the root fans the views out.
    Node* body = Kit::Box("Body", root, {170, 210}, {0, radius});
    Node* glow = Kit::Box("Glow", body, {230, 230}, {0, 20});
    AddImage(glow, Resources::Instance().Load("UI/Effects", "glowGold"))->color = Color{1, 1, 1, 0.8f};
    r->ItemImage = Kit::Picture("ItemImage", body, nullptr, {130, 130}, {0, 20});
    r->InfiniteIcon = Kit::Picture("InfiniteIcon", body, Kit::Icon("heartInfiniteSprite"), {70, 70}, {55, 70})->GetNode();
    r->InfiniteIcon->SetActive(false);
    r->amountText = Kit::Label("Amount", body, "", 52, {240, 70}, {0, -75}, 0xffffff);
    r->amountText->outlineWidth = 4;
    r->amountText->outlineColor = Color::Hex(0x6b3d12);
    r->amountText->wrap = false;
    root->SetActive(false);
    return r;
}

void RewardObject::SetItemSpriteAndAmount(SpritePtr sprite, int amount) {
    if (ItemImage) ItemImage->SetSprite(std::move(sprite));
    if (amountText) amountText->SetText(std::to_string(amount));
}

void RewardObject::SetupForHeartItem(ItemType type, int amount) {
    if (!amountText) return;
    switch (type) {
        case ItemType::RefillHeart: amountText->SetText("Refill"); break;
        case ItemType::AddHeart: amountText->SetText("+" + std::to_string(amount)); break;
        case ItemType::IncMaxHeart: amountText->SetText("Max+" + std::to_string(amount)); break;
        case ItemType::InfiniteHeart:
            if (InfiniteIcon) InfiniteIcon->SetActive(true);
            amountText->SetText(std::to_string(amount) + " days");
            break;
        default: break;
    }
}

void RewardObject::ShowView() {
    Node* root = GetNode();
    root->SetActive(true);
    // The icon and its text stand upright whatever the fan's angle.
    if (Node* body = root->Find("Body")) {
        body->SetRotation(-root->Rotation());
        body->SetLocalScale({0.2f * scale, 0.2f * scale, 1});
        Tween::Scale(body, Vec3{scale, scale, 1}, 0.3f)->SetEase(Ease::OutBack)->SetTarget(body);
    }
}

float FanAngle(int k, int n) { return static_cast<float>(1 - n) * 15.0f + 30.0f * static_cast<float>(k); }

void FanOutRewards(Node* owner, const std::vector<RewardObject*>& views, std::function<void()> done) {
    auto seq = Sequence::Create();
    seq->AppendInterval(0.5f);
    const int n = static_cast<int>(views.size());
    for (int k = 0; k < n; ++k) {
        NodeRef ref = views[k]->GetNode()->Ref();
        RewardObject* view = views[k];
        const float angle = FanAngle(k, n);
        seq->AppendCallback([ref, view, angle] {
            if (!ref) return;
            ref->SetRotation(angle);
            view->ShowView();
            GameplayServices::Sound().PlayFreeBear();
        });
        seq->AppendInterval(0.2f);
    }
    if (done) seq->AppendCallback(std::move(done));
    seq->SetTarget(owner);
}

// ---- the gift box -------------------------------------------------------------------------

void GiftBoxAnimObject::PlayAnimAppear() {
    Node* n = GetNode();
    n->SetActive(true);
    n->SetColor(Color{1, 1, 1, 0});
    Tween::ColorTo(n, Color::White(), 0.3f)->SetTarget(n);
    if (box) box->Idle();
}

void GiftBoxAnimObject::PlayAnimOpen() {
    opened_ = true;
    if (box) box->Open();
}

void GiftBoxRewardButton::Start() {
    if (giftBoxAnim) giftBoxAnim->PlayAnimAppear();
}

void GiftBoxRewardButton::showReward(const ItemBundle& rewards) {
    std::vector<RewardObject*> views;
    for (const auto& [type, count] : rewards) {
        RewardObject* view = CreateRewardObject(rewardsContainer ? rewardsContainer : GetNode(), 230, 0.8f);
        view->SetItemSpriteAndAmount(ResourcesController::Instance().GetItemSprite(type), count);
        view->SetupForHeartItem(type, count);
        views.push_back(view);
    }
    shown.insert(shown.end(), views.begin(), views.end());
    if (giftBoxAnim) giftBoxAnim->PlayAnimOpen();
    FanOutRewards(GetNode(), views, nullptr);
}

// ---- WinPopup ---------------------------------------------------------------------------

WinPopup* WinPopup::Show(Node* parent, float score, float maxScore, std::function<void()> onComplete) {
    auto* p = ShowPopup<WinPopup>("WinPopup", parent);
    if (!p) return nullptr;
    p->SetInfo(score, maxScore);
    p->onComplete = std::move(onComplete);
    return p;
}

void WinPopup::SetInfo(float s, float m) {
    score = s;
    maxScore = m;
}

int WinPopup::StarsFor(float s, float m) {
    if (m <= 0) return 3;
    const double ratio = static_cast<double>(s) / static_cast<double>(m);
    if (ratio >= 1.0) return 3;
    if (ratio >= 0.75) return 2;
    if (ratio >= 0.5) return 1;
    return 0;
}

void WinPopup::Init() {
    stars_ = StarsFor(score, maxScore);
    Player().ProcessWinCurrentLevel(stars_);
    Profile& profile = Player().GetProfile();
    if (Player().GetCurrentPlayingLevel() == 1 && !profile.level1SelectTutorialDone) {
        profile.level1SelectTutorialDone = true;
        Player().SavePlayerInfo();
    }
    if (stars_ > 0) {
        auto seq = Sequence::Create();
        seq->AppendInterval(1.0f);
        for (int i = 0; i < stars_ && i < 3; ++i) {
            Image* star = stars[i];
            if (!star) continue;
            NodeRef ref = star->GetNode()->Ref();
            seq->AppendCallback([ref] {
                if (!ref) return;
                GameplayServices::Sound().PlayStar();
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
    Tween::Value(0, score, 0.5f, [text, bar, m](float v) {
        if (text) text->SetText(std::to_string(static_cast<long long>(std::floor(v))));
        if (bar) bar->SetFillAmount(m > 0 ? std::min(v / m, 1.0f) : 1.0f);
    })->SetDelay(1.0f)->SetTarget(GetNode());
    if (NextBtn) {
        NextBtn->SetInteractable(false);
        Grayscale::Set(NextBtn->GetNode(), true);
    }
    GameplayServices::Sound().PlayCelebrate();
}

void WinPopup::openGiftBox(int i) {
    const ItemBundle reward = Constant::getRewardLevelComplete(tier);
    ++tier;
    Player().AddItemsToProfile(reward);
    giftBoxes[i]->showReward(reward);
    if (Node* prompt = GetNode()->Find("PopupRect/Prompt")) prompt->SetActive(false);
    if (NextBtn) {
        NextBtn->SetInteractable(true);
        Grayscale::Set(NextBtn->GetNode(), false);
    }
}

void WinPopup::onGiftBoxClicked(int i) {
    if (i < 0 || i >= static_cast<int>(giftBoxes.size()) || tier > 0) return;
    openGiftBox(i);
    currentGoldOpenGift = Constant::GOLD_OPEN_MORE_GIFT;
    for (GiftBoxRewardButton* box : giftBoxes)
        if (box->button) box->button->SetInteractable(false);
    const bool earlyLevel = Player().GetCurrentPlayingLevel() <= 4;
    for (int j = 0; j < static_cast<int>(buyMoreBtns.size()); ++j) {
        if (earlyLevel) {
            buyMoreBtns[j]->GetNode()->SetActive(false);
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
    if (Player().GetCurrentGold() < currentGoldOpenGift || !Player().SpendGold(currentGoldOpenGift)) {
        GameplayServices::Toaster().ShowToast("Not enough gold!");
        return;
    }
    openGiftBox(i);
    currentGoldOpenGift = Constant::GOLD_OPEN_MORE_GIFT_2;
    buyMoreBtns[i]->GetNode()->SetActive(false);
    for (int j = 0; j < static_cast<int>(buyMoreBtns.size()); ++j) {
        if (j == i) continue;
        if (Text* t = Kit::ButtonLabel(buyMoreBtns[j]->GetNode())) t->SetText(std::to_string(currentGoldOpenGift));
    }
}

void WinPopup::showGiftBoxAds(int i) {
    if (!giftBoxAds || !adsBtn) return;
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
    GameplayServices::Ads().ShowVideoAds([this, self] {
        if (!self || !giftBoxAds) return;
        const ItemBundle reward = Constant::getRewardLevelComplete(tier);
        ++tier;
        Player().AddItemsToProfile(reward);
        giftBoxAds->showReward(reward);
        if (adsBtn) adsBtn->GetNode()->SetActive(false);
    });
}

void WinPopup::OnNextBtnClick() {
    if (tier == 0 || IsClosing()) return;
    Close([done = onComplete] {
        if (done) done();
    });
    GameplayServices::Ads().ShowBanner(false);
    GameplayServices::Ads().ShowInterstitialAds();
}

// ---- RewardEffectPopup ------------------------------------------------------------------

RewardEffectPopup* RewardEffectPopup::ShowRewardEffectPopup(Node* parent, const ItemBundle& rewardsList,
                                                            std::function<void()> onClose) {
    auto* p = ShowPopup<RewardEffectPopup>("RewardEffectPopup", parent);
    if (!p) return nullptr;
    p->SetRewards(rewardsList);
    p->onClose = std::move(onClose);
    return p;
}

void RewardEffectPopup::Init() {
    if (giftbox) giftbox->PlayAnimAppear();
    for (const auto& [type, count] : rewardsList) {
        RewardObject* view = CreateRewardObject(rewardsContainer ? rewardsContainer : GetNode(), 480, 1.1f);
        view->SetItemSpriteAndAmount(ResourcesController::Instance().GetItemSprite(type), count);
        view->SetupForHeartItem(type, count);
        rewardObjects.push_back(view);
    }
    ShowReward();
}

void RewardEffectPopup::ShowReward() {
    if (!isOpen) {
        isOpen = true;
        if (giftbox) giftbox->PlayAnimOpen();
        NodeRef self = GetNode()->Ref();
        FanOutRewards(GetNode(), rewardObjects, [this, self] {
            if (!self) return;
            canClose = true;
            if (text) text->SetText("Touch to continue");
        });
        return;
    }
    if (canClose) {
        canClose = false;
        Close([done = onClose] {
            if (done) done();
        });
    }
}

}  // namespace Mahjong::Screens
