#include "screens/SpinningWheelPopup.h"

#include <cmath>

#include "board_view/ResourcesController.h"
#include "player/DailyChallenge.h"
#include "player/PlayerManager.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// ---- The disc.

namespace {
// A prize on the lower half of the disc would read upside down ("80" as "08"): its picture
// and count are turned half round there, so every prize reads upright where it is.
void KeepPrizesUpright(Node* n) {
    if (auto* item = n->Get<SpinWheelPrizeItem>()) {
        const Affine& m = n->WorldTransform();
        const float turn = m.d < 0 ? 180.0f : 0.0f;  // the prize's up points down the screen
        for (Node* part :
             {item->text ? item->text->GetNode() : nullptr, item->image ? item->image->GetNode() : nullptr})
            if (part && part->Rotation() != turn) part->SetRotation(turn);
        return;
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i) KeepPrizesUpright(n->Child(i));
}
}  // namespace

void SpinningWheel::StartSpin(int position) {
    if (!Wheel || PrizesCount <= 0) return;
    prizeIndex = position;
    // With IsPointer the sectors count the other way round: of 8 prizes, position 3 becomes sector
    // 5.
    const int k = IsPointer ? PrizesCount - position : position;
    // Whole turns left by an earlier spin are dropped, so the sums below start within one turn.
    originAngle = std::fmod(Wheel->Rotation(), 360.0f);
    const float b = 360.0f / static_cast<float>(PrizesCount) * static_cast<float>(k);
    if (SpinToLeft) {
        // With 8 prizes, position 3 and a start at 90 degrees, b is 135 and delta 45; ten rounds
        // make 3645, and 90 + 3645 rests at 135 again.
        float delta = b - originAngle;
        if (delta < 0) delta += 360.0f;
        valueAngle = delta + static_cast<float>(numRoundSpin) * 360.0f;
    } else {
        valueAngle = b - 360.0f - originAngle - static_cast<float>(numRoundSpin) * 360.0f;
    }
    time = 0;
    start = true;
}

void SpinningWheel::Update(float deltaTime) {
    if (!start || !Wheel) return;
    time += deltaTime;
    if (time > duration) {
        time = duration;
        start = false;
        if (OnFinishSpinning) OnFinishSpinning(prizeIndex);
    }
    // The popup may have closed the wheel's node in the finishing call; it is destroyed
    // between frames, so the last angle is still set.
    const float t = duration > 0 ? time / duration : 1.0f;
    Wheel->SetRotation(originAngle + valueAngle * Ease(t));
    KeepPrizesUpright(Wheel);
}

// ---- The prize labels.

SpinWheelPrizeItem* SpinWheelPrizeItem::Create(const std::function<Node*(Node*)>& labelTemplate,
                                               const std::string& text, SpritePtr picture, Node* parent) {
    if (!labelTemplate) return nullptr;
    Node* n = labelTemplate(parent);
    auto* item = n ? n->Get<SpinWheelPrizeItem>() : nullptr;
    if (!item) return nullptr;
    if (item->text) item->text->SetText(text);
    if (item->image) item->image->SetSprite(std::move(picture));
    return item;
}

// ---- The popup.

SpinningWheelPopup* SpinningWheelPopup::Show(Node* parent) {
    return ShowPopup<SpinningWheelPopup>("SpinPopup", parent);
}

void SpinningWheelPopup::Init() {
    if (spinWheel) {
        spinWheel->PrizesCount = DailySpin::PRIZE_COUNT;
        spinWheel->OnFinishSpinning = [this](int position) { onFinishSpinning(position); };
    }
    if (buttonSpin) buttonSpin->AddListener([this] { onSpinClick(); });
    loadPrize();
}

void SpinningWheelPopup::loadPrize() {
    _prizes.clear();
    for (int p = 0; p < DailySpin::PRIZE_COUNT; ++p) _prizes.push_back(DailySpin::PrizeAt(p));
    const float step = 360.0f / static_cast<float>(_prizes.size());
    for (std::size_t p = 0; p < _prizes.size(); ++p) {
        const auto& [type, n] = _prizes[p].Entries().front();
        auto* item = SpinWheelPrizeItem::Create(prizeItemTemplate, std::to_string(n),
                                                ResourcesController::Instance().GetItemSprite(type), prizesParent);
        if (!item) continue;
        item->GetNode()->SetRotation(-step * static_cast<float>(p));
        prizeItems.push_back(item);
    }
    if (spinWheel && spinWheel->Wheel) KeepPrizesUpright(spinWheel->Wheel);
}

void SpinningWheelPopup::onSpinClick() {
    // The prize was drawn (and saved) when the spin was taken; a wheel shown without one
    // draws it now.
    const int pending = PlayerManager::Instance().PendingSpinPosition();
    SpinTo(pending >= 0 ? pending : DailySpin::DrawPrizePosition());
}

void SpinningWheelPopup::SpinTo(int position) {
    if (IsClosing() || !spinWheel || spinWheel->IsSpinning()) return;
    if (buttonSpin) {
        if (!buttonSpin->Interactable()) return;
        // Nothing here enables the button again, so it gives one turn per popup.
        buttonSpin->SetInteractable(false);
    }
    spinWheel->StartSpin(position);
}

void SpinningWheelPopup::onFinishSpinning(int position) {
    // The prize is handed over at once (and saved by the home screen), not after the
    // closing animation, so quitting then loses nothing.
    const ItemBundle prize = DailySpin::PrizeAt(position);
    // Copied before Close, so the call below does not rely on the popup's member.
    const auto done = OnFinishSpinning;
    Close();
    if (done) done(prize);
}

}  // namespace Mahjong::Screens
