// The popup framework: the back key on stacked popups, answers after the exit animation,
// the yes-only confirmation, the toast, the help pages and the templates by name.

#include "ScreensFixture.h"

#include <map>

#include "engine/audio/Audio.h"
#include "screens/AutoZoomConfig.h"
#include "screens/BasicPopup.h"
#include "screens/GuidePopup.h"
#include "screens/LinkOpener.h"
#include "screens/MailUtils.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/PausePopup.h"
#include "screens/RatePopup.h"
#include "screens/Toaster.h"
#include "screens/WinPopup.h"
#include "services/BackManager.h"
#include "services/game/SoundController.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Two presses 0.1 s apart close both popups. The first press takes the newest popup off the back
// key's list while it is still animating, so the second press finds the older one at the front.
TEST_F(ScreensTest, BackKeyReachesTheNewestPopupAndDuringItsExitTheOneBelow) {
    int firstNo = 0, secondNo = 0;
    auto* first = MessageConfirmPopup::Show(Layer(), "First", "one", nullptr, [&] { ++firstNo; }, false, false);
    auto* second = MessageConfirmPopup::Show(Layer(), "Second", "two", nullptr, [&] { ++secondNo; }, true, false);
    ASSERT_TRUE(first && second);
    // Nothing is registered before the popups' first frame.
    EXPECT_TRUE(BackManager::Instance().Handlers().empty());
    // A popup joins the back key's list in its first frame, so a press sent before this step would
    // reach neither of them.
    game().Step();
    ASSERT_EQ(BackManager::Instance().Handlers().size(), 2u);
    EXPECT_EQ(BackManager::Instance().Handlers().front(), second);

    Back();
    EXPECT_TRUE(second->IsClosing());
    EXPECT_FALSE(first->IsClosing());
    EXPECT_EQ(secondNo, 0);  // still animating out
    // A second press during the exit already reaches the popup below.
    StepSeconds(0.1);
    Back();
    EXPECT_TRUE(first->IsClosing());
    // The newer popup has now had 0.4 s since its press and the older one 0.3 s, enough for both
    // exits to end and both answers to run.
    StepSeconds(0.3);
    EXPECT_EQ(secondNo, 1);
    EXPECT_EQ(firstNo, 1);
    EXPECT_TRUE(BackManager::Instance().Handlers().empty());
    // The answers run while the popups' nodes still exist, so the layer counts as empty only after
    // one more frame.
    game().Step();
    EXPECT_EQ(Layer()->ChildCount(), 0u);
}

// One answer to try: the name ends up in the test's name, and pressYes picks both the button to
// tap and the counter expected to rise.
struct AnswerCase {
    const char* name;
    bool pressYes;
};

class AnswerTest : public ScreensTest, public ::testing::WithParamInterface<AnswerCase> {};

// The exit has to end between 0.2 s and 0.35 s after the tap: no answer may have run at the first
// check, and exactly the chosen one at the second. A change to the exit's length has to keep
// within these waits.
TEST_P(AnswerTest, RunsOnlyAfterTheExitAnimationWithThePopupStillThere) {
    int yes = 0, no = 0;
    bool presentAtAnswer = false;
    MessageConfirmPopup* p = nullptr;
    // Declared ahead of the popup because both answers capture it by reference. It is filled after
    // Show returns, which is early enough since the answers run much later.
    NodeRef ref;
    p = MessageConfirmPopup::Show(
        Layer(), "Quit game?", "Would you like to quit the game?",
        [&] {
            ++yes;
            // The reference turns false once its node is destroyed, so this records whether the
            // popup was still there at the moment of the answer.
            presentAtAnswer = static_cast<bool>(ref);
        },
        [&] {
            ++no;
            presentAtAnswer = static_cast<bool>(ref);
        },
        false, false);
    ASSERT_NE(p, nullptr);
    ref = p->GetNode()->Ref();
    StepSeconds(0.5);  // fully open
    TapNode((GetParam().pressYes ? p->yesBtn : p->noBtn)->GetNode());
    EXPECT_TRUE(p->IsClosing());
    StepSeconds(0.2);
    EXPECT_EQ(yes + no, 0) << "an answer ran before the popup had gone";
    StepSeconds(0.15);
    EXPECT_EQ(yes, GetParam().pressYes ? 1 : 0);
    EXPECT_EQ(no, GetParam().pressYes ? 0 : 1);
    EXPECT_TRUE(presentAtAnswer);
    game().Step();
    EXPECT_FALSE(ref);
    // A second tap where the button was does nothing more.
    StepSeconds(0.5);
    EXPECT_EQ(yes + no, 1);
}

