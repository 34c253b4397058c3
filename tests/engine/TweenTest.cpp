/*
 * Moves nodes with tweens and sequences in fixed time steps and compares values and callback order
 * with numbers worked out by hand. The first frame after a tween is made only starts it, so n
 * frames bring it to n - 1 steps of time: three frames of 0.25 s mean t = 0.5. A sequence places
 * tweens and callbacks on a timeline of its own and drives them from there. Other tests cover
 * pausing, killing, destroyed targets and tweens changed from inside callbacks.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

// ---- easing curves

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, CurvesAtChosenPoints) {
    // Worked points: InOutCubic at 0.25 is 4 * 0.25 cubed = 0.0625, and InBack is below zero at
    // its middle because it first pulls back.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 1.f, 1.f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutQuad, 0.f, 0.f},        {Ease::OutElastic, 1.f, 1.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << "ease " << int(c.ease) << " at " << c.t;
    // Out-back with a large overshoot passes the end before settling (0.25 * (6 * -0.5 + 5) + 1).
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 5.f), 1.5f, 1e-5f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(EaseFromName("OutBounce"), Ease::OutBounce);
    // An unknown name gives an empty optional, not the default curve.
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

class TweenTest : public EngineTest {};

TEST_F(TweenTest, ValuesFollowTheirCurveOnGameTime) {
    // Steps of 0.25 s: the first frame starts the tweens, each later one advances them.
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Node* c = Node::Create("c");
    Tween::MoveX(a, 8, 1.0f)->SetEase(Ease::Linear);
    Tween::MoveX(b, 8, 1.0f);  // default curve
    Tween::MoveX(c, 8, 1.0f)->SetEase(Ease::OutBounce);
    game().Step();
    EXPECT_FLOAT_EQ(a->WorldPosition().x, 0);
    game().Step();
    game().Step();  // t = 0.5
    // Half way in time, the linear one is at 8 * 0.5 = 4 and the default OutQuad at 8 * 0.75 = 6.
    EXPECT_NEAR(a->WorldPosition().x, 4, 1e-4);
    EXPECT_NEAR(b->WorldPosition().x, 6, 1e-4);
    EXPECT_NEAR(c->WorldPosition().x, 8 * 0.765625f, 1e-4);
    game().StepFrames(2);  // t = 1
    EXPECT_FLOAT_EQ(a->WorldPosition().x, 8);
    EXPECT_FLOAT_EQ(c->WorldPosition().x, 8);
    EXPECT_TRUE(game().Idle());
}

TEST_F(TweenTest, DelayLoopsTimeScaleAndColour) {
    Node* n = Node::Create("n");
    // The delay comes before the fade's own time, so it runs from 0.5 s to 1.0 s.
    Tween::Fade(n, 0, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    Node* y = Node::Create("yoyo");
    Tween::LocalMoveY(y, 1, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    game().Step();                  // start
    game().StepFrames(2);           // t = 0.5: the delay has just passed
    EXPECT_FLOAT_EQ(n->Alpha(), 1);
    EXPECT_FLOAT_EQ(y->LocalPosition().y, 1);  // end of the first loop
    game().SetTimeScale(0.5f);
    game().Step();  // game time advances 0.125
    // 0.125 s is a quarter of the 0.5 s fade, so alpha has dropped from 1 to 0.75; the yoyo is
    // equally far into its way back.
    EXPECT_NEAR(n->Alpha(), 0.75f, 1e-4);
    EXPECT_NEAR(y->LocalPosition().y, 0.75f, 1e-4);  // on its way back
    game().SetTimeScale(0);  // paused: nothing moves, and the loop may sleep
    game().Step();
    EXPECT_NEAR(n->Alpha(), 0.75f, 1e-4);
    EXPECT_TRUE(game().Idle());
    game().SetTimeScale(1);
    EXPECT_FALSE(game().Idle());
    // Only 0.375 s is left for both, so four frames of 0.25 s are more than enough.
    game().StepFrames(4);
    EXPECT_FLOAT_EQ(n->Alpha(), 0);
    EXPECT_FLOAT_EQ(y->LocalPosition().y, 0);  // a yoyo of two loops ends where it began
}

// Appends, joins, inserts and callbacks fire in timeline order, whatever the frame step.
class SequenceOrder : public EngineTest, public ::testing::WithParamInterface<double> {};

TEST_P(SequenceOrder, AppendJoinInsertAndCallbacks) {
    StartEngine(GetParam());
    std::vector<std::string> log;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    Node* c = Node::Create("c");
    // The timeline built below: a and b from 0 to 0.3, c from 0.3 to 0.6, an interval up to 0.8,
    // then the last callback at 0.8.
    auto seq = Sequence::Create();
    seq->Append(Tween::MoveX(a, -2, 0.3f)->OnComplete([&] { log.push_back("a"); }));
    seq->Join(Tween::MoveX(b, 2, 0.3f)->OnComplete([&] { log.push_back("b"); }));
    seq->Append(Tween::MoveY(c, 1, 0.3f)->SetEase(Ease::OutBounce)->OnComplete([&] { log.push_back("c"); }));
    // The time counts from the start of the sequence, not from the last append, so this fires
    // while c is still moving, and nothing after it shifts.
    seq->InsertCallback(0.4f, [&] { log.push_back("at 0.4"); });
    seq->Insert(0.0f, Tween::Value(0, 1, 0.1f, [](float) {})->OnComplete([&] { log.push_back("insert 0-0.1"); }));
    seq->AppendInterval(0.2f);
    seq->AppendCallback([&] { log.push_back("after interval"); });
    seq->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->TotalDuration(), 0.8f);
    // At 1/60 s the 0.8 s take 48 frames after the starting one; the limit of 100 only stops a
    // sequence that never ends.
    for (int i = 0; i < 100 && seq->IsActive(); ++i) game().Step();
    // a and b end at the same moment and report in the order they were added.
    const std::vector<std::string> expected = {"insert 0-0.1", "a", "b", "at 0.4", "c", "after interval", "done"};
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(a->WorldPosition().x, -2);
    EXPECT_FLOAT_EQ(b->WorldPosition().x, 2);
    EXPECT_FLOAT_EQ(c->WorldPosition().y, 1);
}

// With 2.0 s the whole sequence fits inside one frame, so its callbacks can't rely on falling in
// separate frames to keep their order.
INSTANTIATE_TEST_SUITE_P(Steps, SequenceOrder, ::testing::Values(0.05, 1.0 / 60.0, 0.25, 2.0));

TEST_F(TweenTest, PlacedTweensWaitForTheirSlotAndStartFromWhereTheyAre) {
    StartEngine(0.1);
    Node* n = Node::Create("n");
    auto seq = Sequence::Create();
    seq->Append(Tween::MoveX(n, 1, 0.2f)->SetEase(Ease::Linear));
    // Appended: it does not run on its own, and starts from x = 1 where the first left it.
    seq->Append(Tween::MoveX(n, 3, 0.2f)->SetEase(Ease::Linear));
    game().Step();
    game().Step();  // 0.1
    EXPECT_NEAR(n->WorldPosition().x, 0.5f, 1e-4);
    game().StepFrames(2);  // 0.3
    // At 0.3 s the second tween is half way from 1 to 3. Had it taken its start from x = 0 when it
    // was created, this would be 1.5.
    EXPECT_NEAR(n->WorldPosition().x, 2.f, 1e-4);
}

TEST_F(TweenTest, NestedSequencesKeepTheirOrder) {
    StartEngine(0.1);
    std::vector<std::string> log;
    auto inner = Sequence::Create();
    inner->AppendCallback([&] { log.push_back("inner start"); });
    inner->AppendInterval(0.3f);
    inner->AppendCallback([&] { log.push_back("inner end"); });
    auto outer = Sequence::Create();
    outer->AppendCallback([&] { log.push_back("outer start"); });
    outer->AppendInterval(0.2f);
    outer->Append(inner);
    // Joins the item appended last, so it fires at 0.2 s, when the inner sequence begins, and not
    // when that ends at 0.5 s. The inner sequence's own first callback comes before it.
    outer->JoinCallback([&] { log.push_back("beside inner"); });
    outer->AppendCallback([&] { log.push_back("outer end"); });
    outer->AppendInterval(0.3f);
    outer->JoinCallback([&] { log.push_back("with the last interval"); });  // at 0.5, not 0.8
    outer->AppendCallback([&] { log.push_back("after it"); });
    // Twenty frames of 0.1 s go well past the end at 0.8 s, so a callback that fired twice would
    // show up in the log.
    for (int i = 0; i < 20; ++i) game().Step();
    const std::vector<std::string> expected = {"outer start", "inner start",           "beside inner", "inner end",
                                               "outer end",   "with the last interval", "after it"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(inner->IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    StartEngine(0.25);
    Node* stopped = Node::Create("stopped");
    Node* finished = Node::Create("finished");
    int stoppedDone = 0, finishedDone = 0, seqDone = 0;
    std::vector<std::string> log;
    Tween::MoveX(stopped, 10, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++stoppedDone; });
    Tween::MoveX(finished, 10, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++finishedDone; });
    auto seq = Sequence::Create();
    seq->Append(Tween::Scale(finished, 2, 1.0f));
    seq->InsertCallback(0.5f, [&] { log.push_back("half"); });
    seq->AppendCallback([&] { log.push_back("end"); });
    seq->OnComplete([&] { ++seqDone; });
    // Ties the sequence to the node, so that Kill with that node finds it.
    seq->SetTarget(finished);
    game().StepFrames(3);  // t = 0.5
    // Without completion the node stays where it was, at 10 * 0.5 = 5, and OnComplete is not
    // called.
    EXPECT_EQ(Tweens::Kill(stopped), 1);
    // Counts the move and the sequence; the scale tween inside the sequence is not counted apart.
    // Completing jumps both to their ends and runs the callbacks still due.
    EXPECT_EQ(Tweens::Kill(finished, true), 2);
    EXPECT_NEAR(stopped->WorldPosition().x, 5, 1e-4);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_FLOAT_EQ(finished->WorldPosition().x, 10);
    EXPECT_FLOAT_EQ(finished->LocalScale().x, 2);
    EXPECT_EQ(finishedDone, 1);
    EXPECT_EQ(seqDone, 1);
    const std::vector<std::string> expected = {"half", "end"};
    EXPECT_EQ(log, expected);
    game().StepFrames(4);  // nothing runs again
    EXPECT_NEAR(stopped->WorldPosition().x, 5, 1e-4);
    EXPECT_EQ(finishedDone, 1);
    EXPECT_EQ(seqDone, 1);
}

TEST_F(TweenTest, ATweenOfADestroyedNodeStopsQuietly) {
    Node* n = Node::Create("n");
    int done = 0;
    auto t = Tween::Move(n, {5, 5, 0}, 1.0f)->OnComplete([&] { ++done; });
    game().Step();
    n->Destroy();
    // Long enough for the 1 s tween to have finished, so a count of 0 shows that losing its node
    // ended it without calling OnComplete.
    game().StepFrames(6);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Node* n = Node::Create("n");
    int second = 0;
    auto first = Tween::MoveX(n, 1, 0.25f);
    first->OnComplete([&, n] {
        Tweens::Kill(n);  // killing from inside its own callback is safe
        // The first tween completes in frame 2, which leaves four frames for this 0.25 s one. It
        // is made after the kill, so the kill does not touch it.
        Tween::MoveY(n, 1, 0.25f)->OnComplete([&] { ++second; });
    });
    game().StepFrames(6);
    EXPECT_FLOAT_EQ(n->WorldPosition().x, 1);
    EXPECT_FLOAT_EQ(n->WorldPosition().y, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace enginetest
