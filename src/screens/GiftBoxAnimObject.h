/*
 * Drives the GiftBox it points to and remembers in opened_ that PlayAnimOpen was called; the flag
 * is set even with no box and is not reset.
 */
#pragma once
// The gift box's animation: closed, opening, open.

#include <string>

#include "engine/Engine.h"
#include "engine/anim/GiftBox.h"

namespace Mahjong::Screens {

class GiftBoxAnimObject : public engine::Behaviour {
public:
    std::string animAppear = "Closed", animIdle = "Closed", animOpen = "Opening", animOpenIdle = "Open";
    engine::anim::GiftBox* box = nullptr;
    void PlayAnimAppear();
    void PlayAnimOpen();
    bool Opened() const { return opened_; }

private:
    bool opened_ = false;
};

}  // namespace Mahjong::Screens
