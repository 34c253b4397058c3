#pragma once
// The win popup as the player sees it: its gift boxes by where they stand on screen, and
// which of them show the gifts they gave, read from the popup's drawn tree rather than
// from its fields.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace screenstest::winscreen {

inline void Walk(engine::Node* n, const std::function<void(engine::Node*)>& visit) {
    if (!n) return;
    visit(n);
    for (engine::Node* c : n->Children()) Walk(c, visit);
}

inline float ScreenX(engine::Node* n) {
    if (auto* rt = n->Get<engine::ui::RectTransform>()) {
        const engine::Rect r = rt->WorldRect();
        return r.x + r.w / 2;
    }
    return n->WorldPosition().x;
}

// The gift boxes a player can see and touch (a box with a button), left to right; `name`
// "GiftBox" for the boxes of gold, "GiftBoxAds" for the video box.
inline std::vector<engine::Node*> Boxes(engine::Node* popup, const std::string& name = "GiftBox") {
    std::vector<engine::Node*> out;
    Walk(popup, [&](engine::Node* n) {
        if (n->Name() == name && n->Get<engine::ui::Button>() && n->ActiveInHierarchy()) out.push_back(n);
    });
    std::sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) { return ScreenX(a) < ScreenX(b); });
    return out;
}

// The box standing k-th from the left (0, 1 or 2); null when fewer stand.
inline engine::Node* Box(engine::Node* popup, std::size_t k) {
    const auto boxes = Boxes(popup);
    return k < boxes.size() ? boxes[k] : nullptr;
}

// The video box, when it stands on screen.
inline engine::Node* VideoBox(engine::Node* popup) {
    const auto boxes = Boxes(popup, "GiftBoxAds");
    return boxes.empty() ? nullptr : boxes.front();
}

// The box shows the gifts it gave (their fan of reward views is drawn over it).
inline bool ShowsGifts(engine::Node* box) {
    bool shown = false;
    Walk(box, [&](engine::Node* n) { shown = shown || (n->Name() == "RewardObject" && n->ActiveInHierarchy()); });
    return shown;
}

// How many boxes on screen show their gifts.
inline int OpenBoxes(engine::Node* popup) {
    int open = 0;
    for (const std::string name : {"GiftBox", "GiftBoxAds"})
        for (engine::Node* b : Boxes(popup, name)) open += ShowsGifts(b);
    return open;
}

}  // namespace screenstest::winscreen
