/*
 * Hooks the node's Button up to the click sound at Start; without a Button nothing is hooked.
 */
#include "screens/ButtonSound.h"

#include "gameplay/GameplaySeams.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void ButtonSound::Start() {
    button = GetNode()->Get<Button>();
    if (button) button->AddListener([] { Gameplay::GameplayServices::Sound().PlayClick(); });
}

}  // namespace Mahjong::Screens
