/*
 * Hands a link to the hook when one is set, otherwise to the platform.
 */
#include "screens/LinkOpener.h"

#include "engine/services/Platform.h"

using namespace engine;

namespace Mahjong::Screens {

void LinkOpener::Open(const std::string& url) {
    if (open) {
        open(url);
        return;
    }
    engine::services::OpenURL(url);
}

}  // namespace Mahjong::Screens
