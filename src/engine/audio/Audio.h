#pragma once
// Sound: one looping music player and effect players, on an audio device the platform
// gives (SDL2_mixer on desktop; silent when there is no device). Clips are resource paths
// without extension ("Audio/buttonClick").
//
//   engine::Audio audio(engine::sdl::CreateAudioDevice());   // in the composition root
//   auto& music = engine::Audio::Instance().Music();
//   music.SetClip("Audio/bgMusicHome"); music.loop = true; music.Play();
//   engine::Audio::Instance().Effects().PlayOneShot("Audio/buttonClick");
//   auto& pitched = engine::Audio::Instance().PitchedEffects();
//   pitched.SetPitch(1 + 0.05f * k); pitched.PlayOneShot("Audio/tileCollideSound");

#include <filesystem>
#include <memory>
#include <string>

#include "utils/SingleInstance.h"

namespace engine {

// What the players need of the machine.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Whether sound really comes out (false for the silent device).
    virtual bool Audible() const = 0;
    virtual bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;  // started and not paused or finished
    virtual bool MusicPaused() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Plays a clip once on a free channel at a volume and a pitch (1: as recorded); false
    // when it cannot be played.
    virtual bool PlayEffect(const std::filesystem::path& file, float volume, float pitch) = 0;
    virtual void StopEffects() = 0;
    // Resampled copies kept (one per clip and pitch).
    virtual int PitchedCopies() const { return 0; }
};

// Keeps the music player's state without a sound card.
class SilentAudioDevice final : public AudioDevice {
public:
    bool Audible() const override { return false; }
    bool PlayMusic(const std::filesystem::path&, bool loop, float) override {
        playing_ = true;
        paused_ = false;
        loop_ = loop;
        return true;
    }
    void PauseMusic() override {
        if (playing_) paused_ = true;
    }
    void ResumeMusic() override { paused_ = false; }
    void StopMusic() override { playing_ = paused_ = false; }
    bool MusicPlaying() const override { return playing_ && !paused_; }
    bool MusicPaused() const override { return playing_ && paused_; }
    void SetMusicVolume(float) override {}
    bool PlayEffect(const std::filesystem::path&, float, float) override { return true; }
    void StopEffects() override {}

private:
    bool playing_ = false, paused_ = false, loop_ = false;
};

class MusicPlayer {
public:
    explicit MusicPlayer(AudioDevice*& device) : device_(device) {}
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::string& Clip() const { return clip_; }
    bool loop = true;
    // Starts the clip from its beginning, or goes on where it was paused.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;
    float Volume() const { return volume_; }
    void SetVolume(float v);
    // Clip files have come that were not there before (the browser fetches the music after
    // the first frame): a clip asked to play while its file was missing starts now.
    void ClipsArrived();
    // Asked to play while its file was missing, and not paused or stopped since.
    bool Waiting() const { return waiting_; }

private:
    AudioDevice*& device_;
    std::string clip_;
    std::string started_;  // the clip the device plays or holds paused
    bool waiting_ = false;         // asked to play while its file was missing
    bool paused_waiting_ = false;  // and paused since
    float volume_ = 1;
};

class EffectPlayer {
public:
    explicit EffectPlayer(AudioDevice*& device) : device_(device) {}
    // One play of the clip; plays overlap.
    bool PlayOneShot(const std::string& clip, float volumeScale = 1);
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    bool Play() { return PlayOneShot(clip_); }
    float Volume() const { return volume_; }
    void SetVolume(float v);
    // 1 plays as recorded; above it higher and shorter.
    float Pitch() const { return pitch_; }
    void SetPitch(float p);
    bool mute = false;

private:
    AudioDevice*& device_;
    std::string clip_;
    float volume_ = 1, pitch_ = 1;
};

class Audio : public Mahjong::SingleInstance<Audio, Mahjong::WhenMissing::StandIn> {
public:
    // Null: the silent device.
    explicit Audio(std::unique_ptr<AudioDevice> device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    // Instance(): the one made last; with no sound device installed, a silent one.

    MusicPlayer& Music() { return music_; }
    EffectPlayer& Effects() { return effects_; }
    EffectPlayer& PitchedEffects() { return pitched_; }
    AudioDevice& Device() { return *device_; }
    // A clip's file (empty when missing; logged once).
    static std::filesystem::path ClipFile(const std::string& clip);

private:
    std::unique_ptr<AudioDevice> owned_;
    AudioDevice* device_;
    MusicPlayer music_{device_};
    EffectPlayer effects_{device_};
    EffectPlayer pitched_{device_};

    friend class Mahjong::SingleInstance<Audio, Mahjong::WhenMissing::StandIn>;
    static std::unique_ptr<Audio> MakeStandIn() { return std::make_unique<Audio>(nullptr); }
};

}  // namespace engine
