#pragma once
// One row of the challenges page: a daily challenge with its picture, text, progress bar
// and claim button, or the daily spin. The daily features fill the rows.

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "player/Profile.h"

namespace Mahjong::Screens {

class ChallengeItem : public engine::Behaviour {
public:
    std::vector<engine::SpritePtr> challengesAvatarSprites;  // by ChallengeType value
    engine::ui::Image* challengeAvatar = nullptr;
    engine::ui::Text* descriptionText = nullptr;
    engine::ui::Text* ProgressText = nullptr;
    engine::ui::Image* ProgressBar = nullptr;  // filled; its parent holds the bar
    engine::ui::Button* claimButton = nullptr;
    engine::ui::Text* claimText = nullptr;
    engine::Node* layerDisabled = nullptr;
    int challengeId = 0;
    std::function<void(int)> OnClaimButtonClick;

    void SetInfo(int id, ChallengeType type, const std::string& description, int current, int target, bool claim);
    void SetInfoDailySpin(const std::string& description, int current, int target, bool claimed);
    void onClaimeButtonClick();

private:
    void ShowProgress(const std::string& description, int current, int target);
};

// Builds one row (its template) of the given size under parent, centred at `at`.
ChallengeItem* BuildChallengeItem(engine::Node* parent, engine::Vec2 size, engine::Vec2 at);

}  // namespace Mahjong::Screens
