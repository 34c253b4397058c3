// The gameplay animation sequences at chosen times, with a host that records what they
// ask for.

#include <cmath>

#include "BoardViewFixture.h"
#include "gameplay/anim/AnimationController.h"

namespace boardviewtest {
namespace {

using namespace Mahjong::Gameplay;
using Data::TileType;
using engine::Vec3;

constexpr int N = static_cast<int>(TileType::normal);

// One call to the host: at is engine time in seconds, and number holds the pitch or the score, 0
// for calls that have neither.
struct Event {
    std::string what;
    double at;
    int number = 0;
};

// Writes each call down instead of playing or showing anything. Texts are joined to the name, as
// in "toast:Shuffling...", so Count and Times need the full string; the screen positions of scores
// and texts are dropped.
class RecordingHost : public AnimationHost {
public:
    explicit RecordingHost(engine::Engine& e) : engine_(e) {}
    void PlayClick() override { add("click"); }
    void PlayCollideTiles(int pitch) override { add("collide", pitch); }
    void PlayFreeBear() override { add("freeBear"); }
    void PlayCelebrate() override { add("celebrate"); }
    void PlayShuffleSound() override { add("shuffleSound"); }
    void PlayStarMap() override { add("starMap"); }
    void PlayHighlightSound() override { add("highlight"); }
    void ShowToast(const std::string& text) override { add("toast:" + text); }
    void ShowScore(int score, engine::Vec2) override { add("score", score); }
    void ShowText(const std::string& text, engine::Vec2) override { add("text:" + text); }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            if (e.what == what) ++n;
        return n;
    }
    std::vector<double> Times(const std::string& what) const {
        std::vector<double> t;
        for (auto& e : events)
            if (e.what == what) t.push_back(e.at);
        return t;
    }
    std::vector<Event> events;

private:
    void add(std::string what, int number = 0) { events.push_back({std::move(what), engine_.Time(), number}); }
    engine::Engine& engine_;
};

// Puts an AnimationController on a node of its own and gives it the recording host. The fixture
// owns the host and hands over a plain pointer; gtest runs TearDown before the members are
// destroyed, so the host still exists during TearDown.
class AnimationTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        host_ = std::make_unique<RecordingHost>(game());
        auto* node = engine::Node::Create("AnimationController");
        anim_ = node->AddBehaviour<AnimationController>();
        anim_->SetHost(host_.get());
    }
    // A row of n normal tiles on layer 0.
    void ShowRow(int n, int layer = 0) {
        std::vector<std::vector<int>> records;
        // Twelve tiles to a row, two units apart: tile 12 goes to x 0, y 2. Values run from 1 to
        // 30 and then start again, so tile 1 has value 2.
        for (int i = 0; i < n; ++i) records.push_back({layer, (i % 12) * 2, (i / 12) * 2, N, 1 + i % 30, 0});
        ShowBoard(records);
    }
    std::unique_ptr<RecordingHost> host_;
    AnimationController* anim_ = nullptr;
};

constexpr double kFrameSlack = 0.025;  // a tween or wait begins on the frame after it is made

TEST_F(AnimationTest, OpeningMovesOneTileInPerFrameInIdOrderThenWaitsHalfASecond) {
    ShowRow(10);
    // Handed over in reverse, so the ascending order checked below has to come from the controller
    // and not from the list.
    std::vector<Tile*> shuffled(view_->tilesList.rbegin(), view_->tilesList.rend());
    const double start = Now();
    bool done = false;
    anim_->PlayAnimationBeginGame(shuffled, [&] { done = true; });
    // The first view moves in at once; one more every frame, in ascending ID.
    for (int frame = 0; frame < 10; ++frame) {
        // Counted before Step(): frame 0 already expects one moving tile, and frame 3 expects
        // four.
        int moving = 0;
        for (Tile* t : view_->tilesList)
            if (t->LastState() == Tile::STATE_MOVE_IN) ++moving;
        EXPECT_EQ(moving, frame + 1) << "frame " << frame;
        EXPECT_EQ(view_->tilesList[static_cast<std::size_t>(frame)]->LastState(), Tile::STATE_MOVE_IN);
        game().Step();
    }
    EXPECT_EQ(host_->Count("click"), 5) << "every other tile clicks";
    const double end = StepUntil([&] { return done; });
    EXPECT_NEAR(end - start, 10 * kStep + AnimationController::BEGIN_GAME_END_WAIT, kFrameSlack);
    StepSeconds(0.5);
    for (Tile* t : view_->tilesList) EXPECT_FLOAT_EQ(t->Visual()->LocalPosition().y, 0);
}

