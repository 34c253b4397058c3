// The browser build's pictures, text and sound: the stand-ins that take SDL2_image's,
// SDL2_ttf's and SDL2_mixer's place there, checked on the desktop against what the game
// relies on from the real libraries.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/TempDir.h"

namespace {

// Built from the source folder, so the tests read the game's own fonts, pictures and sounds
// whatever folder they are started in.
const std::filesystem::path kData = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";

// Lets a Surface own what the libraries return. unique_ptr does not call it for null, so a failed
// load or render can be held and tested like any other.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

// The pitch counts bytes, so the row is found through a byte pointer before it is read as 32-bit
// pixels. Alpha is the top byte only in ARGB8888, the format the first text test demands of a
// rendered surface. The caller keeps x and y inside the picture.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return static_cast<Uint8>(row[x] >> 24);
}

// The first and last columns with any ink in rows [top, bottom), -1 when none.
std::pair<int, int> InkColumns(SDL_Surface* s, int top, int bottom) {
    // Columns are walked from left to right: the first with ink is kept, the last is overwritten
    // by each later one. Alpha of 64 or less does not count, so the faint edge of a smoothed glyph
    // does not widen the result.
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x)
        for (int y = top; y < bottom; ++y)
            if (AlphaAt(s, x, y) > 64) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
// statement, so the file is complete before a test loads it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class TextTest : public ::testing::Test {
protected:
    Font font_{TTF_OpenFont((kData / "fonts" / "DejaVuSans.ttf").string().c_str(), 40)};
    SDL_Color white_{255, 255, 255, 255};

    // Alignment and outline are settings of the font, not of the call. The outline goes back to 0
    // afterwards so that Width and the size checks measure plain text; the alignment needs no
    // reset because each Render sets it first. With wrap 0, lines break only at "\n".
    Surface Render(const char* text, Uint32 wrap = 0, int align = TTF_WRAPPED_ALIGN_LEFT, int outline = 0) {
        TTF_SetFontWrappedAlign(font_.get(), align);
        TTF_SetFontOutline(font_.get(), outline);
        Surface s(TTF_RenderUTF8_Blended_Wrapped(font_.get(), text, white_, wrap));
        TTF_SetFontOutline(font_.get(), 0);
        return s;
    }
    int Width(const char* text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font_.get(), text, &w, &h);
        return w;
    }
};

TEST_F(TextTest, MeasuresLikeTheRenderedLineAndGrowsWithTheText) {
    ASSERT_TRUE(font_) << SDL_GetError();
    const int lineSkip = TTF_FontLineSkip(font_.get());
    EXPECT_GE(lineSkip, 44);  // DejaVu's line is about 1.16 em
    EXPECT_LE(lineSkip, 50);
    EXPECT_LT(Width("Play"), Width("Play again"));
    Surface s = Render("Play again");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, Width("Play again"));
    int w = 0, h = 0;
    TTF_SizeUTF8(font_.get(), "Play again", &w, &h);
    EXPECT_EQ(s->h, h);
    // AlphaAt reads pixels in this layout; in another one the ink checks below would look at a
    // colour instead of the alpha.
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
}

// Lines break at "\n" and, given a width, between words; a word wider than the width is
// cut where it must be. No line's ink goes past the width.
TEST_F(TextTest, WrapsAtWordsWithinTheWidthAndAtLineBreaks) {
    const int lineSkip = TTF_FontLineSkip(font_.get());
    struct Case {
        const char* text;
        int wrapWords;  // the width: that of this many leading characters (0: no wrapping)
        int lines;  // at least this many (glyphs differ in width)
    } cases[] = {
        {"Level complete", 0, 1},
        {"Level\ncomplete", 0, 2},
        {"Select free tiles with identical symbols", 12, 4},
        {"Supercalifragilistic", 6, 3},
        {"Two\n\nbreaks", 0, 3},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        // Taking the width from the text's own first characters ties the case to the face rather
        // than to a pixel count: 12 characters of "Select free tiles..." give the width of "Select
        // free ".
        const int wrap = c.wrapWords ? Width(text.substr(0, static_cast<std::size_t>(c.wrapWords)).c_str()) : 0;
        Surface s = Render(c.text, static_cast<Uint32>(wrap));
        ASSERT_TRUE(s) << c.text;
        int w = 0, h = 0;
        TTF_SizeUTF8(font_.get(), "X", &w, &h);
        // The first line is h high and each further one adds a line skip, so three lines are h + 2
        // * lineSkip high, and the division below gives 2 + 1 = 3.
        EXPECT_EQ((s->h - h) % lineSkip, 0) << c.text;
        EXPECT_GE((s->h - h) / lineSkip + 1, c.lines) << c.text;
        if (wrap == 0) {
            // Without wrapping the count is exact, and an empty line takes its full height:
            // "Two\n\nbreaks" makes three.
            EXPECT_EQ(s->h, (c.lines - 1) * lineSkip + h) << c.text;
        }
        if (wrap > 0) {
            // A wrapped picture is as wide as the width asked for, even when its longest line is
            // shorter.
            EXPECT_EQ(s->w, wrap) << c.text;
            EXPECT_LE(InkColumns(s.get(), 0, s->h).second, wrap) << c.text;
        }
    }
}

