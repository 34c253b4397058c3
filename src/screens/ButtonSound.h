#pragma once

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens {

// Sounds a click when the button on the same node is pressed.
class ButtonSound : public engine::Behaviour {
public:
    engine::ui::Button* button = nullptr;
    void Start() override;
};

}  // namespace Mahjong::Screens
