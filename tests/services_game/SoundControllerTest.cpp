// The sound controller on the engine's players: the stored settings across a restart, the
// music pausing and coming back, the pitch steps of the tile sounds.

#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine_ui/UiFixture.h"
#include "services/game/SoundController.h"

using namespace engine;

namespace Mahjong {
namespace {

// Keeps the music's state and writes down every effect played.
class RecordingDevice final : public AudioDevice {
public:
    struct Play {
        std::string clip;
        float volume, pitch;
    };
    // Both pointers lead to the fixture's members, so the record outlives the device, which is
    // destroyed and rebuilt by a restart.
    std::vector<Play>* plays;
    std::string* music;
    explicit RecordingDevice(std::vector<Play>* p, std::string* m) : plays(p), music(m) {}
    bool Audible() const override { return false; }
    bool PlayMusic(const std::filesystem::path& file, bool, float) override {
        *music = file.stem().string();
        playing_ = true;
        paused_ = false;
        return true;
    }
    // Pausing with nothing playing leaves the device unpaused, so MusicPaused() can't report a
    // pause of a tune that was never started.
    void PauseMusic() override { paused_ = playing_; }
    void ResumeMusic() override { paused_ = false; }
    void StopMusic() override {
        // Clearing the name along with the flags lets a test tell a stopped tune from a paused
        // one: after a stop the name is empty, after a pause it stays.
        playing_ = paused_ = false;
        music->clear();
    }
    // A paused tune keeps playing_ set; the two flags together tell playing, paused and stopped
    // apart.
    bool MusicPlaying() const override { return playing_ && !paused_; }
    bool MusicPaused() const override { return playing_ && paused_; }
    void SetMusicVolume(float) override {}
    bool PlayEffect(const std::filesystem::path& file, float volume, float pitch) override {
        plays->push_back({file.stem().string(), volume, pitch});
        return true;
    }
    void StopEffects() override {}

private:
    bool playing_ = false, paused_ = false;
};

class SoundControllerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeAudio();
    }
    void TearDown() override {
        // The controller goes before the audio it plays through, the reverse of the order in
        // MakeAudio. The reset then clears any controller left as the shared instance before the
        // base fixture shuts down.
        sound.reset();
        audio.reset();
        SoundController::ResetInstance();
        UiTest::TearDown();
    }
    // The audio has to exist before the controller, whose static calls go to the players. The
    // device is handed over to Audio, so the tests see it only through plays and music.
    void MakeAudio() {
        audio = std::make_unique<Audio>(std::make_unique<RecordingDevice>(&plays, &music));
        sound = std::make_unique<SoundController>();
    }
    // The game closed (without a clean quit) and started again on the same save folder.
    void Restart() {
        // Both are released before anything new is made. Assigning in MakeAudio alone would build
        // the new object while the old one still lived, since a unique_ptr lets go of its old
        // object last.
        sound.reset();
        audio.reset();
        Start();
        MakeAudio();
    }
    // Reads the file itself and not the settings in memory, so a test can prove that a value was
    // really written. A file that can't be opened gives an empty string.
    std::string SettingsFile() const {
        std::ifstream in(save_ / "settings.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::vector<RecordingDevice::Play> plays;
    std::string music;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<SoundController> sound;
};

TEST_F(SoundControllerTest, FirstStartPlaysEverythingAtFullVolume) {
    EXPECT_EQ(&SoundController::Instance(), sound.get());
    EXPECT_FALSE(SoundController::IsMute());
    EXPECT_FALSE(SoundController::IsMuteMusic());
    EXPECT_FLOAT_EQ(sound->VolumeMusic, 1);
    EXPECT_FLOAT_EQ(sound->VolumeSound, 1);
    SoundController::PlayHomeBgMusic();
    EXPECT_EQ(music, "bgMusicHome");
    EXPECT_TRUE(SoundController::musicSource().IsPlaying());
    EXPECT_TRUE(SoundController::musicSource().loop);
    SoundController::PlayClick();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "buttonClick");
    EXPECT_FLOAT_EQ(plays[0].volume, 1);
}

TEST_F(SoundControllerTest, EveryShortcutPlaysItsClip) {
    // The shortcuts are static and take no arguments, so plain function pointers are enough to
    // hold them in one table.
    const std::vector<std::pair<void (*)(), const char*>> table = {
        {SoundController::PlayClick, "buttonClick"},           {SoundController::PlaySelectTile, "selectTileSound"},
        {SoundController::PlayFreeBear, "freebearSound"},      {SoundController::PlayCelebrate, "celebrateTune"},
        {SoundController::PlayLose, "loseTune"},               {SoundController::PlayStar, "starsSound"},
        {SoundController::PlayStarMap, "starsSoundMap"},       {SoundController::PlayLightEffect, "lightItemSound"},
        {SoundController::PlayBombEffect, "bombItemSound"},    {SoundController::PlayBoostSound, "boostItemSound"},
        {SoundController::PlayShuffleSound, "shuffleSound"},   {SoundController::PlayHintSound, "hintSound"},
    };
    for (const auto& [shortcut, clip] : table) {
        // Cleared for each row so that a size of 1 proves this shortcut played exactly one effect.
        plays.clear();
        shortcut();
        ASSERT_EQ(plays.size(), 1u) << clip;
        EXPECT_EQ(plays[0].clip, clip);
        EXPECT_FLOAT_EQ(plays[0].pitch, 1) << clip;
    }
}

TEST_F(SoundControllerTest, CollidingTilesClimbInPitchStepsOnTheSecondPlayer) {
    // The expected pitch is 1 + 0.05 * step, so step 4 gives 1.2 and step 9 gives 1.45. Going from
    // 4 back to 0 shows that the pitch is set anew and does not build up from call to call.
    for (const auto& [step, pitch] : std::vector<std::pair<int, float>>{{4, 1.2f}, {0, 1.0f}, {1, 1.05f}, {9, 1.45f}}) {
        plays.clear();
        SoundController::PlayCollideTiles(step);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, "tileCollideSound");
        EXPECT_NEAR(plays[0].pitch, pitch, 1e-4) << step;
        EXPECT_NEAR(SoundController::soundSource2().Pitch(), pitch, 1e-4);
    }
    // The first player keeps its own pitch.
    EXPECT_FLOAT_EQ(SoundController::soundSource().Pitch(), 1);
}

