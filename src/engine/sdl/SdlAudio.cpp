/*
 * Plays music and sound effects through SDL_mixer. An effect's file is loaded on first use and
 * cached by path; a pitch away from 1 then goes through a second cache of resampled copies before
 * a channel is picked. Open must succeed before a device is handed out, and the destructor takes
 * everything down in the opposite order.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#include "utils/Log.h"

namespace engine::sdl {

namespace {

class MixerDevice final : public AudioDevice {
public:
    ~MixerDevice() override {
        // Open undoes its own steps when it fails, so a device that never opened has nothing to
        // release.
        if (!open_) return;
        // Playback stops before chunks and music are freed, and both are freed while the mixer is
        // still open. For a pitched chunk only the header is freed here; its samples belong to the
        // vector beside it.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [key, p] : pitched_) Mix_FreeChunk(p.chunk);
        for (auto& [key, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            if (error) *error = std::string("Mix_OpenAudio: ") + Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        Mix_AllocateChannels(24);
        // The opened format may differ from the one asked for. Loaded sounds are converted to it,
        // so Pitched needs the real channel count and sample format to read them.
        Mix_QuerySpec(&freq_, &format_, &channels_);
        return true;
    }

    bool Audible() const override { return true; }

    bool PlayMusic(const std::filesystem::path& file, bool loop, float volume) override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(file.string().c_str());
        if (!music_) {
            Mahjong::Log::Error("cannot play music " + file.string() + ": " + Mix_GetError());
            return false;
        }
        // Volumes of 0 to 1 map onto SDL_mixer's 0 to 128: 0.5 becomes 64.
        Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
    }
    void PauseMusic() override {
        if (Mix_PlayingMusic()) Mix_PauseMusic();
    }
    void ResumeMusic() override { Mix_ResumeMusic(); }
    void StopMusic() override { Mix_HaltMusic(); }
    bool MusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
    // Mix_PlayingMusic stays true while music is paused, so the pair of calls is needed to tell
    // the two states apart.
    bool MusicPaused() const override { return Mix_PlayingMusic() && Mix_PausedMusic(); }
    void SetMusicVolume(float v) override { Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME))); }

    bool PlayEffect(const std::filesystem::path& file, float volume, float pitch) override {
        Mix_Chunk* chunk = Chunk(file);
        if (!chunk) return false;
        if (std::fabs(pitch - 1) > 0.001f) chunk = Pitched(file.string(), chunk, pitch);
        if (!chunk) return false;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) return false;  // every channel busy: this one is dropped
        // The channel is known only once the sound has been placed on it. A channel keeps its
        // volume from the last sound, so it is set for every play.
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        return true;
    }
    void StopEffects() override { Mix_HaltChannel(-1); }
    int PitchedCopies() const override { return static_cast<int>(pitched_.size()); }

private:
    Mix_Chunk* Chunk(const std::filesystem::path& file) {
        const std::string key = file.string();
        auto it = chunks_.find(key);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(key.c_str());
        if (!c) Mahjong::Log::Error("cannot load sound " + key + ": " + Mix_GetError());
        chunks_[key] = c;  // a failure is remembered too: logged once
        return c;
    }

    // A copy played faster (higher) or slower by linear resampling, kept per pitch.
    Mix_Chunk* Pitched(const std::string& key, Mix_Chunk* source, float pitch) {
        // Thousandths make a stable key: 1.05 becomes 1050, and pitches that round to the same
        // thousandth share a copy. The step below comes from this number too, so a copy matches
        // its key.
        const int milli = static_cast<int>(std::lround(pitch * 1000));
        auto it = pitched_.find({key, milli});
        if (it != pitched_.end()) return it->second.chunk;
        const int bytes = SDL_AUDIO_BITSIZE(format_) / 8;
        if (bytes != 2 || !SDL_AUDIO_ISSIGNED(format_) || channels_ <= 0) return source;  // only 16-bit is resampled
        // A frame is one sample for each channel, 4 bytes for 16-bit stereo.
        const std::size_t frames = source->alen / static_cast<std::size_t>(bytes * channels_);
        const double step = static_cast<double>(milli) / 1000.0;
        // A step of 1.25 turns 44100 frames into 35280, which is both shorter and higher.
        const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
        if (frames < 2 || outFrames < 1) return source;
        Copy copy;
        copy.data.resize(outFrames * static_cast<std::size_t>(channels_));
        const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
        for (std::size_t i = 0; i < outFrames; ++i) {
            const double at = static_cast<double>(i) * step;
            std::size_t i0 = static_cast<std::size_t>(at);
            // Keeps i0 + 1 inside the sound. With 5 frames and step 0.5, output 9 lies at 4.5: i0
            // drops to 3, f is capped at 1, and the last frame is repeated.
            if (i0 >= frames - 1) i0 = frames - 2;
            const double f = std::min(1.0, at - static_cast<double>(i0));
            for (int ch = 0; ch < channels_; ++ch) {
                const double a = in[i0 * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)];
                const double b = in[(i0 + 1) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)];
                copy.data[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)] =
                    static_cast<Sint16>(std::lround(a + (b - a) * f));
            }
        }
        copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.data.data()),
                                       static_cast<Uint32>(copy.data.size() * sizeof(Sint16)));
        if (!copy.chunk) return source;
        Mix_Chunk* out = copy.chunk;
        // Moving the vector keeps its buffer where it is, so the chunk's pointer stays good;
        // copying it would leave the chunk pointing at freed samples.
        pitched_.emplace(std::make_pair(key, milli), std::move(copy));
        return out;
    }

    struct Copy {
        std::vector<Sint16> data;  // the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, Copy> pitched_;
    int freq_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateAudioDevice(std::string* error) {
    auto d = std::make_unique<MixerDevice>();
    if (!d->Open(error)) return nullptr;
    return d;
}

}  // namespace engine::sdl
