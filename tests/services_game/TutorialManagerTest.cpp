// The tutorial step queue on the event bus, against an overlay that writes down what it
// is asked to do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/MessageEventSystem.h"
#include "services/TutorialManager.h"

namespace Mahjong {
namespace {

using Manager = BasicTutorialManager<std::string>;
using Step = Manager::TutorialStep;

// Records the overlay calls as lines; delayed calls wait until Advance.
class RecordingPresenter : public ITutorialPresenter<std::string> {
public:
    // One line per overlay call, in call order. Some tests push their own lines here from step
    // callbacks, so a single string shows where a callback ran relative to the overlay calls.
    std::vector<std::string> calls;
    struct Later {
        float due;
        std::function<void()> call;
    };
    // Delayed calls with an absolute due time, now plus the delay. No real clock is involved, so a
    // test decides exactly when a delay has passed.
    std::vector<Later> later;
    float now = 0;

    // A step without a position arrives as an empty optional and is written as "@centre".
    RecordingPresenter& Show(const std::string& m, const std::optional<std::string>& at) override {
        calls.push_back("Show " + m + " @" + at.value_or("centre"));
        return *this;
    }
    RecordingPresenter& SetAllowClickAnywhereToClose(bool allow, bool invisible) override {
        calls.push_back(std::string("Allow ") + (allow ? "1" : "0") + (invisible ? " invisible" : ""));
        return *this;
    }
    RecordingPresenter& ShowSpotlight(const std::vector<std::string>& targets, bool invisible) override {
        std::string line = "Spotlight";
        for (auto& t : targets) line += " " + t;
        if (invisible) line += " invisible";
        calls.push_back(line);
        return *this;
    }
    RecordingPresenter& ShowHand(const std::optional<std::string>& target, float degrees) override {
        calls.push_back("Hand " + target.value_or("none") + " " + std::to_string(int(degrees)));
        return *this;
    }
    void HideHand() override { calls.push_back("HideHand"); }
    // The line is recorded before the broadcast. The broadcast reaches the manager before Close
    // returns, so a step waiting for "onTutorialClose" is taken inside this call, and anything it
    // shows at once lands after "Close".
    void Close() override {
        calls.push_back("Close");
        MessageEventSystem::Broadcast("onTutorialClose");
    }
    void RunAfter(float seconds, std::function<void()> call) override {
        later.push_back({now + seconds, std::move(call)});
    }
    // The pending list is moved out before any call runs, because a call may itself use RunAfter
    // and would otherwise grow the vector being looped over. A call added that way waits for the
    // next Advance, even with a delay of zero.
    void Advance(float seconds) {
        now += seconds;
        auto due = std::move(later);
        later.clear();
        for (auto& l : due) {
            // The small tolerance absorbs float rounding when the time is summed from several
            // steps, such as 0.4 and then 0.1 against a due time of 0.5.
            if (l.due <= now + 1e-6f) {
                l.call();
            } else {
                later.push_back(std::move(l));
            }
        }
    }
    // Joins the lines with " | " and empties the record, so each expectation covers just the calls
    // since the previous Take. An empty string means the overlay was not called.
    std::string Take() {
        std::string all;
        for (auto& c : calls) all += (all.empty() ? "" : " | ") + c;
        calls.clear();
        return all;
    }
};

class TutorialManagerTest : public ::testing::Test {
protected:
    // The bus is shared by the whole process. It is reset before and after each test so that the
    // exact HandlerCount checks start from zero and no handler leaks into the next test.
    void SetUp() override { MessageEventSystem::ResetInstance(); }
    void TearDown() override { MessageEventSystem::ResetInstance(); }
    static Step On(const std::string& event, std::optional<std::string> message = std::nullopt) {
        Step s;
        s.eventTriggerName = event;
        s.message = std::move(message);
        return s;
    }
    // A fixture member outlives the managers declared inside the test bodies, so their plain
    // pointer to it stays valid until they are destroyed.
    RecordingPresenter overlay;
};

TEST_F(TutorialManagerTest, StepsAreTakenInQueueOrderOnlyByTheirOwnEvent) {
    Manager tutorial(&overlay);
    // Constructing the manager is enough to put it on the bus; no separate registration call is
    // needed.
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 1u);
    // Broadcast before the step exists: lost.
    MessageEventSystem::Broadcast("onGameplayStart");
    Step first = On("onGameplayStart", "Select free tiles");
    first.messagePosition = "bottom";
    first.target = {"tile7"};
    first.handTarget = "tile7";
    first.invisibleBlocker = true;
    tutorial.addTutorialStep(first);
    Step second = On("gameplayClick:1");
    second.target = {"tile8"};
    second.handTarget = "tile8";
    tutorial.addTutorialStep(second);
    tutorial.addTutorialStep(std::optional<Step>{});  // none: ignored
    EXPECT_EQ(tutorial.StepsWaiting(), 2u);
    EXPECT_EQ(overlay.Take(), "");