TEST_F(TextTest, AlignsEachLineOnItsOwn) {
    // The wide second line sets the picture's width and leaves the narrow "i" room to move, so the
    // alignment shows in the first line's ink.
    const char* text = "i\nWWWWWW";
    const int lineSkip = TTF_FontLineSkip(font_.get());
    Surface left = Render(text, 0, TTF_WRAPPED_ALIGN_LEFT);
    Surface centre = Render(text, 0, TTF_WRAPPED_ALIGN_CENTER);
    Surface right = Render(text, 0, TTF_WRAPPED_ALIGN_RIGHT);
    ASSERT_TRUE(left && centre && right);
    const auto l = InkColumns(left.get(), 0, lineSkip);
    const auto c = InkColumns(centre.get(), 0, lineSkip);
    const auto r = InkColumns(right.get(), 0, lineSkip);
    EXPECT_LT(l.first, 8);
    EXPECT_GT(r.second, right->w - 8);
    // Compares the middle of the ink with the middle of the picture; the few pixels allowed here
    // and above leave room for the blank space at a glyph's sides.
    EXPECT_NEAR((c.first + c.second) / 2.0, centre->w / 2.0, 4);
    // The long line fills the width whatever the alignment (within the pixel the
    // alignment rounds).
    const auto longLeft = InkColumns(left.get(), lineSkip, left->h);
    const auto longRight = InkColumns(right.get(), lineSkip, right->h);
    EXPECT_LE(std::abs(longLeft.first - longRight.first), 1);
    EXPECT_LE(std::abs(longLeft.second - longRight.second), 1);
}

TEST_F(TextTest, AnOutlineGrowsThePictureOnEverySideAndInksAroundTheGlyphs) {
    Surface plain = Render("O");
    Surface outlined = Render("O", 0, TTF_WRAPPED_ALIGN_LEFT, 3);
    ASSERT_TRUE(plain && outlined);
    // An outline of 3 adds 3 pixels on each side: 3 + 3 in width and the same in height.
    EXPECT_EQ(outlined->w, plain->w + 6);
    EXPECT_EQ(outlined->h, plain->h + 6);
    int plainInk = 0, outlinedInk = 0;
    for (int y = 0; y < plain->h; ++y)
        for (int x = 0; x < plain->w; ++x) plainInk += AlphaAt(plain.get(), x, y) > 64;
    for (int y = 0; y < outlined->h; ++y)
        for (int x = 0; x < outlined->w; ++x) outlinedInk += AlphaAt(outlined.get(), x, y) > 64;
    EXPECT_GT(outlinedInk, plainInk * 3 / 2);
}

// The browser's faces are cut to the characters the game shows: a character drawn that its
// face has no glyph for is reported to the page's test, each once; the ones the face has are not.
TEST_F(TextTest, CharactersTheFaceLacksAreReportedOnce) {
    // Copied into a string so that it can be compared after more text has been drawn. The
    // character tested below must not have been reported yet, or finding it later would prove
    // nothing.
    const std::string before = mahjong_web_missing_glyphs();
    EXPECT_EQ(before.find("U+4E2D"), std::string::npos);
    Render("Gold \xC3\x97 2 \xE2\x80\xA6");  // the face has these: nothing to report
    EXPECT_EQ(std::string(mahjong_web_missing_glyphs()), before);
    Render("\xE4\xB8\xAD 1");  // a CJK character DejaVu Sans does not draw
    Width("\xE4\xB8\xAD\xE4\xB8\xAD");
    const std::string after = mahjong_web_missing_glyphs();
    EXPECT_NE(after.find("U+4E2D"), std::string::npos) << after;
    // The first and the last find meet only when the character is listed once, though it was drawn
    // once and measured twice.
    EXPECT_EQ(after.find("U+4E2D"), after.rfind("U+4E2D")) << after;
    EXPECT_EQ(after.find("U+00D7"), std::string::npos) << after;
}

