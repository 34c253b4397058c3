/*
 * Starts coroutines, tweens and posted calls on an engine that is stepped by hand, and checks in
 * which frame each piece of code runs. A routine runs inside Start up to its first wait; after
 * that it moves on only while the engine steps, so tests compare a counter or log with the number
 * of frames stepped. The routines and callbacks write to the tests' own locals by reference, so
 * those locals must outlive the last step that can resume them.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/sdl/SdlPlatform.h"

namespace enginetest {
namespace {

using namespace engine;

class RoutineTest : public EngineTest {};

struct Record {
    std::vector<std::pair<int, double>> steps;  // (step, game time when reached)
};

Routine Waits(Engine& game, Record& r, bool& flag) {
    r.steps.push_back({0, game.Time()});
    co_await NextFrame();
    r.steps.push_back({1, game.Time()});
    co_await WaitSeconds(0.5);
    r.steps.push_back({2, game.Time()});
    // The condition reads the test's variable by reference, so a change made between two steps is
    // seen at the next one.
    co_await WaitUntil([&flag] { return flag; });
    r.steps.push_back({3, game.Time()});
}

TEST_F(RoutineTest, WaitsForAFrameSecondsAndACondition) {
    StartEngine(0.1);
    Record r;
    bool flag = false;
    game().StepFrames(2);  // time 0.2
    Routines::Instance().Start(Waits(game(), r, flag));
    ASSERT_EQ(r.steps.size(), 1u);  // ran at once up to its first wait
    game().Step();                  // 0.3: the next frame
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_NEAR(r.steps[1].second, 0.3, 1e-6);
    // The wait began at 0.3, so it is due at 0.8; these four frames end at 0.7, one short of it.
    game().StepFrames(4);  // 0.7: not yet half a second later
    EXPECT_EQ(r.steps.size(), 2u);
    game().Step();  // 0.8
    ASSERT_EQ(r.steps.size(), 3u);
    EXPECT_NEAR(r.steps[2].second, 0.8, 1e-6);
    game().StepFrames(3);
    EXPECT_EQ(r.steps.size(), 3u);
    flag = true;
    game().Step();
    ASSERT_EQ(r.steps.size(), 4u);
    EXPECT_EQ(Routines::Instance().Count(), 0u);
}

// Counts once on starting and once per frame, so after n frames a live one shows n + 1. The loop
// has no exit: it ends only when something outside stops it.
Routine Counter(int& count) {
    while (true) {
        ++count;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, ARoutineOfANodeStopsWithItAndOneOfTheProcessLivesOn) {
    Node* owner = Node::Create("owner");
    int owned = 0, process = 0;
    owner->StartRoutine(Counter(owned));
    auto handle = Routines::Instance().Start(Counter(process));
    game().StepFrames(3);
    EXPECT_EQ(owned, 4);
    owner->Destroy();
    game().StepFrames(3);
    EXPECT_EQ(owned, 4);  // the frame that destroyed it was its last
    // 1 at the start plus 6 frames; destroying the node took nothing from this one because no node
    // owns it.
    EXPECT_EQ(process, 7);
    game().GetWorld().DestroyScene();  // a scene change does not touch it either
    game().Step();
    EXPECT_EQ(process, 8);
    EXPECT_TRUE(handle.IsRunning());
    handle.Stop();
    game().Step();
    EXPECT_EQ(process, 8);
    EXPECT_FALSE(handle.IsRunning());
}

Routine Inner(std::vector<int>& log) {
    log.push_back(2);
    co_await WaitSeconds(0.25);
    log.push_back(3);
}
// The tween pointer is taken by value, so the coroutine holds its own copy while suspended; the
// log is a reference and belongs to the test.
Routine Outer(std::vector<int>& log, TweenPtr tween) {
    log.push_back(1);
    co_await Inner(log);
    log.push_back(4);
    co_await WaitForTween(tween);
    log.push_back(5);
}

TEST_F(RoutineTest, AwaitsAnotherRoutineAndATween) {
    std::vector<int> log;
    Node* n = Node::Create("n");
    auto tween = Tween::MoveX(n, 1, 1.0f);
    Routines::Instance().Start(Outer(log, tween));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // One frame adds both 3 and 4: when the inner routine ends, the outer one goes on in the same
    // frame.
    game().Step();  // 0.25
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    game().StepFrames(3);
    EXPECT_EQ(log.size(), 4u);
    // The first frame only starts the tween, frames 2 to 4 bring it to 0.75 s and frame 5 to 1.0
    // s; the sixth is one to spare.
    game().StepFrames(2);  // the tween ends at 1.0 s after its start
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
}

Routine Fails() {
    // Waiting first makes the throw happen inside a later engine step and not inside Start.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorStopsOnlyThatRoutineAndIsLogged) {
    Mahjong::LogCapture capture;
    int count = 0;
    Routines::Instance().Start(Fails());
    Routines::Instance().Start(Counter(count));
    game().StepFrames(2);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, ACallPostedFromAnotherThreadRunsOnTheMainThreadBetweenFrames) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> posted{false};
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        Dispatcher::Instance().Post([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
        posted = true;
    });
    // After the join the call is certainly queued, so zero runs below means it is waiting, not
    // that it came late. The plain variables it writes need no lock, as it runs within Step on
    // this thread.
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_EQ(runs, 0);  // nothing runs until the next frame
    game().Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
    game().Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(RoutineTest, AnIdleLoopWakesForAPostedCall) {
    // A real-time loop with nothing to animate sleeps; a post from a thread wakes it.
    StartEngine(0);
    ASSERT_TRUE(game().Idle());
    bool ran = false;
    std::thread worker([&] {
        // The pause lets Run go to sleep first, so the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Dispatcher::Instance().Post([&] {
            ran = true;
            Engine::Instance().Quit();
        });
    });
    RunOptions run;
    run.maxSeconds = 30;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(game().Run(run), 0);
    worker.join();
    EXPECT_TRUE(ran);
    // It ended through the posted call, long before its 30 s limit, after few frames.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_LT(game().FrameCount(), 10u);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

engine::Routine StopsEverything(int& after) {
    co_await engine::NextFrame();
    engine::Routines::Instance().StopAll();
    engine::TweenManager::Instance().KillAll();
    // StopAll does not cut off the body that called it: that runs on to its next wait and is not
    // resumed from there, which leaves the count at 1.
    ++after;
    co_await engine::NextFrame();
    ++after;  // never reached: it was stopped too
}

TEST_F(RoutineTest, ARoutineMayStopEveryRoutineAndTweenFromInsideOne) {
    int after = 0, others = 0;
    engine::Routines::Instance().Start(StopsEverything(after));  // first: the others come after it
    for (int i = 0; i < 3; ++i) engine::Routines::Instance().Start(Counter(others));
    engine::Node* n = engine::Node::Create("n");
    auto tween = engine::Tween::MoveX(n, 1, 1.0f);
    engine::Tween::MoveY(n, 1, 1.0f)->OnUpdate([] { engine::TweenManager::Instance().KillAll(); });
    game().StepFrames(4);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine::Routines::Instance().Count(), 0u);
    // Four frames of 0.25 s bring a 1 s tween only to 0.75 s, so it is inactive because it was
    // killed, not because it finished.
    EXPECT_FALSE(tween->IsActive());
}

}  // namespace
}  // namespace enginetest