TEST_F(SoundControllerTest, MutingTheMusicPausesItAndUnmutingGoesOn) {
    SoundController::PlayIngameBgMusic();
    ASSERT_TRUE(SoundController::musicSource().IsPlaying());
    sound->SetMuteMusic(true);
    EXPECT_FALSE(SoundController::musicSource().IsPlaying());
    EXPECT_TRUE(SoundController::musicSource().IsPaused());
    // Nothing starts a tune while muted, not even a new level.
    sound->StopBg();
    SoundController::PlayIngameBgMusic();
    EXPECT_FALSE(SoundController::musicSource().IsPlaying());
    // The stop cleared the name, and it is still empty, so the muted request never reached the
    // device's PlayMusic.
    EXPECT_EQ(music, "");
    // Unmuting during the level plays the level's tune.
    sound->SetMuteMusic(false);
    EXPECT_TRUE(SoundController::musicSource().IsPlaying());
    // The tune asked for while muted was remembered, as the device itself held no name to resume
    // from.
    EXPECT_EQ(music, "bgMusicIngame");
    // Effects are not touched by the music switch.
    SoundController::PlaySelectTile();
    EXPECT_EQ(plays.size(), 1u);
    // Back home, the home tune replaces the level's.
    SoundController::PlayHomeBgMusic();
    EXPECT_EQ(music, "bgMusicHome");
}

