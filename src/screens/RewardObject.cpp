/*
 * Builds reward views and brings them out one after another in a fan. CreateRewardObject makes a
 * hidden view, the two setters fill in its picture and text, and FanOutRewards later turns and
 * shows it. The fan works by rotation: the root is the pivot, and the body sits radius units above
 * it. ShowView must therefore run after the root has its angle, since it turns the body back by
 * that amount.
 */
#include "screens/RewardObject.h"

#include "screens/PopupKit.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {


RewardObject* CreateRewardObject(Node* parent, float radius, float scale) {
    Node* root = Kit::Box("RewardObject", parent, {10, 10}, {0, 0});
    auto* r = root->AddBehaviour<RewardObject>();
    r->scale = scale;
    // The view sits above the fan's pivot, so turning the root fans the views out.
    Node* body = Kit::Box("Body", root, {170, 210}, {0, radius});
    Node* glow = Kit::Box("Glow", body, {230, 230}, {0, 20});
    AddImage(glow, Resources::Instance().Load("UI/Effects", "glowGold"))->color = Color{1, 1, 1, 0.8f};
    r->ItemImage = Kit::Picture("ItemImage", body, nullptr, {130, 130}, {0, 20});
    r->InfiniteIcon = Kit::Picture("InfiniteIcon", body, Kit::Icon("heartInfiniteSprite"), {70, 70}, {55, 70})
                          ->GetNode();
    r->InfiniteIcon->SetActive(false);
    // Gold with a thick dark rim: it reads on the win popup's cream panel and on the
    // reward popup's dark backdrop alike.
    r->amountText = Kit::Label("Amount", body, "", 54, {240, 70}, {0, -75}, 0xffd54a);
    r->amountText->outlineWidth = 7;
    r->amountText->outlineColor = Color::Hex(0x4a2208);
    r->amountText->wrap = false;
    root->SetActive(false);
    return r;
}

void RewardObject::SetItemSpriteAndAmount(SpritePtr sprite, int amount) {
    if (ItemImage) ItemImage->SetSprite(std::move(sprite));
    if (amountText) amountText->SetText(std::to_string(amount));
}

// Call this after SetItemSpriteAndAmount, which writes the plain number: heart items replace that
// text, and other types keep it.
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
        // A root at -30 degrees gets a body at +30, so the two cancel out and the icon stands
        // upright.
        body->SetRotation(-root->Rotation());
        // The pop starts at a fifth of the final size and grows to full size in 0.3 seconds.
        body->SetLocalScale({0.2f * scale, 0.2f * scale, 1});
        Tween::Scale(body, Vec3{scale, scale, 1}, 0.3f)->SetEase(Ease::OutBack)->SetTarget(body);
    }
}

// Neighbours stand 30 degrees apart, centred on zero: three views get -30, 0 and 30, two get -15
// and 15, and a single one gets 0.
float FanAngle(int k, int n) { return static_cast<float>(1 - n) * 15.0f + 30.0f * static_cast<float>(k); }

void FanOutRewards(Node* owner, const std::vector<RewardObject*>& views, std::function<void()> done) {
    auto seq = Sequence::Create();
    // View k appears 0.5 + 0.2k seconds in, and done follows 0.2 seconds after the last: at 1.1
    // seconds for three views, or at 0.5 for an empty list.
    seq->AppendInterval(0.5f);
    const int n = static_cast<int>(views.size());
    for (int k = 0; k < n; ++k) {
        NodeRef ref = views[k]->GetNode()->Ref();
        RewardObject* view = views[k];
        const float angle = FanAngle(k, n);
        seq->AppendCallback([ref, view, angle] {
            // The view belongs to this node, so the check also guards the raw view pointer if the
            // node has been destroyed meanwhile.
            if (!ref) return;
            ref->SetRotation(angle);
            view->ShowView();
            SoundController::PlayFreeBear();
        });
        seq->AppendInterval(0.2f);
    }
    if (done) seq->AppendCallback(std::move(done));
    seq->SetTarget(owner);
}

}  // namespace Mahjong::Screens
