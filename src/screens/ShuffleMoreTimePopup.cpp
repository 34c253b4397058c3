/*
 * Offers one item to continue a level, in one of three forms: free, from the player's stock, or
 * for gold. Show creates the popup and fills it through SetType; Init then arms the countdown. The
 * popup ends either by using the item, which the owner's onUseItem must accept, or by closing,
 * which the close button and the end of the countdown share.
 */
#include "screens/ShuffleMoreTimePopup.h"

#include "board_view/ResourcesController.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
}  // namespace

ShuffleMoreTimePopup* ShuffleMoreTimePopup::Show(Node* parent, ItemType type, int boughTimes,
                                                 std::function<bool(bool)> onUseItem, std::function<void()> onClose,
                                                 bool isFree) {
    auto* p = ShowPopup<ShuffleMoreTimePopup>("ShuffleMoreTimePopup", parent);
    if (!p) return nullptr;
    // Must be set before SetType, which picks the free or the paid layout by it.
    p->_isFree = isFree;
    p->SetType(type, boughTimes);
    p->onClose = std::move(onClose);
    p->onUseItem = std::move(onUseItem);
    return p;
}

void ShuffleMoreTimePopup::SetType(ItemType t, int boughtTimes) {
    type = t;
    // The item's picture (shuffle, time or bomb) and the question.
    const char* text = "No more move. Use Shuffle Item?";
    if (t == ItemType::Bomb) {
        text = "Remove tiles with bomb and keep playing!";
    } else if (t == ItemType::Time) {
        text = "Time's up. Use More Time item?";
    }
    if (ItemImage) ItemImage->SetSprite(ResourcesController::Instance().GetItemSprite(t));
    // Each sentence on a line of its own: a question split mid-phrase ("Use More Time /
    // item?") reads badly.
    std::string shown = text;
    // The space after the first full stop becomes the line break: "Time's up. Use More Time item?"
    // has its stop at index 9, so index 10 is replaced. The bomb text has no such stop and stays
    // whole.
    if (const auto dot = shown.find(". "); dot != std::string::npos && dot + 2 < shown.size()) shown[dot + 1] = '\n';
    if (DescriptionText) DescriptionText->SetText(shown);
    if (timeText) timeText->SetActive(t == ItemType::Time);
    if (_isFree) {
        if (groupAmount) groupAmount->SetActive(false);
        if (groupPrice) groupPrice->SetActive(false);
        if (freeLabel) freeLabel->SetActive(true);
        if (hand) hand->SetActive(true);
        return;
    }
    if (freeLabel) freeLabel->SetActive(false);
    if (hand) hand->SetActive(false);
    // The player's stock goes first: with one or more owned the amount is shown, and the price
    // appears only at zero. That price depends on how many times the item was already bought.
    const int owned = Player().GetCurrentItemAmount(t);
    if (owned > 0) {
        if (groupAmount) groupAmount->SetActive(true);
        if (groupPrice) groupPrice->SetActive(false);
        if (ItemAmountText) ItemAmountText->SetText(std::to_string(owned));
    } else {
        if (groupAmount) groupAmount->SetActive(false);
        if (groupPrice) groupPrice->SetActive(true);
        if (ItemPrice) ItemPrice->SetText(std::to_string(Constant::GetIngameItemPrice(t, boughtTimes)));
    }
}

void ShuffleMoreTimePopup::Init() {
    if (!Timer) return;
    // Running out of time takes the same path as the close button, so the owner gets onClose in
    // both cases.
    Timer->OnFinished = [this] { OnCloseBtnClick(); };
    if (!_isFree) {
        Timer->SetDuration(COUNTDOWN_SECONDS);
        Timer->StartTime();
    } else {
        // A free offer has no time limit: the timer gets its duration but is not started, and it
        // is dimmed to half where it has a canvas group.
        Timer->SetDuration(COUNTDOWN_SECONDS);
        if (auto* group = Timer->GetNode()->Get<CanvasGroup>()) group->SetAlpha(0.5f);
    }
}

void ShuffleMoreTimePopup::OnUseItem() {
    if (IsClosing()) return;
    // When the owner refuses, for instance by returning false, the popup stays open and the
    // countdown goes on. On success onClose is not called, as the owner already knows from
    // onUseItem.
    if (onUseItem && onUseItem(_isFree)) {
        if (Timer) Timer->StopTimer();
        Close();
    }
}

void ShuffleMoreTimePopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    if (Timer) Timer->StopTimer();
    if (hand) hand->SetActive(false);
    // The callback is copied into the closure, so it does not depend on the popup's member still
    // existing when it runs.
    Close([close = onClose] {
        if (close) close();
    });
}

}  // namespace Mahjong::Screens