    // The second step's event while the first waits: ignored and not remembered.
    MessageEventSystem::Broadcast("gameplayClick:1");
    EXPECT_EQ(overlay.Take(), "");
    MessageEventSystem::Broadcast("ongameplaystart");  // names are case-sensitive
    EXPECT_EQ(overlay.Take(), "");
    MessageEventSystem::Broadcast("onGameplayStart");
    EXPECT_EQ(overlay.Take(),
              "Show Select free tiles @bottom | Allow 0 invisible | Spotlight tile7 invisible | Hand tile7 0");
    // The first step left the queue when its event arrived, so the front is now the second one.
    EXPECT_EQ(tutorial.NextTrigger(), "gameplayClick:1");
    // A step without a message leaves the message and the blocker as they were.
    MessageEventSystem::Broadcast("gameplayClick:1");
    EXPECT_EQ(overlay.Take(), "Spotlight tile8 | Hand tile8 0");
    EXPECT_FALSE(tutorial.hasTutorial());
    MessageEventSystem::Broadcast("gameplayClick:1");
    EXPECT_EQ(overlay.Take(), "");
}

TEST_F(TutorialManagerTest, TwoStepsOnOneEventNeedTwoBroadcasts) {
    Manager tutorial(&overlay);
    tutorial.addTutorialStep(On("onTutorialClose", "one"));
    tutorial.addTutorialStep(On("onTutorialClose", "two"));
    MessageEventSystem::Broadcast("onTutorialClose");
    // Only the first step is taken, although the one behind it waits for the same name. With no
    // targets set, the spotlight and the hand are still called, with an empty list and no target.
    EXPECT_EQ(overlay.Take(), "Show one @centre | Allow 0 | Spotlight | Hand none 0");
    MessageEventSystem::Broadcast("onTutorialClose");
    EXPECT_EQ(overlay.Take(), "Show two @centre | Allow 0 | Spotlight | Hand none 0");
}

TEST_F(TutorialManagerTest, CloseStepRunsItsCallbackThenClosesAndTheCloseShowsTheNextStep) {
    Manager tutorial(&overlay);
    Step close = On("gameplayStep:2");
    close.isCloseTutorial = true;
    // A close step ignores its message: the expected line below holds the callback and Close but
    // no Show.
    close.message = "never shown";
    close.doCallBack = [&] { overlay.calls.push_back("callback"); };
    tutorial.addTutorialStep(close);
    Step explain = On("onTutorialClose", "A tile is 'free' when ...");
    explain.delayShowing = 0.5f;
    explain.messagePosition = "top";
    explain.doCallBack = [&] { overlay.calls.push_back("explain callback"); };
    tutorial.addTutorialStep(explain);

    MessageEventSystem::Broadcast("gameplayStep:2");
    // The close broadcasts "onTutorialClose", which takes the next step; it waits 0.5 s.
    EXPECT_EQ(overlay.Take(), "callback | Close");
    // A delayed step leaves the queue when its event arrives, not when it is shown, so the queue
    // is already empty during the 0.5 s wait.
    EXPECT_FALSE(tutorial.hasTutorial());
    overlay.Advance(0.4f);
    EXPECT_EQ(overlay.Take(), "");
    overlay.Advance(0.1f);
    // The callback of a delayed step waits along with it: it is missing from the earlier Takes and
    // runs just before Show.
    EXPECT_EQ(overlay.Take(),
              "explain callback | Show A tile is 'free' when ... @top | Allow 0 | Spotlight | Hand none 0");
}

TEST_F(TutorialManagerTest, ClosableInvisibleAndRotatedHandAreHandedOn) {
    Manager tutorial(&overlay);
    Step bomb = On("onGameplayStart", "Try this powerup! It removes 5 pairs.");
    bomb.messagePosition = "mid";
    bomb.target = {"bombButton", "extra"};
    bomb.handTarget = "bombButton";
    bomb.handRotation = 180;
    bomb.allowClickToClose = true;
    tutorial.addTutorialStep(bomb);
    MessageEventSystem::Broadcast("onGameplayStart");
    EXPECT_EQ(
        overlay.Take(),
        "Show Try this powerup! It removes 5 pairs. @mid | Allow 1 | Spotlight bombButton extra | Hand bombButton 180");
}

TEST_F(TutorialManagerTest, DisposeLeavesTheBusAndDropsADelayedStep) {
    auto tutorial = std::make_unique<Manager>(&overlay);
    Step late = On("onFreeBear", "Great job! Now free up the other gummy bears!");
    late.delayShowing = 0.5f;
    tutorial->addTutorialStep(late);
    tutorial->addTutorialStep(On("onFreeBear", "never"));
    MessageEventSystem::Broadcast("onFreeBear");
    // The first step has been taken and waits in the overlay; the second is still in the queue.
    EXPECT_EQ(overlay.later.size(), 1u);
    tutorial->Dispose();
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 0u);
    // This passes the 0.5 s due time, so the recorder does run the stored call. After Dispose that
    // call must do nothing.
    overlay.Advance(1);
    MessageEventSystem::Broadcast("onFreeBear");
    EXPECT_EQ(overlay.Take(), "");
    // Destroying a disposed manager does not unregister anyone else.
    Manager other(&overlay);
    // The count stays at 1 because the remaining handler belongs to the other manager.
    tutorial.reset();
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 1u);
}

