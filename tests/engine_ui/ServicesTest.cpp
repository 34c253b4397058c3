// The house adverts, notifications, links, the in-game file dialog and quitting.

#include "UiFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/services/Ads.h"
#include "engine/services/Notifications.h"
#include "engine/services/Platform.h"
#include "utils/Log.h"
#include "common/TempDir.h"

using namespace engine;
using namespace engine::services;
using namespace engine::ui;

namespace uitest {
namespace {

class AdsTest : public UiTest {
protected:
    // Counts 30 frames to a second and adds two spare ones, so an advert of exactly that length
    // has run out: Watch(2.5f) steps 75 + 2 = 77 frames.
    void Watch(float seconds) { game().StepFrames(int(seconds * 30) + 2); }
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    void TapClose(HouseAdService& ads) {
        ASSERT_TRUE(ads.CloseButton());
        Tap(ScreenOf(ads.CloseButton()));
    }
};

TEST_F(AdsTest, RewardedVideoGrantsOnlyWhenWatchedToTheEndOnTheMainThread) {
    HouseAdService ads({/*video*/ 2, /*interstitial*/ 1, /*noFill*/ false});
    const auto mainThread = std::this_thread::get_id();
    int rewards = 0, closes = 0;
    bool onMain = false;
    std::thread::id reportedOn;
    ads.onUserEarnedReward = [&reportedOn] { reportedOn = std::this_thread::get_id(); };
    ads.onRewardedVideoClosed = [&closes] { ++closes; };
    // The refused call must also drop its callback, since the count is still expected to be 0
    // further down.
    EXPECT_FALSE(ads.ShowRewardedVideo([&rewards] { ++rewards; }));  // nothing loaded yet
    ads.LoadRewardedVideo("video-unit");
    ASSERT_TRUE(ads.IsRewardedVideoLoaded());
    // Closed early: no reward, ever.
    ASSERT_TRUE(ads.ShowRewardedVideo([&rewards] { ++rewards; }));
    // Showing uses up the loaded video, so each further show needs its own load.
    EXPECT_FALSE(ads.IsRewardedVideoLoaded());
    Watch(1);
    EXPECT_GT(ads.SecondsLeft(), 0.5f);
    TapClose(ads);
    // Runs well past the two seconds of the closed video, so a countdown that outlived its overlay
    // would show up as a reward.
    Watch(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ads.Overlay());
    // Watched to the end: the reward runs once, on the main thread, before the close.
    ads.LoadRewardedVideo("video-unit");
    ASSERT_TRUE(ads.ShowRewardedVideo([&rewards, &onMain, mainThread] {
        ++rewards;
        onMain = std::this_thread::get_id() == mainThread;
    }));
    // The overlay swallows touches meant for the game behind it.
    Watch(2.5f);
    // 77 frames are more than the two-second video needs, so this also checks that the countdown
    // stops at 0 and does not go negative.
    EXPECT_EQ(ads.SecondsLeft(), 0);
    TapClose(ads);
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMain);
    EXPECT_NE(reportedOn, mainThread);  // reported from the advert's own thread
    EXPECT_EQ(closes, 2);
    // Another second of frames would expose a reward that is granted twice.
    Frames(30);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, OverlayBlocksTheGameBehindItAndHoldsTheMusic) {
    Audio audio(nullptr);
    audio.Music().SetClip("Audio/bgMusicHome");
    audio.Music().Play();
    ASSERT_TRUE(audio.Music().IsPlaying());
    HouseAdService ads({1, 1, false});
    int clicks = 0;
    // The button sits in the middle of the canvas, under the advert. The same tap is tried during
    // the advert and after it, so the second one proves that the button does work.
    Node* b = CreateButton(canvas_, nullptr, "", [&clicks] { ++clicks; });
    RectTransform::On(b)->SetSize({300, 300});
    ads.LoadInterstitial("inter-unit");
    int closed = 0;
    ads.onInterstitialClosed = [&closed] { ++closed; };
    ads.ShowInterstitial();
    // The music has to stop within the show call itself, as no frame has been stepped yet.
    EXPECT_FALSE(audio.Music().IsPlaying());
    Frames(1);
    Tap(ScreenOf(b));
    EXPECT_EQ(clicks, 0);
    Watch(1.2f);
    TapClose(ads);
    // The closed callback and the music's return are both expected from the tap alone, before
    // another frame runs.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(audio.Music().IsPlaying());
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    Frames(1);
    Tap(ScreenOf(b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdsTest, NoFillMakesEveryLoadFail) {
    HouseAdService ads({1, 1, false});
    // The service was built with noFill off, and the setting changes only afterwards. The loads
    // can fail only if the setting is looked up after construction.
    game().GetSettings().SetInt("HouseAdsNoFill", 1);
    ads.LoadRewardedVideo("v");
    ads.LoadInterstitial("i");
    ads.LoadBanner("b");
    EXPECT_FALSE(ads.IsRewardedVideoLoaded());
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    int rewards = 0;
    EXPECT_FALSE(ads.ShowRewardedVideo([&rewards] { ++rewards; }));
    // Showing an advert that was never loaded must do nothing: no overlay, no banner and no
    // callback.
    ads.ShowInterstitial();
    ads.ShowBanner();
    Frames(10);
    EXPECT_FALSE(ads.Overlay());
    EXPECT_FALSE(ads.BannerShown());
    EXPECT_EQ(rewards, 0);
    // The same service must fill again once the setting is cleared, without being rebuilt.
    game().GetSettings().SetInt("HouseAdsNoFill", 0);
    ads.LoadBanner("b");
    ads.ShowBanner();
    ASSERT_TRUE(ads.BannerShown());
    const Rect strip = ui::RectTransform::On(ads.BannerNode()->Child(0))->WorldRect();
    // World coordinates have their origin in the middle of the canvas with y pointing up, so the
    // bottom edge of the 1920-high design is -1920 / 2 = -960.
    EXPECT_NEAR(strip.y, -960, 0.01);  // at the bottom of the screen
    ads.HideBanner();
    Frames(1);
    EXPECT_FALSE(ads.BannerShown());
}

TEST(LinkTest, OnlyWebMailAndStoreLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case, and a bare scheme with nothing after it is
    // refused. Spaces and line breaks are refused even behind a good scheme, as is text that a
    // launcher could take for an option.
    const std::vector<Case> cases = {
        {"https://example.org/help", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Mahjong", true},
        {"market://details?id=com.tarnwick.mahjong", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https:", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--x", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAllowedLink(c.url), c.allowed) << c.url;
}

TEST(LinkTest, ForbiddenLinksNeverReachTheLauncher) {
    XdgLinkOpener opener;
    opener.program = "true";  // a program that does nothing
    Mahjong::LogCapture log;
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // A refusal comes before any command is put together, so nothing is recorded here.
    EXPECT_TRUE(opener.lastArguments.empty());
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(opener.Open("https://example.org/a;b&c|d"));
    // The address stays one argument with its ; & and | unchanged, so no shell splits it.
    EXPECT_EQ(opener.lastArguments, (std::vector<std::string>{"true", "https://example.org/a;b&c|d"}));
    EXPECT_TRUE(opener.Open("market://details?id=com.tarnwick.mahjong"));
    // A store link is turned into the store's web page with the same id. Element 0 is the program,
    // element 1 the address.
    EXPECT_EQ(opener.lastArguments[1], "https://play.google.com/store/apps/details?id=com.tarnwick.mahjong");
    // A launcher that cannot be started makes Open return false, even for an allowed link.
    opener.program = "no-such-program-here";
    EXPECT_FALSE(opener.Open("https://example.org"));
}

class NotificationTest : public ::testing::Test {
protected:
    Mahjong::Testing::TempDir folder_{"notifications"};
    // Initialised from folder_, so it must stay declared after it.
    std::filesystem::path dir_ = folder_.path();
};

TEST_F(NotificationTest, ScheduleIsKeptInTheFileAndUnknownChannelsAreRefused) {
    {
        // The inner scope destroys this service before the next one is built, so what the second
        // one knows can only come from the folder.
        FileNotificationService n(dir_);
        n.CancelAll();
        n.RegisterChannel({"mahjong_local_notif", "Mahjong Local Notification", "Mahjong Local Notification",
                           Importance::High});
        Mahjong::LogCapture log;
        // An unknown channel gives -1 and its name in the log; a notification that is accepted
        // gets an id above 0.
        EXPECT_EQ(n.Schedule({"Hi", "x", 100, 0, "other_channel"}), -1);
        EXPECT_TRUE(log.Contains("other_channel"));
        EXPECT_GT(n.Schedule({"Collect daily reward", "Collect your daily reward", 1000, 86400, "mahjong_local_notif"}),
                  0);
    }
    FileNotificationService again(dir_);
    // Just one entry: the refused "Hi" was not written either.
    ASSERT_EQ(again.Scheduled().size(), 1u);
    EXPECT_EQ(again.Scheduled()[0].title, "Collect daily reward");
    EXPECT_EQ(again.Scheduled()[0].repeatInterval, 86400);
    ASSERT_EQ(again.Channels().size(), 1u);
    EXPECT_EQ(again.Channels()[0].importance, Importance::High);
    again.CancelAll();
    // A third service reads the folder while "again" is still alive, so CancelAll must have
    // reached the file at once and not wait for the destructor.
    EXPECT_TRUE(FileNotificationService(dir_).Scheduled().empty());
}

TEST_F(NotificationTest, DamagedFileIsReadAsEmptyAndReported) {
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the service reads it.
    std::ofstream(dir_ / "notifications.json") << "{\"channels\": [ {\"id\": 3";
    Mahjong::LogCapture log;
    FileNotificationService n(dir_);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(log.Contains("notifications.json"));
}

TEST_F(NotificationTest, TimesOutOfRangeAreRefused) {
    FileNotificationService n(dir_);
    std::string error;
    EXPECT_FALSE(n.ReadText(R"({"channels":[],"scheduled":[{"title":"t","fireTime":1e300}]})", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(n.ReadText(R"({"channels":[],"scheduled":[{"title":"t","fireTime":5,"repeatInterval":-3}]})", &error));
    // This is 2^64 - 1, one that a careless cast to a signed 64-bit time would turn into -1.
    EXPECT_FALSE(n.ReadText(R"({"channels":[],"scheduled":[{"title":"t","fireTime":18446744073709551615}]})", &error));
    // The body text and the repeat interval may be left out.
    EXPECT_TRUE(
        n.ReadText(R"({"channels":[{"id":"c"}],"scheduled":[{"title":"t","fireTime":5,"channel":"c"}]})", &error));
    EXPECT_EQ(n.Scheduled().size(), 1u);
    // Channel "c" is known from the text just read, so these two refusals are due to the times and
    // not to the channel.
    EXPECT_EQ(n.Schedule({"t", "x", -1, 0, "c"}), -1);
    EXPECT_EQ(n.Schedule({"t", "x", 5, kLongestRepeat + 1, "c"}), -1);
}

TEST(NextFiringTest, PassedRepeatingNotificationsFireAtTheirNextRepeat) {
    LocalNotification daily{"t", "x", 6 * 3600, 86400, "c", 1};
    EXPECT_EQ(NextFiring(daily, 0), 6 * 3600);
    // A firing time equal to now still counts as the next one; one second later it moves on by a
    // whole day.
    EXPECT_EQ(NextFiring(daily, 6 * 3600), 6 * 3600);
    EXPECT_EQ(NextFiring(daily, 6 * 3600 + 1), 6 * 3600 + 86400);
    // From 21600 to 259200 is 2.75 days, rounded up to 3 repeats: 21600 + 3 * 86400 = 280800,
    // which is six o'clock on day 3.
    EXPECT_EQ(NextFiring(daily, 3 * 86400), 3 * 86400 + 6 * 3600);
    LocalNotification once{"t", "x", 100, 0, "c", 2};
    EXPECT_FALSE(NextFiring(once, 101).has_value());
}

TEST(FileDialogTest, ZenityGetsEveryOptionAsItsOwnArgument) {
    FileDialogOptions o{"Save level", "/tmp/levels", "level 12.json", {{"Levels", {"json", "txt"}}}};
    // The second argument asks for a save dialog, which adds --save and --confirm-overwrite.
    // Folder and name are joined into one path, and each extension becomes a *.ext pattern.
    auto args = DesktopFileDialog::ZenityArguments(o, true);
    EXPECT_EQ(args, (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                              "--title=Save level", "--filename=/tmp/levels/level 12.json",
                                              "--file-filter=Levels | *.json *.txt", "--file-filter=All files | *"}));
}

// A stand-in zenity on the PATH: prints its arguments' file name, or waits for ever.
class FakeZenity {
public:
    explicit FakeZenity(const std::filesystem::path& dir, const std::string& body) : old_(std::getenv("PATH")) {
        std::filesystem::create_directories(dir);
        const auto file = dir / "zenity";
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        // The folder goes first so that the script wins over an installed zenity. The old PATH
        // stays behind it because the script bodies still need programs such as sleep.
        setenv("PATH", (dir.string() + ":" + old_).c_str(), 1);
    }
    ~FakeZenity() { setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

TEST_F(UiTest, ZenityAnswersOnTheMainThread) {
    // The script answers with the value of its --filename argument plus "picked.json", so the
    // expected path also proves that the start folder was passed on with a trailing slash.
    FakeZenity fake(
        save_ / "bin",
        "for a in \"$@\"; do case \"$a\" in --filename=*) echo \"${a#--filename=}picked.json\";; esac; done");
    DesktopFileDialog dialog;
    ASSERT_TRUE(dialog.useZenity);
    std::optional<std::filesystem::path> answer;
    bool answered = false;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = false;
    dialog.Open({"Open level", "/tmp/levels", "", {{"Levels", {"json"}}}},
                [&](std::optional<std::filesystem::path> p) {
                    answer = p;
                    answered = true;
                    onMain = std::this_thread::get_id() == mainThread;
                });
    // Waits at most 200 * 10 ms = 2 s. The sleep gives the real process time to finish, and the
    // frame lets its answer be delivered on the main thread.
    for (int i = 0; i < 200 && !answered; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1);
    }
    ASSERT_TRUE(answered);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(answer, std::filesystem::path("/tmp/levels/picked.json"));
}

TEST_F(UiTest, AnOpenZenityDoesNotHoldTheGameAtExit) {
    // With exec the shell becomes the sleep itself, so no separate child is left behind when that
    // process is ended.
    FakeZenity fake(save_ / "bin", "exec sleep 30");
    const auto started = std::chrono::steady_clock::now();
    {
        DesktopFileDialog dialog;
        dialog.Save({"Save level", "/tmp", "a.json", {}}, [](std::optional<std::filesystem::path>) {});
        // Gives the program time to start, so the dialog is destroyed while it is running.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The limit lies well below the script's 30 s, so a destructor that waited for the program to
    // end by itself would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(UiTest, InGameFileDialogAnswersWithThePathOrNothing) {
    DesktopFileDialog dialog;
    dialog.useZenity = false;
    std::vector<std::optional<std::filesystem::path>> answers;
    dialog.Save({"Save level", "/tmp/levels", "level12.json", {{"Levels", {"json"}}}},
                [&answers](std::optional<std::filesystem::path> p) { answers.push_back(p); });
    Node* d = dialog.InGameDialog();
    ASSERT_TRUE(d);
    Frames(1);
    auto* field = d->GetInChildren<ui::InputField>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetText(), "/tmp/levels/level12.json");
    Tap(ScreenOf(d->Find("Panel/OK")));
    // The answer comes with the tap itself; the dialog's node is only expected to be gone after
    // the next frame.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::filesystem::path("/tmp/levels/level12.json"));
    Frames(1);
    EXPECT_FALSE(dialog.InGameDialog());
    dialog.Open({"Open level", "/tmp", "", {}},
                [&answers](std::optional<std::filesystem::path> p) { answers.push_back(p); });
    Frames(1);
    Tap(ScreenOf(dialog.InGameDialog()->Find("Panel/Cancel")));
    ASSERT_EQ(answers.size(), 2u);
    // Cancel still calls back, with an empty optional, so a caller hears of every outcome tried
    // here.
    EXPECT_FALSE(answers[1].has_value());
}

TEST_F(UiTest, QuitEndsTheLoopUnlessReplaced) {
    int asked = 0;
    Application::SetQuitHandler([&asked] { ++asked; });
    Application::Quit();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(game().Quitting());
    // Clearing the handler brings back the default, which ends the loop, and also drops the lambda
    // that refers to this test's local counter.
    Application::SetQuitHandler(nullptr);
    Application::Quit();
    EXPECT_TRUE(game().Quitting());
}

}  // namespace
}  // namespace uitest
