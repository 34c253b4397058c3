#pragma once
// The win popup: the stars and the score of the win as the player's records took it (the
// level recorded them when it ended), the gift boxes (the first free, then for gold, one
// more for a video) and next.

#include <array>
#include <functional>
#include <vector>

#include "screens/BasicPopup.h"
#include "screens/GiftBoxRewardButton.h"
#include "player/PlayerManager.h"
#include "utils/ItemBundle.h"

namespace Mahjong::Screens {

class WinPopup : public BasicPopup {
public:
    static constexpr float ADS_BOX_DELAY = 3.0f;
    float score = 0, maxScore = 1;
    std::function<void()> onComplete;
    int tier = 0;
    int currentGoldOpenGift = 0;
    engine::ui::Button* NextBtn = nullptr;
    std::array<engine::ui::Image*, 3> stars{};
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Image* scoreBar = nullptr;
    std::vector<GiftBoxRewardButton*> giftBoxes;
    std::vector<engine::ui::Button*> buyMoreBtns;
    GiftBoxRewardButton* giftBoxAds = nullptr;
    engine::ui::Button* adsBtn = nullptr;

    // Shows a recorded win.
    static WinPopup* Show(engine::Node* parent, const WinRecord& win, float maxScore, std::function<void()> onComplete);
    // Shows a score with the stars it earns, recording nothing (the popup on its own).
    static WinPopup* Show(engine::Node* parent, float score, float maxScore, std::function<void()> onComplete);
    void SetInfo(float score, float maxScore);
    static int StarsFor(float score, float maxScore);
    int Stars() const { return win_.stars; }
    const WinRecord& Shown() const { return win_; }

    void Init() override;
    void OnBackBtn() override {}
    void onGiftBoxClicked(int i);
    void onBuyBtnClicked(int i);
    void OnAdsBtnClick();
    void OnNextBtnClick();
    bool AnyBoxOpened() const { return tier > 0; }

private:
    void openGiftBox(int i);
    // Shows the gifts of box i (already granted) and takes the next tier.
    void showGiftBox(int i, const ItemBundle& reward);
    void showGiftBoxAds(int i);
    WinRecord win_;
};

}  // namespace Mahjong::Screens
