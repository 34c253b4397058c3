/*
 * Loads scenes by name through the scene manager and checks when the old nodes go, when the new
 * ones come and when the caller is told. A load is only requested by the call; stepping frames
 * carries it out. Marker behaviours write their lifecycle into the fixture's log, which makes the
 * order of a scene change comparable as a list. Other tests chain loads, ask for an unknown name
 * and hold a load back with a gate.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

std::vector<std::string>* g_log = nullptr;

class Marker : public Behaviour {
public:
    explicit Marker(std::string name) : name_(std::move(name)) {}
    void Awake() override { g_log->push_back(name_ + " awake"); }
    void Start() override { g_log->push_back(name_ + " start"); }
    // Unlike the other callbacks this one can run during teardown, so g_log must still be set
    // then.
    void OnDestroy() override { g_log->push_back(name_ + " destroyed"); }

private:
    std::string name_;
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The base goes first so that nodes destroyed by it can still log; clearing g_log earlier
        // would make OnDestroy write through null.
        EngineTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(SceneTest, ALoadReplacesTheSceneKeepsSurvivorsAndReportsOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the prepare function writes it on another thread while the test reads it on
    // the main one.
    std::atomic<bool> preparedOffMain{false};
    game().Scenes().Register("Home", [] {
        Node::Create("homeThing")->AddBehaviour<Marker>("home");
        Node* changer = Node::Create("changer");
        changer->AddBehaviour<Marker>("changer");
        changer->SurviveSceneChanges();
    });
    game().Scenes().Register("GamePlay", SceneDefinition{
                                             [&] { preparedOffMain = std::this_thread::get_id() != mainThread; },
                                             [] { Node::Create("board")->AddBehaviour<Marker>("board"); }});
    game().Scenes().LoadScene("Home");
    game().StepFrames(2);
    ASSERT_EQ(game().Scenes().ActiveScene(), "Home");
    // Drops the awake and start entries of Home, leaving only what the second load causes.
    log.clear();

    auto load = game().Scenes().LoadSceneAsync("GamePlay");
    std::thread::id notifiedOn;
    load->OnCompleted([&](SceneLoad& l) {
        notifiedOn = std::this_thread::get_id();
        log.push_back("completed " + l.Name());
        // The new scene is in place when the notice comes.
        EXPECT_NE(Engine::Instance().GetWorld().FindByName("board"), nullptr);
        EXPECT_EQ(Engine::Instance().GetWorld().FindByName("homeThing"), nullptr);
    });
    // Preparation takes an unknown number of frames; the cap of 200 turns a stuck load into a
    // failure instead of a hang.
    for (int i = 0; i < 200 && !load->IsDone(); ++i) game().Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_TRUE(preparedOffMain);
    EXPECT_EQ(notifiedOn, mainThread);
    // The notice comes before the new nodes start, so one more frame is needed for "board start".
    game().Step();
    EXPECT_EQ(game().Scenes().ActiveScene(), "GamePlay");
    // The absence of "changer destroyed" matters as much as the order: the surviving node keeps
    // its behaviour too.
    const std::vector<std::string> expected = {"home destroyed", "board awake", "completed GamePlay", "board start"};
    EXPECT_EQ(log, expected);
    EXPECT_NE(game().GetWorld().FindByName("changer"), nullptr);
}

TEST_F(SceneTest, ASceneMayAskForTheNextOneInsideItsOwnCallback) {
    int builtB = 0;
    game().Scenes().Register("A", [] { Node::Create("a"); });
    game().Scenes().Register("B", [&] {
        ++builtB;
        Node::Create("b");
    });
    auto first = game().Scenes().LoadScene("A");
    // Asks for B while A's load is still reporting its completion; the request must be neither
    // lost nor carried out twice, hence the count of 1 below.
    first->OnCompleted([](SceneLoad&) { SceneManager::Instance().LoadScene("B"); });
    game().StepFrames(4);
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(game().Scenes().ActiveScene(), "B");
    EXPECT_EQ(game().GetWorld().FindByName("a"), nullptr);
    EXPECT_NE(game().GetWorld().FindByName("b"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsAFailedLoadThatChangesNothing) {
    Mahjong::LogCapture capture;
    game().Scenes().Register("GamePlay", [] { Node::Create("board"); });
    game().Scenes().LoadScene("GamePlay");
    game().Step();
    bool notified = false;
    auto load = game().Scenes().LoadSceneAsync("Gameplay");  // differs in case: another name
    // Becomes true only if the callback runs and the load reports failure, so a missing notice
    // fails the test as well.
    load->OnCompleted([&](SceneLoad& l) { notified = l.Failed(); });
    game().StepFrames(2);
    EXPECT_TRUE(notified);
    EXPECT_TRUE(capture.Contains("\"Gameplay\" is not registered"));
    EXPECT_NE(game().GetWorld().FindByName("board"), nullptr);
    EXPECT_EQ(game().Scenes().ActiveScene(), "GamePlay");
}

// The browser fetches the pictures past the main menu's after its first frame: a load
// waits, frame after frame and busy, while the gate says no for its scene, and is built
// on the first frame the gate lets it; a scene the gate lets at once is not held.
TEST_F(SceneTest, ALoadWaitsWhileTheGateHoldsItsScene) {
    bool picturesIn = false;
    std::vector<std::string> asked;
    // The gate captures locals by reference, and copies each name so that the questions can be
    // counted later.
    game().Scenes().SetLoadGate([&](std::string_view scene) {
        asked.emplace_back(scene);
        return scene == "MainMenu" || picturesIn;
    });
    game().Scenes().Register("MainMenu", [] { Node::Create("menu"); });
    game().Scenes().Register("LevelSelect", [] { Node::Create("home"); });
    game().Scenes().LoadScene("MainMenu");
    game().Step();
    EXPECT_EQ(game().Scenes().ActiveScene(), "MainMenu");

    bool done = false;
    game().Scenes().LoadSceneAsync("LevelSelect")->OnCompleted([&](SceneLoad&) { done = true; });
    game().StepFrames(5);
    EXPECT_EQ(game().Scenes().ActiveScene(), "MainMenu");
    EXPECT_NE(game().GetWorld().FindByName("menu"), nullptr);
    EXPECT_TRUE(game().Scenes().Busy());
    EXPECT_FALSE(game().Idle());  // the frames go on, asking the gate again
    // Five frames must bring at least five questions: the gate's first refusal is not remembered.
    EXPECT_GE(std::count(asked.begin(), asked.end(), "LevelSelect"), 5);
    EXPECT_FALSE(done);

    picturesIn = true;
    game().StepFrames(2);
    EXPECT_EQ(game().Scenes().ActiveScene(), "LevelSelect");
    EXPECT_NE(game().GetWorld().FindByName("home"), nullptr);
    EXPECT_TRUE(done);
    // The gate refers to locals of this test, so it is removed before they go out of scope and the
    // fixture tears down.
    game().Scenes().SetLoadGate(nullptr);
}

}  // namespace
}  // namespace enginetest