// The last argument names the cases by their answer, so a failure reads as ending in /Yes or /No
// instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(Popups, AnswerTest, ::testing::Values(AnswerCase{"Yes", true}, AnswerCase{"No", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The first flag picks the small template and the second leaves only the yes button. The back key
// still runs the no callback, so a caller wanting the same follow-up from both ways out must pass
// it twice.
TEST_F(ScreensTest, YesOnlyShowsOneCentredOkAndTheBackKeyRunsNo) {
    int yes = 0, no = 0;
    auto* p = MessageConfirmPopup::Show(Layer(), "", "Saved!", [&] { ++yes; }, [&] { ++no; }, true, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->TitleText, nullptr);  // the small template has no title
    game().Step();
    // The no button is switched off but still present, so code that holds a pointer to it keeps
    // working.
    EXPECT_FALSE(p->noBtn->GetNode()->ActiveSelf());
    EXPECT_EQ(p->yesBtn->GetNode()->Find("Label")->Get<Text>()->GetText(), "OK");
    EXPECT_FLOAT_EQ(RectTransform::On(p->yesBtn->GetNode())->AnchoredPosition().x, 0.f);
    StepSeconds(0.4);
    Back();
    StepSeconds(0.4);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
}

TEST_F(ScreensTest, EntranceScalesThePanelInWithOutBackAndFadesTheOverlayToItsAlpha) {
    auto* p = MessageConfirmPopup::Show(Layer(), "T", "M", nullptr, nullptr, false, false);
    // Read before the first frame, while the overlay still has the template's own alpha. From the
    // first step on, the fade overwrites it with values that start near zero.
    const float overlayAlpha = p->PopupBackOverlay->Alpha();
    game().Step();
    EXPECT_NEAR(p->PopupRect->LocalScale().x, 0.3f, 0.05f);
    EXPECT_LT(p->PopupBackOverlay->Alpha(), 0.1f);
    // Out-back overshoots 1 before it settles.
    float most = 0;
    // The overshoot lies in the middle of the animation, so the scale is sampled on each frame.
    // The entrance must also be over within these 24 frames, as the scale is then compared with
    // exactly 1.
    for (int i = 0; i < 24; ++i) {
        game().Step();
        most = std::max(most, p->PopupRect->LocalScale().x);
    }
    EXPECT_GT(most, 1.01f);
    EXPECT_FLOAT_EQ(p->PopupRect->LocalScale().x, 1.f);
    EXPECT_NEAR(p->PopupBackOverlay->Alpha(), overlayAlpha, 1e-4);
}

TEST_F(ScreensTest, PopupWithoutPanelClosesAtOnce) {
    auto* p = MessageConfirmPopup::Show(Layer(), "T", "M", nullptr, nullptr, false, false);
    // Without a panel there is no exit to animate, so waiting for one would leave the popup open
    // and its callback unused.
    p->PopupRect = nullptr;
    game().Step();
    int closed = 0;
    // No frame is stepped before the check, so the callback has to run inside this call.
    p->Close([&] { ++closed; });
    EXPECT_EQ(closed, 1);
}

// The waits pin down a toast's life: the second is still up about 1.2 s after it was shown, which
// is 2.2 s after the first, and is gone about 2.2 s after its own start.
TEST_F(ScreensTest, ASecondToastReplacesTheFirstAndRestartsItsAnimation) {
    Toaster& toaster = Toaster::Instance();
    GameHooks::Toaster().ShowToast("Not enough gold!");
    StepSeconds(1.0);
    // The fade is applied to the parent of the text's node, so the alpha is read there and not on
    // the text.
    Node* view = toaster.Text->GetNode()->Parent();
    EXPECT_GT(view->Alpha(), 0.9f);
    GameHooks::Toaster().ShowToast("No video ads available right now. Try again later.");
    EXPECT_EQ(toaster.CurrentText(), "No video ads available right now. Try again later.");
    EXPECT_EQ(toaster.ShownCount(), 2);
    game().Step();
    // The view stood above 0.9 just before the second toast. The drop shows that the fade began
    // anew and that the words were not merely swapped on a visible toast.
    EXPECT_LT(view->Alpha(), 0.2f);  // from the start again
    // Still up when the first toast would have gone.
    StepSeconds(1.2);
    EXPECT_TRUE(toaster.Showing());
    EXPECT_GT(view->Alpha(), 0.9f);
    StepSeconds(1.0);
    EXPECT_FALSE(toaster.Showing());
    EXPECT_LT(view->Alpha(), 0.01f);
}

TEST_F(ScreensTest, GuidePagesTurnAndCloseOnBack) {
    // Capturing starts before the popup is built, so a missing asset reported while building or
    // turning pages is caught by the check further down.
    LogCapture log;
    auto* guide = GuidePopup::Show(Layer(), false);
    ASSERT_NE(guide, nullptr);
    EXPECT_GE(guide->pages.size(), 5u);
    StepSeconds(0.4);
    // The label counts pages from 1 while Page() counts from 0: after one tap on next, Page() is 1
    // and the second entry of pages is the active one.
    EXPECT_EQ(guide->pageText->GetText(), "1 / " + std::to_string(guide->pages.size()));
    EXPECT_FALSE(guide->prevBtn->Interactable());
    TapNode(guide->nextBtn->GetNode());
    EXPECT_EQ(guide->Page(), 1);
    EXPECT_TRUE(guide->pages[1]->ActiveSelf());
    EXPECT_FALSE(guide->pages[0]->ActiveSelf());
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    Back();
    EXPECT_TRUE(guide->IsClosing());
}

TEST_F(ScreensTest, EveryPopupTemplateExistsByName) {
    LogCapture log;
    for (const char* name : {"MessageConfirmPopup", "MessageConfirmPopupSmall", "GuidePopup", "GuideLevelStartPopup",
                             "LevelStartPopup", "WinPopup", "LosePopup", "OutOfHeartPopup", "RewardEffectPopup",
                             "PausePopup", "ShuffleMoreTimePopup", "RatePopup"}) {
        // Templates are made by name alone, without the popups' own Show functions, so each has to
        // build without the data a caller would hand it.
        Node* n = ShowTemplate(name, Layer());
        ASSERT_NE(n, nullptr) << name;
        EXPECT_NE(n->Get<BasicPopup>(), nullptr) << name;
        // No frame is stepped in this loop, and each popup is destroyed before the next is made.
        n->Destroy();
    }
    // An unknown name gives null and a log line with the template's path, so callers have to check
    // the result.
    EXPECT_EQ(ShowTemplate("NoSuchPopup", Layer()), nullptr);
    EXPECT_TRUE(log.Contains("Popups/NoSuchPopup")) << log.Text();
}

TEST_F(ScreensTest, MailLinkAndStoreLink) {
    // A space must become %20, since mail programs may show a plus sign literally. A real plus is
    // therefore escaped too, as %2B.
    EXPECT_EQ(MailUtils::MyEscapeURL("My Subject"), "My%20Subject");
    EXPECT_EQ(MailUtils::MyEscapeURL("a+b&c"), "a%2Bb%26c");
    EXPECT_EQ(MailUtils::MailLink("help@example.org", "My Subject"), "mailto:help@example.org?subject=My%20Subject");
    std::vector<std::string> opened;
    // Replaces the opener for this test, so links are collected in the vector and not handed to
    // the platform.
    LinkOpener::open = [&](const std::string& url) { opened.push_back(url); };
    auto* rate = RatePopup::Show(Layer());
    StepSeconds(0.4);
    Back();  // as no: the feedback question follows the rate popup
    StepSeconds(0.4);
    game().Step();
    // A single handler means that the rate popup has left the list and only its follow-up question
    // listens to the back key.
    ASSERT_EQ(BackManager::Instance().Handlers().size(), 1u);
    auto* question = dynamic_cast<MessageConfirmPopup*>(BackManager::Instance().Handlers().front());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->MessageText->GetText(), "Would you let us know what we need to improve?");
    StepSeconds(0.4);
    TapNode(question->yesBtn->GetNode());
    StepSeconds(0.4);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], MailUtils::MailLink(MailUtils::FeedbackAddress(), "My Subject"));
    (void)rate;
    rate = RatePopup::Show(Layer());
    StepSeconds(0.4);
    // Yes on the rate popup leads straight to the store link, with no question in between.
    TapNode(rate->GetNode()->Find("PopupRect/YesBtn"));
    StepSeconds(0.4);
    ASSERT_EQ(opened.size(), 2u);
    // A search from the end limited to position 0 tests for a prefix. The app's id after it is
    // left unchecked.
    EXPECT_EQ(opened[1].rfind("market://details?id=", 0), 0u);
    // The replacement captures a local vector by reference, so it must be gone before the test
    // returns.
    LinkOpener::open = nullptr;
}

