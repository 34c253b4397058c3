#pragma once
// The out-of-heart popup: the next heart's countdown, a refill for gold, a heart for a video.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/BasicPopup.h"
#include "services/game/TutorialPresenter.h"
#include "utils/Observable.h"

namespace Mahjong::Screens {

class OutOfHeartPopup : public BasicPopup {
public:
    std::function<void()> onAddHeartSuccess, onClose;
    engine::ui::Text* timeText = nullptr;
    engine::ui::Text* buttonText = nullptr;
    engine::ui::Text* heartsText = nullptr;
    engine::ui::Button* refillBtn = nullptr;
    engine::ui::Button* watchVideoBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    std::vector<Subscription> _disposables;
    // The one-time video lesson: its anchor, overlay and step queue.
    engine::Node* TutPopupPosition = nullptr;
    TutorialPresenter* tutPresenter = nullptr;
    std::unique_ptr<TutorialManager> tutManager;

    static OutOfHeartPopup* Show(engine::Node* parent, std::function<void()> onBuyHeartSuccess,
                                 std::function<void()> onClose);
    static std::string NextHeartText(int seconds);
    void Init() override;
    void OnDestroy() override;
    void OnRefill();
    void OnWatchVideo();
    void OnCloseBtnClick();
    void OnBackBtn() override { OnCloseBtnClick(); }
};

}  // namespace Mahjong::Screens