TEST_F(TextTest, RefusesEmptyTextAndFilesThatAreNoFont) {
    EXPECT_FALSE(Render(""));
    Mahjong::Testing::TempDir dir("standins");
    WriteFile(dir / "font.ttf", "{\"not\": \"a font\"}");
    EXPECT_EQ(TTF_OpenFont((dir / "font.ttf").string().c_str(), 20), nullptr);
    EXPECT_NE(std::string(TTF_GetError()).find("font.ttf"), std::string::npos) << TTF_GetError();
    EXPECT_EQ(TTF_OpenFont((dir / "missing.ttf").string().c_str(), 20), nullptr);
}

TEST(ImageTest, SavedPictureLoadsBackPixelForPixel) {
    Mahjong::Testing::TempDir dir("standins");
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA8888));
    ASSERT_TRUE(s);
    // In RGBA8888 the alpha is the lowest byte, so 0xff000080 is red at alpha 128. The fourth
    // pixel is white at alpha 0: its colour must survive too, which it would not if colours were
    // multiplied by alpha on the way.
    const Uint32 pixels[6] = {0xff000080, 0x00ff00ff, 0x0000ffff, 0xffffff00, 0x12345678, 0x9abcdeff};
    for (int i = 0; i < 6; ++i)
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + (i / 3) * s->pitch)[i % 3] = pixels[i];
    const auto file = (dir / "shot.png").string();
    ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
    Surface back(IMG_Load(file.c_str()));
    ASSERT_TRUE(back) << IMG_GetError();
    ASSERT_EQ(back->w, 3);
    ASSERT_EQ(back->h, 2);
    EXPECT_NE(back->format->Amask, 0u);
    // The loader may choose another channel order, so the picture is brought back to the written
    // format before whole pixels are compared.
    Surface rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA8888, 0));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + (i / 3) * rgba->pitch)[i % 3],
                  pixels[i])
            << "pixel " << i;
}

// A picture without alpha stays without it (the renderer copies it instead of blending).
TEST(ImageTest, OpaquePictureHasNoAlphaChannel) {
    Surface s(IMG_Load((kData / "Backgrounds" / "Curtain.png").string().c_str()));
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->format->Amask, 0u);
    EXPECT_GT(s->w, 0);
}

TEST(ImageTest, RefusesWhatIsNoPictureNamingTheFile) {
    Mahjong::Testing::TempDir dir("standins");
    // The bytes are a std::string built with its length where they hold zeros, since a plain
    // literal would end at the first one. The truncated file's 20 bytes stop right after the
    // picture's width, inside the header.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"level.png", "{\"tiles\": []}"},
        {"empty.png", ""},
        {"truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x10\0", 20)},
        // A header that claims a picture of 100000 x 100000 pixels.
        {"huge.png",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0", 33)},
    };
    for (const Case& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        EXPECT_EQ(IMG_Load((dir / c.name).string().c_str()), nullptr) << c.name;
        EXPECT_NE(std::string(IMG_GetError()).find(c.name), std::string::npos) << c.name << ": " << IMG_GetError();
    }
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is chosen before the audio subsystem starts, since it is picked at that
        // moment; the dummy one needs no sound hardware.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    // Undoes SetUp in reverse: the mixer lets go of the device before the subsystem under it ends.
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string Sound(const char* name) { return (kData / "Audio" / name).string(); }
};