TEST_F(ScreensTest, AutoZoomIsOnWithoutTheSettingAndStoredAtOnce) {
    Settings::Instance().DeleteKey("AUTOZOOM");
    EXPECT_TRUE(AutoZoomConfig::AutoZoom());
    AutoZoomConfig::SetAutoZoom(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Settings::Instance().GetInt("AUTOZOOM", -1), 0);
    EXPECT_FALSE(AutoZoomConfig::AutoZoom());
}

}  // namespace
}  // namespace screenstest

namespace screenstest {
namespace {

// Counts the effects played, by clip.
class CountingDevice final : public engine::AudioDevice {
public:
    // The map stays with the caller and has to outlive the device.
    explicit CountingDevice(std::map<std::string, int>* counts) : counts_(counts) {}
    bool Audible() const override { return false; }
    bool PlayMusic(const std::filesystem::path&, bool, float) override { return true; }
    void PauseMusic() override {}
    void ResumeMusic() override {}
    void StopMusic() override {}
    bool MusicPlaying() const override { return false; }
    bool MusicPaused() const override { return false; }
    void SetMusicVolume(float) override {}
    bool PlayEffect(const std::filesystem::path& file, float, float) override {
        // Keyed by file name without folder or extension, so changing a sound's format keeps the
        // tests valid. A clip not heard before starts from 0.
        ++(*counts_)[file.stem().string()];
        return true;
    }
    void StopEffects() override {}

private:
    std::map<std::string, int>* counts_;
};

TEST_F(ScreensTest, ButtonsClickAndEachEarnedStarSounds) {
    // The sound device the game plays on, heard through the sound controller of the start path.
    std::map<std::string, int> played;
    // The audio object owns the device, and the device writes to the map. The map is declared
    // first so that it is destroyed last.
    engine::Audio audio(std::make_unique<CountingDevice>(&played));
    auto* p = MessageConfirmPopup::Show(Layer(), "T", "M", nullptr, nullptr, false, false);
    StepSeconds(0.4);
    TapNode(p->yesBtn->GetNode());
    EXPECT_EQ(played["buttonClick"], 1);
    StepSeconds(0.4);
    // A score of 80 out of 100 earns two stars, hence two star sounds: none by 0.9 s and both by
    // 2.1 s.
    auto* win = WinPopup::Show(Layer(), 80, 100, nullptr);  // two stars
    StepSeconds(0.9);
    EXPECT_EQ(played["starsSound"], 0);  // after a second
    StepSeconds(1.2);
    EXPECT_EQ(played["starsSound"], 2);
    EXPECT_EQ(win->Stars(), 2);
}

// The pause popup's sound switch is the sound controller's own: the tiles fall silent at
// once, the stored setting and the home screen's switch say the same, and on again they sound.
TEST_F(ScreensTest, ThePauseSoundSwitchSilencesTheTilesAtOnce) {
    std::map<std::string, int> played;
    engine::Audio audio(std::make_unique<CountingDevice>(&played));
    StartLevel(
        gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 3, 1, 0}, {0, 12, 0, 3, 1, 0}}), 7);
    // Goes through the real pause popup: back opens it, the tap flips the switch, and back again
    // closes it. The final wait lets the popup leave before tiles are tapped.
    const auto switchSound = [&] {
        Back();  // pauses the game
        auto* pause = dynamic_cast<PausePopup*>(BackManager::Instance().Handlers().front());
        ASSERT_NE(pause, nullptr);
        StepSeconds(0.4);
        TapNode(pause->toggleSound->GetNode());
        Back();  // resumes
        StepSeconds(0.6);
    };
    const auto [a, b] = FreePair();
    ASSERT_NE(a, -1);
    switchSound();
    EXPECT_TRUE(Mahjong::SoundController::IsMute());
    EXPECT_EQ(Settings::Instance().GetInt("Mute", 0), 1);
    TapTile(a);
    EXPECT_EQ(played["selectTileSound"], 0);
    // Deselecting the first tile makes the later tap on its partner a fresh selection instead of
    // the second half of a match.
    TapTile(a);  // let go again
    switchSound();
    EXPECT_FALSE(Mahjong::SoundController::IsMute());
    TapTile(b);
    // Exactly one sound in total: neither tap made during the mute was counted late.
    EXPECT_EQ(played["selectTileSound"], 1);
}

}  // namespace
}  // namespace screenstest