// The browser fetches the tunes after the first frame: the game starts silent, and a tune
// asked for before its file came starts when it arrives, unless the music was muted since
// (then it starts when unmuted).
TEST_F(SoundControllerTest, ATuneAskedForBeforeItsFileCameStartsWhenItArrives) {
    namespace fs = std::filesystem;
    const fs::path data = game().GetResources().Root();
    Testing::TempDir folder{"music"};
    for (const bool mutedMeanwhile : {false, true}) {
        SCOPED_TRACE(mutedMeanwhile ? "muted meanwhile" : "left on");
        const fs::path root = folder.path() / (mutedMeanwhile ? "data-muted" : "data-on");
        fs::create_directories(root / "Audio");
        game().GetResources().SetRoot(root);
        sound->StopBg();
        music.clear();
        SoundController::PlayHomeBgMusic();
        EXPECT_EQ(music, "");
        EXPECT_FALSE(SoundController::musicSource().IsPlaying());
        SoundController::musicSource().ClipsArrived();  // nothing has come yet
        EXPECT_EQ(music, "");
        if (mutedMeanwhile) sound->SetMuteMusic(true);
        fs::copy_file(data / "Audio" / "bgMusicHome.ogg", root / "Audio" / "bgMusicHome.ogg");
        SoundController::musicSource().ClipsArrived();
        if (mutedMeanwhile) {
            EXPECT_EQ(music, "");
            sound->SetMuteMusic(false);
        }
        EXPECT_EQ(music, "bgMusicHome");
        EXPECT_TRUE(SoundController::musicSource().IsPlaying());
    }
    game().GetResources().SetRoot(data);
}

TEST_F(SoundControllerTest, MutedEffectsStaySilentUntilTheVolumeIsTouched) {
    sound->SetMuteSound(true);
    SoundController::PlaySelectTile();
    SoundController::PlayCollideTiles(3);
    EXPECT_TRUE(plays.empty());
    sound->SetVolumeSound(0.5f);
    EXPECT_FALSE(SoundController::IsMute());
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that touching the
    // volume also wrote the switch.
    EXPECT_EQ(Settings::Instance().GetInt("Mute", -1), 0);
    SoundController::PlaySelectTile();
    SoundController::PlayCollideTiles(3);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);  // the tile sounds follow the effects' volume
}

TEST_F(SoundControllerTest, SettingsSurviveARestart) {
    sound->SetMuteMusic(true);
    sound->SetMuteSound(true);
    // The switches are on disk at once, not only at a clean quit.
    EXPECT_FALSE(Settings::Instance().Dirty());
    const std::string file = SettingsFile();
    EXPECT_NE(file.find("\"MuteMusic\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"Mute\""), std::string::npos) << file;
    Restart();
    EXPECT_TRUE(SoundController::IsMute());
    EXPECT_TRUE(SoundController::IsMuteMusic());
    SoundController::PlayHomeBgMusic();
    EXPECT_FALSE(SoundController::musicSource().IsPlaying());
    SoundController::PlayClick();
    // The restarted controller took both switches from the save, as nothing in this run has muted
    // it.
    EXPECT_TRUE(plays.empty());

    // Volumes are kept when saved, and the players use them after the restart.
    sound->SetVolumeMusic(0.25f);  // unmutes the music
    // The home tune was asked for above while the music was muted; lifting the mute starts it
    // without another request.
    EXPECT_TRUE(SoundController::musicSource().IsPlaying());
    sound->SetVolumeSound(0.6f);
    // The restart below is no clean quit, so the volumes are saved explicitly before it.
    sound->SaveVolume();
    Restart();
    EXPECT_FALSE(SoundController::IsMute());
    EXPECT_FALSE(SoundController::IsMuteMusic());
    EXPECT_FLOAT_EQ(sound->VolumeMusic, 0.25f);
    EXPECT_FLOAT_EQ(sound->VolumeSound, 0.6f);
    EXPECT_FLOAT_EQ(SoundController::musicSource().Volume(), 0.25f);
    SoundController::PlayClick();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
}

TEST_F(SoundControllerTest, StoredValuesOtherThanOneReadAsNotMuted) {
    // The values lie on both sides of 1, so a test for "not zero" or "greater than zero" in the
    // loading code would fail here.
    for (int stored : {2, -1, 0}) {
        Settings::Instance().SetInt("Mute", stored);
        Settings::Instance().SetInt("MuteMusic", stored);
        Settings::Instance().SetFloat("MusicVolume", 7);  // out of range: kept in bounds
        // Written out by hand because Restart drops the running game without a clean quit; the new
        // controller then reads these values from the save.
        Settings::Instance().Save();
        Restart();
        EXPECT_FALSE(SoundController::IsMute()) << stored;
        EXPECT_FALSE(SoundController::IsMuteMusic()) << stored;
        // The stored 7 comes back as 1, the upper bound.
        EXPECT_FLOAT_EQ(sound->VolumeMusic, 1);
    }
}

}  // namespace
}  // namespace Mahjong
