#pragma once
// The part of SDL2_image the game uses, for the browser build: PNG pictures decoded and
// written by the stb single-file libraries. Same names and meanings as SDL2_image's.

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { IMG_INIT_JPG = 1, IMG_INIT_PNG = 2 };

int IMG_Init(int flags);
void IMG_Quit(void);
// A new surface (RGB24 for pictures without alpha, ABGR8888 otherwise), or null with the
// reason in SDL_GetError.
SDL_Surface* IMG_Load(const char* file);
int IMG_SavePNG(SDL_Surface* surface, const char* file);

#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif
