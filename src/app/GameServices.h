#pragma once
// The game's single-instance services for a run: the sound controller (on the engine's
// audio, made before it) and the advert manager, plugged into the gameplay screen's seams
// for as long as this object lives (made after the engine, gone before it).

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
    // Shows the player what loading the save files found (a damaged file kept aside).
    static void TellLoadProblems();

private:
    struct Seams;
    std::unique_ptr<SoundController> sound_;
    std::unique_ptr<AdsManager> ads_;
    std::unique_ptr<Seams> seams_;
};

}  // namespace Mahjong::App
