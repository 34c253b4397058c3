/*
 * Shows the lose popup, drains its heart picture, and lets either button close it through
 * CloseBehindInterstitial with the callback given to Show.
 */
#include "screens/LosePopup.h"

#include "screens/GameplayPopups.h"
#include "services/game/GameHooks.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {


LosePopup* LosePopup::Show(Node* parent, std::function<void()> retry, std::function<void()> close) {
    auto* p = ShowPopup<LosePopup>("LosePopup", parent);
    if (!p) return nullptr;
    p->onRetry = std::move(retry);
    p->onClose = std::move(close);
    return p;
}

void LosePopup::Init() {
    if (!heartImg) return;
    heartImg->SetFillAmount(1);
    Image* heart = heartImg;
    NodeRef ref = heart->GetNode()->Ref();
    // The popup may be gone within the half second, so the raw heart pointer is used only while
    // the node reference still holds.
    After(0.5f, [heart, ref] {
        if (ref) heart->FillTo(0, 0.5f)->SetTarget(ref.Get());
    });
}

void LosePopup::OnRetryBtnClick() {
    if (IsClosing()) return;
    CloseBehindInterstitial(*this, onRetry);
}

void LosePopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    CloseBehindInterstitial(*this, onClose);
}

}  // namespace Mahjong::Screens