// A screen that goes away destroys its manager: a delayed step of that manager never
// shows, while the same step of a manager still there does.
TEST_F(TutorialManagerTest, ADestroyedManagersDelayedStepNeverShowsAndAnotherOneStillDoes) {
    auto gone = std::make_unique<Manager>(&overlay);
    Manager kept(&overlay);
    Step late = On("onMatchGold", "gone");
    late.delayShowing = 0.5f;
    gone->addTutorialStep(late);
    late.message = "kept";
    kept.addTutorialStep(late);
    MessageEventSystem::Broadcast("onMatchGold");
    ASSERT_EQ(overlay.later.size(), 2u);
    // The overlay still holds the delayed call of the destroyed manager, so that call must find
    // out that its manager is gone before touching it.
    gone.reset();
    overlay.Advance(0.25f);
    EXPECT_EQ(overlay.Take(), "");  // not yet due
    overlay.Advance(0.5f);
    EXPECT_EQ(overlay.Take(), "Show kept @centre | Allow 0 | Spotlight | Hand none 0");
}

TEST_F(TutorialManagerTest, ClearDropsTheRestAndTwoManagersHearEveryEventInOrder) {
    RecordingPresenter second;
    Manager a(&overlay), b(&second);
    a.addTutorialStep(On("onLoadMapComplete", "a1"));
    a.addTutorialStep(On("onPage:2", "a2"));
    b.addTutorialStep(On("onLoadMapComplete", "b1"));
    a.addTutorialStep(On("never"));
    MessageEventSystem::Broadcast("onLoadMapComplete");
    EXPECT_EQ(overlay.calls.front(), "Show a1 @centre");
    EXPECT_EQ(second.calls.front(), "Show b1 @centre");
    a.clearTut();
    EXPECT_FALSE(a.hasTutorial());
    // Drops the lines left by "a1", so the check below concerns "onPage:2" alone.
    overlay.calls.clear();
    MessageEventSystem::Broadcast("onPage:2");
    EXPECT_TRUE(overlay.calls.empty());
}

TEST_F(TutorialManagerTest, CallbackMayQueueAndBroadcastInTurn) {
    Manager tutorial(&overlay);
    Step first = On("onGameplayStart");
    first.doCallBack = [&] {
        Step next = On("next", "queued by the callback");
        tutorial.addTutorialStep(next);
        // By now the running step is out of the queue, so "next" is at the front and is shown in
        // full inside this nested broadcast. The outer step then goes on with its own spotlight
        // and hand, which gives the last two entries of the expected line.
        MessageEventSystem::Broadcast("next");
    };
    tutorial.addTutorialStep(first);
    MessageEventSystem::Broadcast("onGameplayStart");
    EXPECT_EQ(overlay.Take(),
              "Show queued by the callback @centre | Allow 0 | Spotlight | Hand none 0 | Spotlight | Hand none 0");
}

TEST_F(TutorialManagerTest, WithoutAnOverlayOnlyTheCallbacksRun) {
    // No overlay is given, so the pointer stays null until it is set further down.
    Manager tutorial;
    int runs = 0;
    Step s = On("go", "text");
    s.doCallBack = [&runs] { ++runs; };
    Step c = On("go");
    c.isCloseTutorial = true;
    c.doCallBack = [&runs] { ++runs; };
    tutorial.addTutorialStep(s);
    tutorial.addTutorialStep(c);
    MessageEventSystem::Broadcast("go");
    MessageEventSystem::Broadcast("go");
    // One run from the ordinary step and one from the close step, each taken by its own "go".
    EXPECT_EQ(runs, 2);
    // The overlay may be attached after construction; steps taken from here on use it.
    tutorial.tutPresenter = &overlay;
    tutorial.addTutorialStep(On("go", "now shown"));
    MessageEventSystem::Broadcast("go");
    EXPECT_EQ(overlay.calls.front(), "Show now shown @centre");
}

}  // namespace
}  // namespace Mahjong
