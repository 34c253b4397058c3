#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "services/game/GameHooks.h"
#include "utils/SingleInstance.h"

namespace Mahjong::Screens {

// The one-line message that goes away by itself ("Not enough gold!"), reached from every
// screen, on a canvas of its own above every screen.
class Toaster : public engine::Behaviour,
                public IToaster,
                public SingleInstance<Toaster, WhenMissing::MakeOnFirstUse> {
public:
    static constexpr float SHOW_SECONDS = 2.0f;  // in, stay, out
    // Over every screen, popup and advert, and over the scene changer's curtain, whichever
    // was made first: a message is never drawn under the screen it is meant for.
    static constexpr int SORT_ORDER = 2100;
    engine::ui::Text* Text = nullptr;
    engine::anim::Animator* animator = nullptr;
    std::uint32_t ShowToastHash = 0;

    // Instance(): made on first use, on a node that survives scene changes.
    void ShowToast(const std::string& text) override;
    const std::string& CurrentText() const;
    bool Showing() const;
    int ShownCount() const { return shown_; }
    // The toast's box on screen, in canvas units.
    engine::Rect ToastRect() const;
    // Its places, the first that leaves the widget just touched in sight wins: the middle
    // of the upper half, higher, then the lower half (canvas units from the centre).
    static constexpr float PLACES[] = {260, 560, -260, -560};
    void OnDestroy() override;

private:
    friend class SingleInstance<Toaster, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<Toaster> MakeInstance();
    int shown_ = 0;
};

}  // namespace Mahjong::Screens
