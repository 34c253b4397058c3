#pragma once
// The gift box of rewards, animated in code: closed (resting with a gentle bob), shaking
// (it is about to open), opening (the lid pops off with a burst of sparkles and a glow and
// comes to rest tilted against the box), open (its mouth lit from inside). Built from the
// icon atlas's "giftBoxBase", "giftBoxLid" and "giftBoxOpen" under a canvas.
//
//   auto* gift = anim::GiftBox::Create(popup, {0, 120});
//   gift->Shake();
//   gift->Open([] { ShowReward(); });   // called when the lid is off ("opened")

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"

namespace engine::anim {

class GiftBox : public Behaviour {
public:
    enum class State { Closed, Shaking, Opening, Open };

    // A box of the given height (design pixels) at a point of parent's rectangle.
    static GiftBox* Create(Node* parent, Vec2 at, float height = 300);

    State GetState() const { return state_; }
    void Idle();
    void Shake();
    // Shakes briefly, then opens; opened runs when the lid is off.
    void Open(std::function<void()> opened = nullptr);
    Animator* GetAnimator() const { return animator_; }

    void Awake() override;

private:
    void Build(float height);
    State state_ = State::Closed;
    Animator* animator_ = nullptr;
    NodeRef glow_;
};

}  // namespace engine::anim
