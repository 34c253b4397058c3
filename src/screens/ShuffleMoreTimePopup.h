#pragma once
// The item offer when the player is stuck ("No more moves!", "Time's up!"): a shuffle, a
// minute more or a bomb, free once or for gold, against a countdown.

#include <functional>

#include "screens/BasicPopup.h"
#include "screens/ImageTimer.h"
#include "utils/ItemType.h"

namespace Mahjong::Screens {

class ShuffleMoreTimePopup : public BasicPopup {
public:
    static constexpr float COUNTDOWN_SECONDS = 10.0f;
    ImageTimer* Timer = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Image* ItemImage = nullptr;
    engine::ui::Text* ItemAmountText = nullptr;
    engine::ui::Text* ItemPrice = nullptr;
    engine::Node* timeText = nullptr;
    engine::Node* groupAmount = nullptr;
    engine::Node* groupPrice = nullptr;
    engine::Node* freeLabel = nullptr;
    engine::Node* hand = nullptr;  // points at the free offer
    engine::ui::Button* useBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    std::function<bool(bool)> onUseItem;
    std::function<void()> onClose;
    bool _isFree = false;
    ItemType type = ItemType::Shuffle;

    static ShuffleMoreTimePopup* Show(engine::Node* parent, ItemType type, int boughTimes,
                                      std::function<bool(bool)> onUseItem, std::function<void()> onClose, bool isFree);
    void SetType(ItemType type, int boughtTimes);
    void Init() override;
    void OnUseItem();
    void OnCloseBtnClick();
    void OnBackBtn() override {}
};

}  // namespace Mahjong::Screens