TEST_F(AnimationTest, APairFliesTogetherWhicheverWayRoundItIsGiven) {
    ShowBoard({{0, 0, 0, N, 5, 0}, {0, 8, 4, N, 5, 0}});
    SettleViews();
    Tile* left = view_->GetTile(0);
    Tile* right = view_->GetTile(804);
    left->PlayVisualSelect();
    right->PlayShakeEffect();  // touched while blocked a moment ago: the flight stops it
    StepSeconds(0.05);
    // The flight ends with both nodes destroyed, so the test holds them through NodeRef, which can
    // still be asked Alive() afterwards.
    engine::NodeRef l = left->GetNode()->Ref(), r = right->GetNode()->Ref();
    const Vec3 pl = left->GetNode()->WorldPosition(), pr = right->GetNode()->WorldPosition();
    const Vec3 mid{(pl.x + pr.x) / 2, (pl.y + pr.y) / 2, AnimationController::TOP_LAYER_DEPTH};
    // With false, RemoveTile takes the tile out of the board view but leaves its node, which the
    // animation still has to fly.
    ASSERT_TRUE(view_->RemoveTile(0, false));
    ASSERT_TRUE(view_->RemoveTile(804, false));
    bool done = false;
    const double start = Now();
    // The right tile comes first: the animation still treats the left one as tile1.
    anim_->PlayMatchTileAnimation(right, left, 30, 3, [&] { done = true; });
    EXPECT_EQ(left->FaceColor(), engine::Color::White()) << "unselected at once";
    // First leg, over after 0.3 s: each tile moves 2 units outwards from its own start and to the
    // middle height. The right one gets a z one unit smaller, so the two never share a depth here.
    StepUntil([&] { return Now() - start >= 0.3 + kStep; });
    EXPECT_NEAR(l->WorldPosition().x, pl.x - 2, 0.05);
    EXPECT_NEAR(r->WorldPosition().x, pr.x + 2, 0.05);
    EXPECT_NEAR(l->WorldPosition().y, mid.y, 0.05);
    EXPECT_NEAR(r->WorldPosition().y, mid.y, 0.05);
    EXPECT_FLOAT_EQ(l->WorldPosition().z, mid.z);
    EXPECT_FLOAT_EQ(r->WorldPosition().z, mid.z - 1);
    const double end = StepUntil([&] { return done; });
    // Second leg: the collide sound comes at 0.4 s, and at 0.6 s, when the callback runs, the
    // tiles are 0.7 to either side of the middle.
    EXPECT_NEAR(end - start, 0.6, kFrameSlack);
    EXPECT_NEAR(l->WorldPosition().x, mid.x - 0.7f, 0.02);
    EXPECT_NEAR(r->WorldPosition().x, mid.x + 0.7f, 0.02);
    EXPECT_FALSE(right->isPlayingShake);
    ASSERT_EQ(host_->Count("collide"), 1);
    EXPECT_EQ(host_->events[0].number, 2) << "pitch step is the multiplier less one";
    EXPECT_NEAR(host_->Times("collide")[0] - start, 0.4, kFrameSlack);
    ASSERT_EQ(host_->Count("score"), 1);
    StepSeconds(Tile::REMOVE_SECONDS + 0.05);
    EXPECT_FALSE(l.Alive());
    EXPECT_FALSE(r.Alive());
}

