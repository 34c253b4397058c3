/*
 * Checks the node tree by building small trees, stepping frames by hand and reading back a log,
 * positions or flags. Recorder behaviours append to the vector g_log points at, so tests that add
 * one set g_log first and clear it before their local vector dies. The later tests cover callbacks
 * that throw and an update that clears the whole scene.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class SceneGraphTest : public EngineTest {};

// Points at a local vector of the running test. Awake, Start and Update write through it
// unchecked, so it must be set before a Recorder is added.
std::vector<std::string>* g_log = nullptr;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void Awake() override { g_log->push_back(name_ + " awake"); }
    void Start() override { g_log->push_back(name_ + " start"); }
    void Update(float) override {
        g_log->push_back(name_ + " update");
        if (destroySelfOnUpdate) GetNode()->Destroy();
    }
    void OnDestroy() override {
        // A node the test leaves behind can be destroyed after g_log is cleared, hence the null
        // check.
        if (g_log) g_log->push_back(name_ + " destroyed");
    }
    bool destroySelfOnUpdate = false;

private:
    std::string name_;
};

// Idle behaviours that never step leave the loop free to sleep.
class Quiet : public Behaviour {};

TEST_F(SceneGraphTest, LifecycleRunsInOrderAndStartWaitsForTheCreatorToReturn) {
    std::vector<std::string> log;
    g_log = &log;
    Node* n = Node::Create("n");
    auto* r = n->AddBehaviour<Recorder>("a");
    r->destroySelfOnUpdate = false;
    // Awake runs inside AddBehaviour, so its entry precedes this one; Start waits for the next
    // step.
    log.push_back("creator returns");
    game().Step();
    game().Step();
    r->destroySelfOnUpdate = true;
    // Taken while n is still alive: after the step below, only the reference can be asked about
    // the node.
    NodeRef ref = n->Ref();
    game().Step();
    EXPECT_FALSE(ref.Alive());
    const std::vector<std::string> expected = {"a awake", "creator returns", "a start", "a update",
                                               "a update", "a update", "a destroyed"};
    EXPECT_EQ(log, expected);
    g_log = nullptr;
}

TEST_F(SceneGraphTest, DestructionIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;
    g_log = &log;
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    child->AddBehaviour<Recorder>("child");
    game().Step();
    NodeRef childRef = child->Ref();
    parent->Destroy();
    // Still there (and findable by its owner) until the frame ends, but marked.
    EXPECT_TRUE(childRef.Alive());
    // Destroying the parent marks the child at once, though the child stays alive until the step.
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(game().GetWorld().FindByName("parent"), nullptr);
    game().Step();
    EXPECT_FALSE(childRef.Alive());
    EXPECT_EQ(game().GetWorld().RootCount(), 0u);
    EXPECT_EQ(log.back(), "child destroyed");
    // The child's behaviour did not update in the frame its node was being destroyed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "child update"), 1);
    g_log = nullptr;
}

TEST_F(SceneGraphTest, InactiveNodesWaitToStartAndDoNotUpdate) {
    std::vector<std::string> log;
    g_log = &log;
    Node* n = Node::Create("n");
    n->SetActive(false);
    n->AddBehaviour<Recorder>("r");
    game().StepFrames(2);
    // Awake comes even on an inactive node, while Start and Update are held back for both frames.
    EXPECT_EQ(log, (std::vector<std::string>{"r awake"}));
    n->SetActive(true);
    game().Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r awake", "r start", "r update"}));
    g_log = nullptr;
}

TEST_F(SceneGraphTest, WorldTransformsFollowTheHierarchy) {
    Node* layer = Node::Create("layer");
    layer->SetLocalPosition({-0.2f, 0.2f, -2});
    layer->SetLocalScale({2, 2, 1});
    Node* tile = Node::Create("tile", layer);
    // Scaled by the layer and then offset, this lands at x = -0.2 + 2 * 0.45 = 0.7 and y = 0.2 - 2
    // * 0.7 = -1.2; z has scale 1.
    tile->SetLocalPosition({0.45f, -0.7f, 1 - 1.15f / 1000});
    const Vec3 w = tile->WorldPosition();
    EXPECT_NEAR(w.x, -0.2f + 0.9f, 1e-5);
    EXPECT_NEAR(w.y, 0.2f - 1.4f, 1e-5);
    EXPECT_NEAR(w.z, -2 + 1 - 1.15f / 1000, 1e-6);
    layer->SetRotation(90);
    EXPECT_NEAR(tile->WorldPosition().x, -0.2f + 1.4f, 1e-5);  // (0.9, -1.4) turned a quarter
    EXPECT_NEAR(tile->WorldPosition().y, 0.2f + 0.9f, 1e-5);
    // The layer is now turned and scaled, so the setter has to undo both: the offset (3.2, 3.8)
    // turns back to (3.8, -3.2) and halves to a local (1.9, -1.6).
    tile->SetWorldPosition({3, 4, 5});
    EXPECT_NEAR(tile->WorldPosition().x, 3, 1e-5);
    EXPECT_NEAR(tile->WorldPosition().y, 4, 1e-5);
    EXPECT_NEAR(tile->WorldPosition().z, 5, 1e-5);
    // Reparenting can keep the world position.
    Node* other = Node::Create("other");
    other->SetLocalPosition({1, 1, 1});
    tile->SetParent(other, true);
    EXPECT_NEAR(tile->WorldPosition().x, 3, 1e-5);
    // The new parent is neither turned nor scaled, so a kept world x of 3 is a local 3 - 1 = 2.
    EXPECT_NEAR(tile->LocalPosition().x, 2, 1e-5);
    EXPECT_EQ(layer->ChildCount(), 0u);
    EXPECT_EQ(other->Find("tile"), tile);
    // Tints multiply down the tree.
    other->SetColor({0.5f, 1, 1, 0.5f});
    tile->SetColor({1, 0.5f, 1, 1});
    EXPECT_EQ(tile->WorldColor(), (Color{0.5f, 0.5f, 1, 0.5f}));
}

TEST_F(SceneGraphTest, OnlyBehavioursWithWorkKeepTheLoopAwake) {
    Node* n = Node::Create("n");
    n->AddBehaviour<Quiet>();
    game().Step();
    EXPECT_TRUE(game().Idle());
    std::vector<std::string> log;
    g_log = &log;
    auto* r = n->AddBehaviour<Recorder>("r");
    // Adding r ends the idle state at once, before a frame has run.
    EXPECT_FALSE(game().Idle());
    game().Step();
    r->SetWantsUpdate(false);
    EXPECT_TRUE(game().Idle());
    g_log = nullptr;
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

class Faulty : public engine::Behaviour {
public:
    void Update(float) override { throw std::runtime_error("broken behaviour"); }
};
class Counting : public engine::Behaviour {
public:
    void Update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(SceneGraphTest, AThrowingCallbackIsLoggedAndTheGameGoesOn) {
    Mahjong::LogCapture capture;
    engine::Node::Create("bad")->AddBehaviour<Faulty>();
    auto* good = engine::Node::Create("good")->AddBehaviour<Counting>();
    engine::Node* moved = engine::Node::Create("moved");
    // The four steps must cover the tween's 0.5 seconds, or its callback would not be reached.
    auto tween = engine::Tween::MoveX(moved, 1, 0.5f)->OnComplete([] { throw std::runtime_error("bad callback"); });
    engine::Dispatcher::Instance().Post([] { throw std::runtime_error("bad post"); });
    game().StepFrames(4);
    // One count per step: the exceptions thrown in these frames cost the good behaviour no update.
    EXPECT_EQ(good->updates, 4);
    EXPECT_TRUE(capture.Contains("Update of \"bad\" failed: broken behaviour"));
    EXPECT_TRUE(capture.Contains("bad callback"));
    EXPECT_TRUE(capture.Contains("a posted call failed: bad post"));
    // The tween still ends, with its node on the target, although its completion callback threw.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FLOAT_EQ(moved->WorldPosition().x, 1);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

class ClearsTheScene : public engine::Behaviour {
public:
    void Update(float) override { GetNode()->GetWorld().DestroyScene(); }
};

TEST_F(SceneGraphTest, ClearingTheSceneFromAnUpdateTakesEffectAtTheFrameEnd) {
    std::vector<std::string> log;
    g_log = &log;
    engine::Node::Create("clearer")->AddBehaviour<ClearsTheScene>();
    for (int i = 0; i < 5; ++i)
        engine::Node::Create("n" + std::to_string(i))->AddBehaviour<Recorder>("r" + std::to_string(i));
    game().Step();
    EXPECT_EQ(game().GetWorld().RootCount(), 0u);
    // Six roots go but only five entries appear, because the clearer carries no Recorder.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("destroyed") != std::string::npos; }),
              5);
    g_log = nullptr;
}

}  // namespace
}  // namespace enginetest
