// The music and effect players on SDL2_mixer (the dummy driver plays to nothing).

#include "UiFixture.h"

#include "engine/audio/Audio.h"
#include "engine/sdl/SdlAudio.h"

using namespace engine;

namespace uitest {
namespace {

TEST_F(UiTest, MusicPausesAndResumesWhereItWas) {
    std::string error;
    auto device = sdl::CreateAudioDevice(&error);
    ASSERT_TRUE(device) << error;
    Audio audio(std::move(device));
    ASSERT_EQ(&Audio::Instance(), &audio);
    auto& music = audio.Music();
    EXPECT_FALSE(music.IsPlaying());
    // The game's tunes are Ogg Vorbis, which SDL2_mixer plays on the desktop.
    EXPECT_EQ(Audio::ClipFile("Audio/bgMusicHome").extension(), ".ogg");
    EXPECT_EQ(Audio::ClipFile("Audio/bgMusicIngame").extension(), ".ogg");
    music.SetClip("Audio/bgMusicHome");
    music.loop = true;
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.IsPaused());
    music.Play();  // the same clip: goes on
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.IsPaused());
    music.Pause();
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(music.IsPaused());
    // Another clip starts over; a missing one plays nothing.
    music.SetClip("Audio/bgMusicIngame");
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    music.SetClip("Audio/noSuchTune");
    music.Play();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(UiTest, PitchedEffectsResampleOncePerPitch) {
    auto device = sdl::CreateAudioDevice();
    ASSERT_TRUE(device);
    Audio audio(std::move(device));
    EXPECT_TRUE(audio.Effects().PlayOneShot("Audio/buttonClick"));
    EXPECT_TRUE(audio.Effects().PlayOneShot("Audio/buttonClick"));  // overlapping
    auto& pitched = audio.PitchedEffects();
    // The pitches are 1.2, 1.2, 1, 1.1 and 1.2. The repeats of 1.2 must reuse the first copy, and
    // coming back to it after other pitches must not make another.
    for (int k : {4, 4, 0, 2, 4}) {
        pitched.SetPitch(1 + 0.05f * float(k));
        EXPECT_TRUE(pitched.PlayOneShot("Audio/tileCollideSound"));
    }
    EXPECT_FLOAT_EQ(pitched.Pitch(), 1.2f);
    // Pitch 1 plays the clip itself: two copies, for 1.2 and 1.1.
    EXPECT_EQ(audio.Device().PitchedCopies(), 2);
    pitched.mute = true;
    // A muted player reports false, the same answer as for a clip that cannot be found.
    EXPECT_FALSE(pitched.PlayOneShot("Audio/tileCollideSound"));
    EXPECT_FALSE(audio.Effects().PlayOneShot("Audio/noSuchSound"));
}

// With a null device, Device() still returns an object that can be called. It keeps the playing
// and paused flags although nothing is heard, so game code can run the same way with no sound.
TEST(SilentAudioTest, PlayersKeepTheirStateWithoutADevice) {
    Audio audio(nullptr);
    EXPECT_FALSE(audio.Device().Audible());
    audio.Device().PlayMusic("x.ogg", true, 1);
    EXPECT_TRUE(audio.Device().MusicPlaying());
    audio.Device().PauseMusic();
    EXPECT_TRUE(audio.Device().MusicPaused());
    audio.Device().ResumeMusic();
    EXPECT_TRUE(audio.Device().MusicPlaying());
}

}  // namespace
}  // namespace uitest