TEST_F(AnimationTest, FiveFreedBearsFlyHalfASecondApartEachWithItsScore) {
    ShowBoard({{0, 0, 0, 2, 0, 0}, {0, 2, 0, 2, 0, 0}, {0, 4, 0, 2, 0, 0}, {0, 6, 0, 2, 0, 0}, {0, 8, 0, 2, 0, 0}});
    SettleViews();
    std::vector<Tile*> bears(view_->tilesList.begin(), view_->tilesList.end());
    std::vector<engine::NodeRef> refs;
    for (Tile* b : bears) {
        refs.push_back(b->GetNode()->Ref());
        view_->RemoveTile(b->ID, false);
    }
    bool done = false;
    const double start = Now();
    // As the end of a turn does: the bears' sequence inside the turn's, then "onFreeBear".
    auto turn = engine::Sequence::Create();
    // The nested sequence has to hold back the turn's callback until its own bears are through;
    // 0.5f is the gap between two starts.
    turn->Append(anim_->PlayFreeMultipleBearClothAnimation(bears, 25, nullptr, nullptr, 0.5f));
    turn->AppendCallback([&] { done = true; });
    StepUntil([&] { return done; });
    const auto scores = host_->Times("score");
    ASSERT_EQ(scores.size(), 5u);
    // Bear i starts at 0.5 * i and scores when its flight ends, so the third score is due at 1.0 s
    // plus FREE_TILE_SECONDS.
    for (std::size_t i = 0; i < scores.size(); ++i)
        EXPECT_NEAR(scores[i] - start, 0.5 * double(i) + AnimationController::FREE_TILE_SECONDS, kFrameSlack) << i;
    for (auto& e : host_->events)
        if (e.what == "score") {
            EXPECT_EQ(e.number, 25);
        }
    EXPECT_EQ(host_->Count("freeBear"), 5);
    // The fifth bear starts at 4 * 0.5 = 2.0 s, and the turn has to wait at least about 0.3 s more
    // for it.
    EXPECT_GE(Now() - start, 2.3 - kFrameSlack) << "the turn goes on after the last bear";
    // The last bear is found by the name made from its ID (x 8 gives 800); its node still exists
    // when the turn goes on.
    EXPECT_LT(engine::Engine::Instance().GetWorld().FindByName("Tile800")->WorldPosition().z, -90.f)
        << "in flight above every layer";
    StepSeconds(Tile::REMOVE_SECONDS + 0.05);
    for (auto& ref : refs) EXPECT_FALSE(ref.Alive());
}

TEST_F(AnimationTest, HoneyTilesFlyIntoTheBag) {
    ShowBoard({{0, 0, 0, 7, 0, 0}, {0, 10, 0, 8, 0, 0}});
    SettleViews();
    Tile* honey = view_->GetTile(0);
    Tile* bag = view_->GetTile(1000);
    // Only the honey leaves the board view; the bag stays as the target of the flight.
    view_->RemoveTile(0, false);
    bool done = false;
    anim_->PlayFreeMultipleBearClothAnimation({honey}, 25, bag, [&] { done = true; }, 0.5f);
    StepSeconds(AnimationController::FREE_TILE_SECONDS + 0.02);
    // Shortly after the flight the honey is on the bag in x and y, has grown to double size and
    // still exists, while the callback has already come.
    const Vec3 p = honey->GetNode()->WorldPosition(), b = bag->GetNode()->WorldPosition();
    EXPECT_NEAR(p.x, b.x, 1e-3);
    EXPECT_NEAR(p.y, b.y, 1e-3);
    EXPECT_NEAR(honey->GetNode()->LocalScale().x, 2, 0.05);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, ShuffleOfTwelveTiles) {
    ShowRow(12);
    SettleViews();
    double shuffledAt = -1;
    bool done = false;
    const double start = Now();
    std::vector<int> outOrder;
    anim_->PlayAnimationShuffle(view_->tilesList, [&] { shuffledAt = Now(); }, [&] { done = true; });
    // Away: the highest ID first and alone, then five at a time.
    auto movingOut = [&] {
        int n = 0;
        for (Tile* t : view_->tilesList)
            if (t->LastState() == Tile::STATE_MOVE_OUT) ++n;
        return n;
    };
    // No Step() yet: the first tile starts inside the call itself. The counts then go 1, 6, 11,
    // 12, the last group being the single tile that is left.
    EXPECT_EQ(movingOut(), 1);
    EXPECT_EQ(view_->tilesList.back()->LastState(), Tile::STATE_MOVE_OUT);
    StepUntil([&] { return movingOut() > 1; });
    EXPECT_EQ(movingOut(), 6);
    StepUntil([&] { return movingOut() > 6; });
    EXPECT_EQ(movingOut(), 11);
    StepUntil([&] { return movingOut() > 11; });
    EXPECT_EQ(movingOut(), 12);
    StepUntil([&] { return done; });
    ASSERT_EQ(host_->Count("toast:Shuffling..."), 1);
    EXPECT_EQ(host_->Count("shuffleSound"), 1);
    // Four groups have three waits between them, and one longer pause constant follows before the
    // toast.
    const double away = 3 * AnimationController::SHUFFLE_STEP_WAIT + AnimationController::SHUFFLE_AWAY_WAIT;
    EXPECT_NEAR(host_->Times("toast:Shuffling...")[0] - start, away, 3 * kFrameSlack);
    // The tolerance grows with the number of waits in the chain, as each can start a frame late.
    EXPECT_NEAR(shuffledAt - start, away + AnimationController::SHUFFLE_TOAST_WAIT, 4 * kFrameSlack);
    EXPECT_EQ(host_->Count("click"), 3) << "three clicks on the way back in";
    for (Tile* t : view_->tilesList) EXPECT_EQ(t->LastState(), Tile::STATE_MOVE_IN);
}

