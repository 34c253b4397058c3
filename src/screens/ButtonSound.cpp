/*
 * Hooks a click sound onto the button of its own node at start, and does nothing where there is
 * none.
 */
#include "screens/ButtonSound.h"

#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void ButtonSound::Start() {
    button = GetNode()->Get<Button>();
    if (button) button->AddListener([] { SoundController::PlayClick(); });
}

}  // namespace Mahjong::Screens
