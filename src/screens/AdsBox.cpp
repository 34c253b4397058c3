/*
 * Forwards clicks on the two buttons to callbacks that are looked up at click time, so an owner
 * may set them after Start; a missing button or callback is skipped.
 */
#include "screens/AdsBox.h"

#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void AdsBox::SetPrice(int price) {
    if (!PriceButton) return;
    if (Text* t = Kit::ButtonLabel(PriceButton->GetNode())) t->SetText(std::to_string(price) + " " + Kit::GoldTag());
}

void AdsBox::Start() {
    if (PriceButton) PriceButton->AddListener([this] {
        if (OnPriceButtonClick) OnPriceButtonClick();
    });
    if (WatchAdsButton) WatchAdsButton->AddListener([this] {
        if (OnWatchAdsButtonClick) OnWatchAdsButtonClick();
    });
}

}  // namespace Mahjong::Screens
