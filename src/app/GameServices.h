#pragma once
// The one start path of the game's services: everything the screens use, installed
// whatever scene comes first and kept for the whole run (made after the engine, gone
// before it): the sound controller (on the engine's audio), the advert manager, the
// toaster and the popups of a level, the gameplay screen's advert seam, the back key on
// the back-key stack, and the toast of a save that could not be written. `main` makes
// one; so does every test fixture of the screens, so a test meets the services the player
// meets.

#include <memory>

namespace Mahjong {
class SoundController;
class AdsManager;
}  // namespace Mahjong

namespace Mahjong::App {

class GameServices {
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    static constexpr const char* SAVE_FAILED_TOAST = "Your progress could not be saved.";
    // Shows the player what loading the save files found (a damaged file kept aside), on
    // the first screen they see.
    static void TellLoadProblems();

private:
    struct Seams;
    std::unique_ptr<SoundController> sound_;
    std::unique_ptr<AdsManager> ads_;
    std::unique_ptr<Seams> seams_;
};

}  // namespace Mahjong::App
