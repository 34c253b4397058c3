// Music and effects for the browser build: clips decoded once (WAV by SDL, Ogg Vorbis by
// stb_vorbis), converted to the device's format and mixed in SDL's audio callback. In a
// browser the device is Web Audio, which stays silent until the player first touches the
// page (SDL resumes it then).

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <stb/stb_vorbis.h>

// Plays sound by keeping whole clips in memory as samples in the device's format and adding them
// up whenever SDL's callback asks for more. Loading goes from the file's bytes through Decode and
// Converted to a Mix_Chunk, and music is just such a chunk in a wrapper. Playing points a Voice in
// the global mixer at a chunk without owning it, and the callback clears that pointer when the
// clip ends. The game's calls change voices under AudioLock, since the callback reads them too.
// The device must be open before a file is loaded, because its format decides the conversion.
struct Mix_Music {
    Mix_Chunk* pcm = nullptr;
};

namespace {

// A null chunk means the voice is free. The position is a byte offset kept on whole 16-bit
// samples, and loops counts the repeats still to come.
struct Voice {
    Mix_Chunk* chunk = nullptr;
    Uint32 position = 0;  // bytes
    int loops = 0;        // -1: forever
    int volume = MIX_MAX_VOLUME;
};

struct Mixer {
    // 0 while closed, which AudioLock and the loaders test.
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};  // what the device gave
    std::vector<Voice> voices;
    Voice music;
    bool musicPaused = false;
    int musicVolume = MIX_MAX_VOLUME;
    // Wider than a sample so that voices can add up past 16 bits before the clamp; kept between
    // callbacks to reuse its memory.
    std::vector<std::int32_t> sum;
};

Mixer mixer;

constexpr std::size_t kMaxClipBytes = 64u << 20;

// Holds SDL's device lock for a scope and does nothing while no device is open. The destructor
// reads mixer.device again, so the device must not be opened or closed inside such a scope.
class AudioLock {
public:
    AudioLock() {
        if (mixer.device) SDL_LockAudioDevice(mixer.device);
    }
    ~AudioLock() {
        if (mixer.device) SDL_UnlockAudioDevice(mixer.device);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// Adds one voice's samples to the sum; false when it has ended.
bool MixVoice(Voice& v, int volume, std::size_t samples) {
    // An empty clip has to be refused here: a looping one would otherwise rewind and read a sample
    // that does not exist.
    if (!v.chunk || v.chunk->alen < 2) return false;
    const auto* pcm = reinterpret_cast<const Sint16*>(v.chunk->abuf);
    const std::size_t total = v.chunk->alen / 2;
    std::size_t at = v.position / 2;
    for (std::size_t i = 0; i < samples; ++i) {
        // Tested before each sample, so a loop joins up within one buffer. With 100 samples, the
        // position at 90 and one repeat left, a request for 20 takes the last 10 and the first 10.
        // A clip that ends exactly with the buffer is only found finished at the next callback.
        if (at >= total) {
            if (v.loops == 0) {
                v.position = static_cast<Uint32>(at * 2);
                return false;
            }
            if (v.loops > 0) --v.loops;
            at = 0;
        }
        // Samples are interleaved, so channels need no separate treatment. Volume 64 halves a
        // sample: 1000 * 64 / 128 = 500.
        mixer.sum[i] += pcm[at++] * volume / MIX_MAX_VOLUME;
    }
    v.position = static_cast<Uint32>(at * 2);
    return true;
}

// SDL holds the device lock while it calls this, so no AudioLock is taken. The length is in bytes,
// and samples are read and written as 16-bit, which the device's format must match.
void Callback(void*, Uint8* stream, int len) {
    const std::size_t samples = static_cast<std::size_t>(len) / 2;
    mixer.sum.assign(samples, 0);
    // Paused music is not mixed at all, so its position stays put for the resume.
    if (mixer.music.chunk && !mixer.musicPaused && !MixVoice(mixer.music, mixer.musicVolume, samples))
        mixer.music.chunk = nullptr;
    for (Voice& v : mixer.voices)
        if (v.chunk && !MixVoice(v, v.volume, samples)) v.chunk = nullptr;
    auto* out = reinterpret_cast<Sint16*>(stream);
    // Loud sums are clamped, as a plain cast would wrap them: 30000 + 10000 becomes 32767, not a
    // negative sample.
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<Sint16>(std::clamp(mixer.sum[i], -32768, 32767));
}

bool ReadWhole(const char* file, std::vector<Uint8>& bytes) {
    SDL_RWops* rw = SDL_RWFromFile(file, "rb");
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxClipBytes) {
        SDL_RWclose(rw);
        SDL_SetError("%s: not a sound of a sensible size", file);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t got = SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    if (got != bytes.size()) {
        SDL_SetError("%s: short read", file);
        return false;
    }
    return true;
}

// Samples of any format, rate and channel count, converted to the device's.
Mix_Chunk* Converted(const Uint8* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, mixer.obtained.format,
                          mixer.obtained.channels, mixer.obtained.freq) < 0)
        return nullptr;
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place and may need more room than the input, up to len_mult times as much:
    // mono to stereo doubles 1000 bytes to 2000. The final length is len_cvt.
    std::vector<Uint8> work(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const std::size_t out = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    // At least one byte is asked for, because a null answer to a request for zero bytes would look
    // like a lack of memory.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(out, 1)));
    if (!chunk || !buffer) {
        SDL_free(chunk);
        SDL_free(buffer);
        SDL_OutOfMemory();
        return nullptr;
    }
    std::memcpy(buffer, work.data(), out);
    *chunk = Mix_Chunk{1, buffer, static_cast<Uint32>(out), MIX_MAX_VOLUME};
    return chunk;
}

// Chooses the decoder by the file's first bytes, not its extension. The chunk returned belongs to
// the caller, who frees it with Mix_FreeChunk.
Mix_Chunk* Decode(const char* file) {
    if (!mixer.device) {
        SDL_SetError("the audio device is not open");
        return nullptr;
    }
    std::vector<Uint8> bytes;
    if (!ReadWhole(file, bytes)) return nullptr;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate,
                                                    &pcm);
        if (frames <= 0 || channels <= 0 || rate <= 0) {
            free(pcm);
            SDL_SetError("%s: not a readable Ogg Vorbis stream", file);
            return nullptr;
        }
        // The decoder counts frames, one sample per channel, so 1000 stereo frames are 1000 * 2 *
        // 2 = 4000 bytes.
        Mix_Chunk* c = Converted(reinterpret_cast<const Uint8*>(pcm),
                                 static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * 2,
                                 AUDIO_S16SYS, channels, rate);
        // stb_vorbis allocates with malloc, so this buffer goes back through free, whereas the WAV
        // samples below go through SDL_FreeWAV.
        free(pcm);
        return c;
    }
    SDL_AudioSpec wav;
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &pcm, &length)) {
        SDL_SetError("%s: neither a WAV file nor Ogg Vorbis (%s)", file, SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* c = Converted(pcm, length, wav.format, wav.channels, wav.freq);
    SDL_FreeWAV(pcm);
    return c;
}

}  // namespace

extern "C" {

// Reports Ogg alone, so a caller that asked for MP3 or FLAC sees the flag missing.
int Mix_Init(int flags) { return flags & MIX_INIT_OGG; }
void Mix_Quit(void) {}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    // A second call leaves the open device as it is and ignores the new settings.
    if (mixer.device) return 0;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = format;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(chunksize);
    want.callback = Callback;
    // The browser's own rate (often 48000) is taken; every clip is converted to it.
    mixer.device = SDL_OpenAudioDevice(nullptr, 0, &want, &mixer.obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!mixer.device) return -1;
    // SDL opens the device paused, so the voices can be sized before the callback first runs. A
    // count set earlier by Mix_AllocateChannels is kept.
    if (mixer.voices.empty()) mixer.voices.resize(8);
    SDL_PauseAudioDevice(mixer.device, 0);
    return 0;
}

void Mix_CloseAudio(void) {
    if (!mixer.device) return;
    // No callback runs once this returns, so the voices can be cleared without a lock. Chunks stay
    // with their owners, in the format of the device just closed.
    SDL_CloseAudioDevice(mixer.device);
    mixer.device = 0;
    mixer.voices.clear();
    mixer.music = Voice{};
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    if (!mixer.device) return 0;
    if (frequency) *frequency = mixer.obtained.freq;
    if (format) *format = mixer.obtained.format;
    if (channels) *channels = mixer.obtained.channels;
    return 1;
}