TEST_F(AnimationTest, EightReplacedTilesTakeOnePointSixSeconds) {
    ShowRow(8);
    SettleViews();
    std::vector<Data::TilePtr> replaced;
    for (auto& t : board_.tilesList()) {
        // Changes the data alone; the views keep their old sprites until the animation reaches
        // them one by one, 8 * 0.2 s = 1.6 s in all.
        t->type = TileType::bomb;
        replaced.push_back(t);
    }
    bool done = false;
    const double start = Now();
    anim_->PlayAnimationReplaceTile(replaced, *view_, [&] { done = true; });
    StepSeconds(0.05);
    EXPECT_EQ(view_->tilesList[0]->tileImage->GetSprite()->name, "bombTileSprite");
    EXPECT_EQ(view_->tilesList[1]->tileImage->GetSprite()->name, "2") << "the next one waits 0.2 s";
    const double end = StepUntil([&] { return done; });
    EXPECT_NEAR(end - start, 1.6, kFrameSlack);
    EXPECT_EQ(host_->Count("starMap"), 8);
    for (Tile* t : view_->tilesList) EXPECT_EQ(t->tileImage->GetSprite()->name, "bombTileSprite");
}

TEST_F(AnimationTest, AddTimeShowsPlusOneMinuteForASecond) {
    bool done = false;
    const double start = Now();
    anim_->PlayAnimationAddTime([&] { done = true; });
    EXPECT_TRUE(anim_->EffectTime->IsPlaying());
    const double end = StepUntil([&] { return done; });
    EXPECT_NEAR(end - start, 1.0, kFrameSlack);
    EXPECT_EQ(host_->Count("text:+1 min"), 1);
    StepSeconds(0.2);
    EXPECT_FALSE(anim_->EffectTime->IsPlaying());
    EXPECT_FALSE(anim_->EffectTime->GetNode()->ActiveSelf());
}

