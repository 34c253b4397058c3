#pragma once
// The part of SDL2_ttf the game uses, for the browser build: TrueType faces (and font
// collections) rasterised by stb_truetype, white text on transparent with line breaks,
// word wrapping, alignment and outlines. Same names and meanings as SDL2_ttf's: a size is
// the em height in pixels, as SDL2_ttf's point size at 72 dpi.

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TTF_Font TTF_Font;

enum { TTF_HINTING_NORMAL = 0, TTF_HINTING_LIGHT = 1, TTF_HINTING_MONO = 2, TTF_HINTING_NONE = 3 };
enum { TTF_WRAPPED_ALIGN_LEFT = 0, TTF_WRAPPED_ALIGN_CENTER = 1, TTF_WRAPPED_ALIGN_RIGHT = 2 };

int TTF_Init(void);
void TTF_Quit(void);
TTF_Font* TTF_OpenFont(const char* file, int ptsize);
void TTF_CloseFont(TTF_Font* font);
int TTF_FontLineSkip(const TTF_Font* font);
void TTF_SetFontHinting(TTF_Font* font, int hinting);
void TTF_SetFontOutline(TTF_Font* font, int outline);
void TTF_SetFontWrappedAlign(TTF_Font* font, int align);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
// wrapLength 0: lines break only at "\n".
SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength);

#define TTF_GetError SDL_GetError

// Not SDL2_ttf's: the characters drawn so far that their face had no glyph for, as
// "U+4E2D U+20AC" (empty when none), for the page's test.
const char* mahjong_web_missing_glyphs(void);

#ifdef __cplusplus
}
#endif