int Mix_AllocateChannels(int count) {
    // A negative count only asks for the present number.
    if (count < 0) return static_cast<int>(mixer.voices.size());
    AudioLock lock;
    // Resizing may move the voices in memory, hence the lock; shrinking cuts off the sounds on the
    // dropped channels.
    mixer.voices.resize(static_cast<std::size_t>(count));
    return count;
}

Mix_Chunk* Mix_LoadWAV(const char* file) { return Decode(file); }

// The samples are neither copied nor converted, and the 0 in allocated makes Mix_FreeChunk leave
// them alone.
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_OutOfMemory();
        return nullptr;
    }
    *chunk = Mix_Chunk{0, mem, len, MIX_MAX_VOLUME};
    return chunk;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    {
        AudioLock lock;
        // Any voice still playing the chunk lets go of it under the lock, so the callback cannot
        // read samples freed below.
        for (Voice& v : mixer.voices)
            if (v.chunk == chunk) v.chunk = nullptr;
        if (mixer.music.chunk == chunk) mixer.music.chunk = nullptr;
    }
    if (chunk->allocated) SDL_free(chunk->abuf);
    SDL_free(chunk);
}

// Returns the channel used, or -1. A negative channel takes the first free one, while a channel
// given by number is cut off if busy. Here loops counts repeats, so 2 plays the clip three times.
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    if (!chunk) return SDL_SetError("no sound to play");
    AudioLock lock;
    if (channel < 0) {
        for (std::size_t i = 0; i < mixer.voices.size(); ++i)
            if (!mixer.voices[i].chunk) {
                channel = static_cast<int>(i);
                break;
            }
        if (channel < 0) return SDL_SetError("no free channels available");
    }
    if (static_cast<std::size_t>(channel) >= mixer.voices.size()) return SDL_SetError("no channel %d", channel);
    Voice& v = mixer.voices[static_cast<std::size_t>(channel)];
    v.chunk = chunk;
    v.position = 0;
    v.loops = loops;
    return channel;
}

// A negative channel means all of them, and a negative volume only reads. With several channels
// the answer is the last one's previous volume; with no match it is the maximum.
int Mix_Volume(int channel, int volume) {
    AudioLock lock;
    int previous = MIX_MAX_VOLUME;
    for (std::size_t i = 0; i < mixer.voices.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i) != channel) continue;
        previous = mixer.voices[i].volume;
        if (volume >= 0) mixer.voices[i].volume = std::min(volume, MIX_MAX_VOLUME);
    }
    return previous;
}

int Mix_HaltChannel(int channel) {
    AudioLock lock;
    for (std::size_t i = 0; i < mixer.voices.size(); ++i)
        if (channel < 0 || static_cast<int>(i) == channel) mixer.voices[i].chunk = nullptr;
    return 0;
}

Mix_Music* Mix_LoadMUS(const char* file) {
    Mix_Chunk* pcm = Decode(file);
    if (!pcm) return nullptr;
    auto* music = new Mix_Music;
    music->pcm = pcm;
    return music;
}

void Mix_FreeMusic(Mix_Music* music) {
    if (!music) return;
    // Goes through Mix_FreeChunk so that a track still playing stops before its samples are freed.
    Mix_FreeChunk(music->pcm);
    delete music;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    if (!music) return SDL_SetError("no music to play");
    AudioLock lock;
    // SDL_mixer counts plays here, not repeats: 1 plays once, -1 forever.
    mixer.music = Voice{music->pcm, 0, loops < 0 ? -1 : std::max(0, loops - 1), MIX_MAX_VOLUME};
    mixer.musicPaused = false;
    return 0;
}

int Mix_VolumeMusic(int volume) {
    AudioLock lock;
    const int previous = mixer.musicVolume;
    // Kept in the mixer instead of the voice, so it carries over to the next track.
    if (volume >= 0) mixer.musicVolume = std::min(volume, MIX_MAX_VOLUME);
    return previous;
}

void Mix_PauseMusic(void) {
    AudioLock lock;
    mixer.musicPaused = true;
}

void Mix_ResumeMusic(void) {
    AudioLock lock;
    mixer.musicPaused = false;
}

int Mix_HaltMusic(void) {
    AudioLock lock;
    mixer.music = Voice{};
    mixer.musicPaused = false;
    return 0;
}

// Paused music still counts as playing, since its chunk stays set.
int Mix_PlayingMusic(void) { return mixer.music.chunk != nullptr; }
int Mix_PausedMusic(void) { return mixer.musicPaused; }

}  // extern "C"
