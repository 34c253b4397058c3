#pragma once
// The part of SDL2_mixer the game uses, for the browser build: WAV (SDL's own reader) and
// Ogg Vorbis (stb_vorbis) clips mixed on SDL's audio device, one music track and a fixed
// number of effect channels. Same names and meanings as SDL2_mixer's.

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MIX_MAX_VOLUME 128
enum { MIX_INIT_FLAC = 1, MIX_INIT_MOD = 2, MIX_INIT_MP3 = 8, MIX_INIT_OGG = 16 };

typedef struct Mix_Chunk {
    int allocated;
    Uint8* abuf;
    Uint32 alen;
    Uint8 volume;
} Mix_Chunk;

typedef struct Mix_Music Mix_Music;

int Mix_Init(int flags);
void Mix_Quit(void);
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void Mix_CloseAudio(void);
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels);
int Mix_AllocateChannels(int numchans);

Mix_Chunk* Mix_LoadWAV(const char* file);
// A chunk over the caller's samples (in the device's format), which it keeps alive.
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len);
void Mix_FreeChunk(Mix_Chunk* chunk);
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);
int Mix_Volume(int channel, int volume);
int Mix_HaltChannel(int channel);

Mix_Music* Mix_LoadMUS(const char* file);
void Mix_FreeMusic(Mix_Music* music);
int Mix_PlayMusic(Mix_Music* music, int loops);
int Mix_VolumeMusic(int volume);
void Mix_PauseMusic(void);
void Mix_ResumeMusic(void);
int Mix_HaltMusic(void);
int Mix_PlayingMusic(void);
int Mix_PausedMusic(void);

#define Mix_GetError SDL_GetError

#ifdef __cplusplus
}
#endif
