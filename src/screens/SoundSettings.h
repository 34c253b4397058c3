#pragma once

namespace Mahjong::Screens {

// The sound and music switches of the pause popup. The default reads and writes the
// stored settings "Mute" and "MuteMusic" (1: muted) and saves them at once; the sound
// controller installs itself here to mute its players as well.
class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;
    virtual bool IsMute() const = 0;
    virtual bool IsMuteMusic() const = 0;
    virtual void SetMuteSound(bool mute) = 0;
    virtual void SetMuteMusic(bool mute) = 0;
};
ISoundSettings& SoundSettings();
// Null puts the stored-settings default back.
void SetSoundSettings(ISoundSettings* settings);

}  // namespace Mahjong::Screens
