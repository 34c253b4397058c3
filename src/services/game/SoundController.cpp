#include "services/game/SoundController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"

namespace Mahjong {

namespace {

// The stored settings of the running engine (none in a test without one: nothing stored).
engine::Settings* Stored() { return engine::Engine::HasInstance() ? &engine::Settings::Instance() : nullptr; }

float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }

}  // namespace

engine::MusicPlayer& SoundController::musicSource() { return engine::Audio::Instance().Music(); }
engine::EffectPlayer& SoundController::soundSource() { return engine::Audio::Instance().Effects(); }
engine::EffectPlayer& SoundController::soundSource2() { return engine::Audio::Instance().PitchedEffects(); }

SoundController::SoundController() {
    if (engine::Settings* s = Stored()) {
        // Anything but a stored 1 reads as "not muted".
        _isMute = s->GetInt(kMuteKey, 0) == 1;
        _isMuteMusic = s->GetInt(kMuteMusicKey, 0) == 1;
        VolumeMusic = Volume01(s->GetFloat(kMusicVolumeKey, 1));
        VolumeSound = Volume01(s->GetFloat(kSoundVolumeKey, 1));
    }
    // A volume the player chose last time is the volume heard this time.
    musicSource().SetVolume(VolumeMusic);
    soundSource().SetVolume(VolumeSound);
    soundSource2().SetVolume(VolumeSound);
}

void SoundController::SetMuteSound(bool muted) {
    _isMute = muted;
    if (engine::Settings* s = Stored()) {
        s->SetInt(kMuteKey, muted ? 1 : 0);
        s->Save();
    }
}

void SoundController::SetMuteMusic(bool muted) {
    _isMuteMusic = muted;
    engine::MusicPlayer& music = musicSource();
    if (muted) {
        if (music.IsPlaying() || music.Waiting()) music.Pause();  // a tune still to come stays silent
    } else if (!music.IsPlaying() && !music.Clip().empty()) {
        music.loop = true;
        music.Play();  // the paused tune goes on; a tune asked for while muted starts
    }
    if (engine::Settings* s = Stored()) {
        s->SetInt(kMuteMusicKey, muted ? 1 : 0);
        s->Save();
    }
}

void SoundController::SetVolumeMusic(float volume) {
    if (_isMuteMusic) SetMuteMusic(false);
    VolumeMusic = Volume01(volume);
    musicSource().SetVolume(VolumeMusic);
}

void SoundController::SetVolumeSound(float volume) {
    if (_isMute) SetMuteSound(false);
    VolumeSound = Volume01(volume);
    soundSource().SetVolume(VolumeSound);
    soundSource2().SetVolume(VolumeSound);  // the tile sounds follow the effects' volume
}

void SoundController::SaveVolume() {
    if (engine::Settings* s = Stored()) {
        s->SetFloat(kMusicVolumeKey, VolumeMusic);
        s->SetFloat(kSoundVolumeKey, VolumeSound);
        s->Save();
    }
}

void SoundController::PlayBg(const std::string& clip) {
    engine::MusicPlayer& music = musicSource();
    const bool other = music.Clip() != clip;
    music.SetClip(clip);
    // A screen that brings its own tune switches to it; the same tune goes on undisturbed.
    if (other && (music.IsPlaying() || music.IsPaused())) music.Stop();
    if (!music.IsPlaying()) {
        music.loop = true;
        music.Play();
    }
}

void SoundController::StopBg() {
    engine::MusicPlayer& music = musicSource();
    if (music.IsPlaying() || music.IsPaused()) music.Stop();
}

void SoundController::PlayHomeBgMusic() {
    SoundController& self = Instance();
    if (self._isMuteMusic) {
        musicSource().SetClip(self.bgMusicHome);
        return;
    }
    self.PlayBg(self.bgMusicHome);
}

void SoundController::PlayIngameBgMusic() {
    SoundController& self = Instance();
    if (self._isMuteMusic) {
        musicSource().SetClip(self.bgMusicIngame);
        return;
    }
    self.PlayBg(self.bgMusicIngame);
}

void SoundController::PlaySound(const std::string& clip) {
    if (_isMute) return;
    soundSource().PlayOneShot(clip);
}

void SoundController::PlaySound(const std::string& clip, int pitch) {
    if (_isMute) return;
    engine::EffectPlayer& pitched = soundSource2();
    pitched.SetPitch(1 + 0.05f * float(pitch));
    pitched.PlayOneShot(clip);
}

}  // namespace Mahjong