TEST_F(MixerTest, ClipsAreConvertedToTheDeviceAndShareTheChannels) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    EXPECT_EQ(format, AUDIO_S16SYS);
    Mix_Chunk* clip = Mix_LoadWAV(Sound("bombItemSound.ogg").c_str());
    ASSERT_NE(clip, nullptr) << Mix_GetError();
    EXPECT_GT(clip->alen, 0u);
    EXPECT_EQ(clip->alen % static_cast<Uint32>(2 * channels), 0u);  // whole frames of 16-bit samples
    // With two channels and clips that loop for ever (-1), neither channel can fall free in
    // between, so the third play is sure to find both busy.
    ASSERT_EQ(Mix_AllocateChannels(2), 2);
    EXPECT_EQ(Mix_PlayChannel(-1, clip, -1), 0);
    EXPECT_EQ(Mix_PlayChannel(-1, clip, -1), 1);
    EXPECT_EQ(Mix_PlayChannel(-1, clip, -1), -1);  // every channel busy: this one is dropped
    // Mix_Volume returns the volume from before the call, and -1 asks without changing it: first
    // the untouched maximum, then the 64 just set.
    EXPECT_EQ(Mix_Volume(1, 64), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    Mix_HaltChannel(0);
    EXPECT_EQ(Mix_PlayChannel(-1, clip, 0), 0);
    Mix_FreeChunk(clip);  // while it plays: its channels let go of it
    Mix_Chunk* again = Mix_LoadWAV(Sound("bombItemSound.ogg").c_str());
    // Getting channel 0 shows that freeing the clip released the channel it was playing on.
    EXPECT_EQ(Mix_PlayChannel(-1, again, 0), 0);
    Mix_FreeChunk(again);
}

TEST_F(MixerTest, MusicPausesAndResumesAndCountsAsPlayingWhilePaused) {
    Mix_Music* music = Mix_LoadMUS(Sound("bgMusicHome.ogg").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_FALSE(Mix_PlayingMusic());
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    Mix_PauseMusic();
    // Paused music still counts as playing, so Mix_PausedMusic is what tells the two apart.
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(Mix_PausedMusic());
    Mix_ResumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_EQ(Mix_VolumeMusic(32), MIX_MAX_VOLUME);
    Mix_HaltMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    Mix_FreeMusic(music);
}

// The game's music is Ogg Vorbis: stb_vorbis decodes each tune whole, converted to the
// device (16-bit stereo here), for its full two minutes and more, and it sounds.
TEST_F(MixerTest, DecodesTheGamesMusicWhole) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    for (const char* tune : {"bgMusicHome.ogg", "bgMusicIngame.ogg"}) {
        SCOPED_TRACE(tune);
        // Loaded as a clip because a chunk gives access to its decoded samples, which Mix_Music
        // does not.
        Mix_Chunk* pcm = Mix_LoadWAV(Sound(tune).c_str());
        ASSERT_NE(pcm, nullptr) << Mix_GetError();
        // Two bytes a sample, times channels, times rate: at 44100 Hz stereo a second takes 176400
        // bytes, so the 120 seconds demanded below are 21168000 bytes.
        const double seconds = double(pcm->alen) / (2.0 * channels * freq);
        EXPECT_GE(seconds, 120.0);
        EXPECT_LT(seconds, 180.0);
        const auto* samples = reinterpret_cast<const Sint16*>(pcm->abuf);
        int peak = 0;
        // Widened to int before abs, since the positive of -32768 does not fit in 16 bits.
        for (Uint32 i = 0; i < pcm->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        // The lower bound rules out silence or near silence, the upper one samples that reach the
        // 16-bit limit.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        Mix_FreeChunk(pcm);
        Mix_Music* music = Mix_LoadMUS(Sound(tune).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
        EXPECT_TRUE(Mix_PlayingMusic());
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
}

TEST_F(MixerTest, RefusesWhatIsNoSoundNamingTheFile) {
    Mahjong::Testing::TempDir dir("standins");
    // Both files open with the right signature and hold nothing playable after it, so recognising
    // the first bytes must not be enough to accept them.
    WriteFile(dir / "click.wav", "RIFF but not really a wave file");
    WriteFile(dir / "theme.ogg", std::string("OggS\0\x02", 6) + std::string(64, '\0'));
    for (const char* name : {"click.wav", "theme.ogg"}) {
        EXPECT_EQ(Mix_LoadWAV((dir / name).string().c_str()), nullptr) << name;
        EXPECT_NE(std::string(Mix_GetError()).find(name), std::string::npos) << name << ": " << Mix_GetError();
    }
    EXPECT_EQ(Mix_LoadMUS((dir / "missing.ogg").string().c_str()), nullptr);
}

}  // namespace
