#pragma once
// The game's one sound controller: the two background tunes and every effect, played on
// the engine's three players (the music, the effects, and the effects at a chosen pitch),
// and the player's sound settings, kept in the stored settings "Mute", "MuteMusic",
// "MusicVolume" and "SoundVolume". Callers use the shortcuts by the name of what happened
// (PlaySelectTile, PlayLose), so nobody else handles clips.

#include <string>

#include "utils/SingleInstance.h"

namespace engine {
class MusicPlayer;
class EffectPlayer;
}  // namespace engine

namespace Mahjong {

class SoundController : public SingleInstance<SoundController> {
public:
    // Reads the stored settings (defaults: nothing muted, both volumes 1) and gives the
    // stored volumes to the players.
    SoundController();

    // Clips (resource paths of data/Audio).
    std::string bgMusicHome = "Audio/bgMusicHome";
    std::string bgMusicIngame = "Audio/bgMusicIngame";
    std::string buttonClick = "Audio/buttonClick";
    std::string celebrateTune = "Audio/celebrateTune";
    std::string loseTune = "Audio/loseTune";
    std::string freebearSound = "Audio/freebearSound";
    std::string selectTileSound = "Audio/selectTileSound";
    std::string tileCollideSound = "Audio/tileCollideSound";
    std::string starsSound = "Audio/starsSound";
    std::string starsSoundMap = "Audio/starsSoundMap";
    std::string lightItemSound = "Audio/lightItemSound";
    std::string bombItemSound = "Audio/bombItemSound";
    std::string boostItemSound = "Audio/boostItemSound";
    std::string shuffleSound = "Audio/shuffleSound";
    std::string hintSound = "Audio/hintSound";

    // The players (the engine's audio).
    static engine::MusicPlayer& musicSource();
    static engine::EffectPlayer& soundSource();
    static engine::EffectPlayer& soundSource2();

    // Settings. The mute switches are written to disk at once; volumes when SaveVolume is
    // called (a slider's release).
    static bool IsMute() { return Instance()._isMute; }
    static bool IsMuteMusic() { return Instance()._isMuteMusic; }
    void SetMuteSound(bool muted);
    void SetMuteMusic(bool muted);
    void SetVolumeMusic(float volume);
    void SetVolumeSound(float volume);
    void SaveVolume();
    float VolumeMusic = 1;
    float VolumeSound = 1;

    // Music. The tune asked for last is remembered even while the music is muted, so
    // unmuting plays the tune of the screen the player is on.
    void PlayBg(const std::string& clip);
    void StopBg();
    static void PlayHomeBgMusic();
    static void PlayIngameBgMusic();

    // Effects (nothing while effects are muted). The pitched play sets the second player's
    // pitch to 1 + 0.05 x pitch.
    void PlaySound(const std::string& clip);
    void PlaySound(const std::string& clip, int pitch);

    static void PlayClick() { Instance().PlaySound(Instance().buttonClick); }
    static void PlaySelectTile() { Instance().PlaySound(Instance().selectTileSound); }
    static void PlayCollideTiles(int pitch) { Instance().PlaySound(Instance().tileCollideSound, pitch); }
    static void PlayFreeBear() { Instance().PlaySound(Instance().freebearSound); }
    static void PlayCelebrate() { Instance().PlaySound(Instance().celebrateTune); }
    static void PlayLose() { Instance().PlaySound(Instance().loseTune); }
    static void PlayStar() { Instance().PlaySound(Instance().starsSound); }
    static void PlayStarMap() { Instance().PlaySound(Instance().starsSoundMap); }
    static void PlayLightEffect() { Instance().PlaySound(Instance().lightItemSound); }
    static void PlayBombEffect() { Instance().PlaySound(Instance().bombItemSound); }
    static void PlayBoostSound() { Instance().PlaySound(Instance().boostItemSound); }
    static void PlayShuffleSound() { Instance().PlaySound(Instance().shuffleSound); }
    static void PlayHintSound() { Instance().PlaySound(Instance().hintSound); }

    // The stored-settings keys.
    static constexpr const char* kMuteKey = "Mute";
    static constexpr const char* kMuteMusicKey = "MuteMusic";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kSoundVolumeKey = "SoundVolume";

private:
    bool _isMute = false;
    bool _isMuteMusic = false;
};

}  // namespace Mahjong