TEST_F(AnimationTest, EffectsShowAndHide) {
    anim_->PlayEffectBomb();
    EXPECT_TRUE(anim_->EffectBomb->ActiveSelf());
    // The bomb effect is still on at 1.9 s and off at 2.05 s, so it has to end in between.
    StepSeconds(1.9);
    EXPECT_TRUE(anim_->EffectBomb->ActiveSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(anim_->EffectBomb->ActiveSelf());

    bool lit = false;
    anim_->playEffectLightFreeTiles([&] { lit = true; });
    EXPECT_EQ(host_->Count("highlight"), 1);
    StepUntil([&] { return lit; }, 3);
    // StepUntil also returns when its 3 s run out, so the flag is checked on its own.
    EXPECT_TRUE(lit);
    EXPECT_FALSE(anim_->EffectLight->GetNode()->ActiveSelf());

    anim_->PlayEffectWin();
    EXPECT_EQ(host_->Count("celebrate"), 1);
    EXPECT_TRUE(anim_->EffectWin->ActiveSelf());
}

TEST_F(AnimationTest, TheStarFliesToTheComboOrbAndStaysUntilHidden) {
    ShowBoard({{0, 0, 0, N, 1, 0}});
    SettleViews();
    auto* orb = engine::Node::Create("ComboOrb");
    orb->SetLocalPosition({3, 4, 0});
    // The star keeps its own depth: just x and y are taken from the orb, whose z is 0.
    const float z = anim_->EffectStar->WorldPosition().z;
    anim_->PlayEffectStar(view_->GetTile(0)->GetNode(), orb);
    EXPECT_TRUE(anim_->EffectStar->ActiveSelf());
    EXPECT_EQ(anim_->EffectStar->LocalScale().x, 0);
    // The scale goes from 0 past 1 and settles at 1: it is checked at 0.25 s on the overshoot and
    // at 0.55 s at rest.
    StepSeconds(0.25);
    EXPECT_GT(anim_->EffectStar->LocalScale().x, 1.0f) << "out-back overshoots on the way";
    StepSeconds(0.3);
    EXPECT_NEAR(anim_->EffectStar->WorldPosition().x, 3, 1e-3);
    EXPECT_NEAR(anim_->EffectStar->WorldPosition().y, 4, 1e-3);
    EXPECT_FLOAT_EQ(anim_->EffectStar->WorldPosition().z, z);
    EXPECT_FLOAT_EQ(anim_->EffectStar->LocalScale().x, 1);
    // Another second without input shows that the star does not vanish by itself after landing;
    // HideEffectStar switches it off.
    StepSeconds(1);
    EXPECT_TRUE(anim_->EffectStar->ActiveSelf());
    anim_->HideEffectStar();
    EXPECT_FALSE(anim_->EffectStar->ActiveSelf());
}

TEST_F(AnimationTest, TheBoardClearsOneTileAfterAnotherAtAWin) {
    ShowRow(10);
    SettleViews();
    std::vector<Tile*> rest(view_->tilesList.begin(), view_->tilesList.end());
    bool done = false;
    const double start = Now();
    anim_->PlayFreeMultipleTileAnimation(rest, 25, [&] { done = true; }, 0.032f);
    const double end = StepUntil([&] { return done; });
    const auto scores = host_->Times("score");
    ASSERT_EQ(scores.size(), 10u);
    // Unlike the bears, these tiles score as they start, with no flight before it: the tenth at 9
    // * 0.032 = 0.288 s.
    for (std::size_t i = 0; i < scores.size(); ++i) EXPECT_NEAR(scores[i] - start, 0.032 * double(i), kFrameSlack);
    EXPECT_EQ(host_->Count("freeBear"), 10);
    ASSERT_EQ(host_->Count("celebrate"), 1);
    // The celebration waits until the last tile is removed, and the callback follows
    // WIN_WAIT_SECONDS after that.
    const double lastRemoved = 9 * 0.032 + Tile::REMOVE_SECONDS;
    EXPECT_NEAR(host_->Times("celebrate")[0] - start, lastRemoved, kFrameSlack);
    EXPECT_NEAR(end - start, lastRemoved + AnimationController::WIN_WAIT_SECONDS, kFrameSlack);
}

TEST_F(AnimationTest, ACanvasOrbIsSeenThroughTheCamera) {
    auto* canvasNode = engine::Node::Create("Canvas");
    canvasNode->AddBehaviour<engine::Canvas>();
    auto* orb = engine::Node::Create("Orb", canvasNode);
    orb->SetLocalPosition({0, 960, 0});  // the top edge of the design area
    // A point 960 units up in the canvas has to come out at the upper edge of the camera's view,
    // which lies OrthographicSize (6 in the fixture) above its centre.
    const Vec3 w = anim_->WorldPointOf(orb);
    EXPECT_NEAR(w.x, cameraNode_->WorldPosition().x, 1e-3);
    EXPECT_NEAR(w.y, cameraNode_->WorldPosition().y + camera_->OrthographicSize(), 1e-3);
}

TEST_F(AnimationTest, SequencesOfAControllerThatIsGoneDoNothing) {
    ShowRow(4);
    SettleViews();
    bool shuffled = false, matched = false, added = false, freed = false;
    Tile* bear = view_->tilesList[2];
    anim_->PlayAnimationShuffle(view_->tilesList, nullptr, [&] { shuffled = true; });
    anim_->PlayMatchTileAnimation(view_->tilesList[0], view_->tilesList[1], 10, 1, [&] { matched = true; });
    anim_->PlayAnimationAddTime([&] { added = true; });
    // This outer sequence is made by the test, not by the controller, yet the controller's part
    // inside it must not call back either.
    auto turn = engine::Sequence::Create();
    turn->Append(anim_->PlayFreeMultipleBearClothAnimation({bear}, 25, nullptr, [&] { freed = true; }, 0.5f));
    anim_->GetNode()->Destroy();
    // Long enough for the pair (0.6 s) and the added minute (1 s) to have called back if they were
    // still running.
    StepSeconds(3);
    EXPECT_FALSE(shuffled) << "the routine stopped with the controller";
    EXPECT_FALSE(matched);
    EXPECT_FALSE(added);
    EXPECT_FALSE(freed);
    EXPECT_EQ(host_->Count("collide"), 0);
    EXPECT_EQ(host_->Count("score"), 0);
}

}  // namespace
}  // namespace boardviewtest
