#pragma once
// The game's single-instance services for a run: the audio device and the sound
// controller, the advert manager, plugged into the gameplay screen's seams for as long as
// this object lives (made after the engine, gone before it).

#include <memory>

namespace engine {
class Audio;
}

namespace Mahjong {
class SoundController;
class AdsManager;
}  // namespace Mahjong

namespace Mahjong::App {

class GameServices {
public:
    // headless: no sound device (everything plays to nothing).
    explicit GameServices(bool headless);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

private:
    struct Seams;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<SoundController> sound_;
    std::unique_ptr<AdsManager> ads_;
    std::unique_ptr<Seams> seams_;
};

}  // namespace Mahjong::App
