/*
 * Plays one music clip and overlapping effects by resolving clip names to files and handing those
 * to the device. The music player remembers which clip the device holds and whether a request
 * still waits for its file, so Play, Pause, UnPause and ClipsArrived can be called in any order
 * around a late file. Effects keep no such request: a missing file just returns false.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "utils/Log.h"

namespace engine {

namespace {
// NaN would pass through std::clamp, so non-finite values become 0.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

Audio::Audio(std::unique_ptr<AudioDevice> device)
    : owned_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()), device_(owned_.get()) {}

Audio::~Audio() {
    device_->StopMusic();
    device_->StopEffects();
}

std::filesystem::path Audio::ClipFile(const std::string& clip) {
    if (clip.empty() || !Engine::HasInstance()) return {};
    auto file = Engine::Instance().GetResources().AudioClipPath(clip);
    if (file.empty()) {
        static std::set<std::string> reported;
        if (reported.insert(clip).second) Mahjong::Log::Error("no audio clip \"" + clip + "\"");
    }
    return file;
}

void MusicPlayer::Play() {
    // Only the same clip, still paused, resumes; after SetClip names another, Play starts that one
    // from its file.
    if (!started_.empty() && started_ == clip_ && device_->MusicPaused()) {
        device_->ResumeMusic();
        return;
    }
    const auto file = Audio::ClipFile(clip_);
    waiting_ = file.empty();
    paused_waiting_ = false;
    if (file.empty()) return;
    if (device_->PlayMusic(file, loop, volume_)) started_ = clip_;
}

void MusicPlayer::ClipsArrived() {
    if (waiting_ && !clip_.empty() && !Audio::ClipFile(clip_).empty()) Play();
}

void MusicPlayer::Pause() {
    // Keeping the old flag lets a second Pause preserve the pending request.
    paused_waiting_ = paused_waiting_ || waiting_;  // it starts when unpaused, if it has come
    waiting_ = false;
    device_->PauseMusic();
}
void MusicPlayer::UnPause() {
    if (paused_waiting_) {
        paused_waiting_ = false;
        waiting_ = true;
        // If the file is still missing, waiting_ stays set for a later ClipsArrived.
        ClipsArrived();
        return;
    }
    if (device_->MusicPaused()) device_->ResumeMusic();
}
void MusicPlayer::Stop() {
    waiting_ = paused_waiting_ = false;
    device_->StopMusic();
    started_.clear();
}
bool MusicPlayer::IsPlaying() const { return !started_.empty() && device_->MusicPlaying(); }
bool MusicPlayer::IsPaused() const { return !started_.empty() && device_->MusicPaused(); }
void MusicPlayer::SetVolume(float v) {
    volume_ = Clamp01(v);
    device_->SetMusicVolume(volume_);
}

bool EffectPlayer::PlayOneShot(const std::string& clip, float volumeScale) {
    if (mute) return false;
    const auto file = Audio::ClipFile(clip);
    if (file.empty()) return false;
    // The product is clamped too: volume 0.8 at scale 2 plays at 1, not 1.6.
    return device_->PlayEffect(file, Clamp01(volume_ * volumeScale), pitch_);
}

void EffectPlayer::SetVolume(float v) { volume_ = Clamp01(v); }
void EffectPlayer::SetPitch(float p) {
    // Far outside what sounds right (and what a resampled copy can hold) is kept in bounds.
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.25f, 4.f) : 1.f;
}

}  // namespace engine
