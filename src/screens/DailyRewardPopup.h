#pragma once
// The daily reward popup: the seven days of the streak, today lit and marked "Today", the
// days before it ticked off, and two buttons: collect, or watch a video to collect double.

#include <functional>
#include <vector>

#include "screens/BasicPopup.h"
#include "utils/Clock.h"

namespace Mahjong::Screens {

class DailyRewardPopup : public BasicPopup {
public:
    // One entry per streak day, day 1 first.
    std::vector<engine::ui::Text*> DaysPricesText;
    std::vector<engine::ui::Text*> DaysText;
    std::vector<engine::ui::Image*> daysImages;
    engine::Node* lightImage = nullptr;
    engine::ui::Text* ButtonCollectText = nullptr;
    engine::ui::Text* ButtonVideoCollectText = nullptr;
    engine::ui::Button* collectBtn = nullptr;
    engine::ui::Button* videoBtn = nullptr;
    engine::SpritePtr claimSprite;
    // Set by the home screen: claims with true when the video was watched.
    std::function<void(bool)> OnCollectButtonClick;
    // The calendar day the popup was opened for: what it shows is that day's reward, and
    // the claim is for that day even when midnight passes before the tap.
    DateTime ForDay;

    static DailyRewardPopup* Show(engine::Node* parent);
    void Init() override;
    // Fills the days from the shipped reward list and today's streak index.
    void loadInfo();
    void OnCollectClick();
    void OnVideoCollectClick();
    void OnBackBtn() override {}

private:
    void collect(bool watched);
};

}  // namespace Mahjong::Screens
