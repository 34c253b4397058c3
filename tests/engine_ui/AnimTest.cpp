// Named animation states, particle bursts, the gift box and templates.

#include "UiFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/GiftBox.h"
#include "engine/anim/Particles.h"
#include "engine/ui/Templates.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace uitest {
namespace {

// The clip runs 0.6 s: the popup's scale goes from 1 to 0 throughout, the title fades over the
// second half, and "half" falls at 0.3 s. Steps of chosen length put the checks at the start, the
// middle and past the end. The second part shows that replacing a playing state drops its end
// callback instead of running it.
TEST_F(UiTest, NamedStatePlaysFromItsStartWithEventsAndAnEnd) {
    Node* popup = CreateNode("Popup", canvas_);
    Node* title = CreateNode("Title", popup);
    auto* animator = popup->AddBehaviour<anim::Animator>();
    anim::Clip close("Close");
    close.Scale("", 0, 0.6f, 1, 0, Ease::Linear).Fade("Title", 0.3f, 0.3f, 1, 0).Event(0.3f, "half");
    animator->AddClip(close);
    std::vector<std::string> events;
    animator->onEvent = [&events](const std::string& state, const std::string& event) {
        events.push_back(state + ":" + event);
    };
    // Scale and alpha are set away from the clip's first frame, so the checks right after Play can
    // tell a jump to 1 from values that were there already.
    popup->SetLocalScale({0.2f, 0.2f, 1});
    title->SetAlpha(0.1f);
    int ends = 0;
    animator->Play("Close")->OnEnd([&ends] { ++ends; });
    // From its start: the values jump to the clip's first frame at once.
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(title->Alpha(), 1);
    EXPECT_EQ(animator->CurrentState(), "Close");
    game().Step(0.2);  // the sequence starts on its first frame
    // The 0.2 s step before this one moved nothing forward, so the clip now stands at 0.3 of 0.6
    // s: a linear scale of 0.5, exactly where the event sits.
    game().Step(0.3);
    EXPECT_NEAR(popup->LocalScale().x, 0.5f, 0.02);
    EXPECT_EQ(events, std::vector<std::string>({"Close:half"}));
    EXPECT_EQ(ends, 0);
    // Two steps of 0.2 s bring the clip to 0.7 s, past its 0.6 s. The end reaches both listeners:
    // onEvent as an event named "end", and the OnEnd callback.
    game().Step(0.2);
    game().Step(0.2);
    EXPECT_EQ(events, std::vector<std::string>({"Close:half", "Close:end"}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(title->Alpha(), 0);
    // Played again, it starts over; replaced half-way, the first never ends.
    anim::Clip open("Open");
    open.Scale("", 0, 0.4f, 0, 1);
    animator->AddClip(open);
    int firstEnds = 0;
    animator->Play("Close")->OnEnd([&firstEnds] { ++firstEnds; });
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 1);
    game().Step(0.1);
    // Close is now 0.2 s into its 0.6 s, since the step before it again counts for nothing.
    game().Step(0.2);
    animator->Play(anim::StateId("Open"));
    // Twenty frames of 1/30 s are about 0.67 s. That covers Open's 0.4 s and also the 0.4 s Close
    // had left, so a Close that was still running would have raised firstEnds.
    game().StepFrames(20);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 1);
    // Unknown states are reported and play nothing.
    Mahjong::LogCapture log;
    // Play hands back an object even for an unknown state, which is why callers can chain on the
    // result without a null check.
    EXPECT_FALSE(animator->Play("Shake")->Playing());
    EXPECT_TRUE(log.Contains("Shake"));
}

TEST(StateIdTest, NamesGiveStableDistinctIdentifiers) {
    EXPECT_EQ(anim::StateId("ShowToast"), anim::StateId("ShowToast"));
    // Identifiers depend on letter case, so a state must be spelled the same way in AddClip and in
    // Play.
    EXPECT_NE(anim::StateId("Close"), anim::StateId("close"));
    EXPECT_NE(anim::StateId("showHint"), anim::StateId("TileMoveIn"));
    EXPECT_EQ(anim::StateId(""), 2166136261u);
}

TEST_F(UiTest, LoopingStateRaisesAnEndEachRound) {
    Node* n = CreateNode("Hint", canvas_);
    auto* a = n->AddBehaviour<anim::Animator>();
    a->AddClip(anim::Clip("showHint").Scale("", 0, 0.5f, 1, 1.2f).Loop());
    int ends = 0;
    a->onEvent = [&ends](const std::string&, const std::string& e) { ends += e == "end"; };
    a->Play("showHint");
    game().StepFrames(50);  // 1.67 s
    // Rounds of 0.5 s end at 0.5, 1.0 and 1.5 s; the fourth would end at 2.0 s, beyond the 50
    // frames.
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();
    // One more second would hold two further ends if Stop had left the loop running.
    game().StepFrames(30);
    EXPECT_EQ(ends, 3);
}

TEST_F(UiTest, ParticleBurstFliesFallsFadesAndCleansUp) {
    anim::BurstConfig c;
    c.count = 30;
    c.speed = {100, 200};
    c.direction = 90;
    c.spread = 0;  // straight up
    c.gravity = -1000;
    // Equal bounds give the particles one lifetime, so the burst ends at a known moment.
    c.lifetime = {1, 1};
    c.seed = 7;
    auto* burst = anim::ParticleBurst::Emit(canvas_, {0, 0}, c);
    // The burst goes away with its node, so the end is watched through a NodeRef; the burst
    // pointer must not be used after the last frames below.
    NodeRef node = burst->GetNode()->Ref();
    EXPECT_EQ(burst->Alive(), 30);
    game().Step(0.1);
    for (auto& p : burst->Particles()) EXPECT_GT(p.pos.y, 0);
    // After 0.6 s gravity has taken about 600 from an upward speed of at most 200, so the
    // particles are falling.
    game().Step(0.5);
    for (auto& p : burst->Particles()) EXPECT_LT(p.vel.y, 0);  // falling by now
    // Twenty frames add 0.67 s, about 1.27 s in total and past the lifetime of 1 s.
    game().StepFrames(20);
    EXPECT_FALSE(node.Alive());
}

TEST_F(UiTest, GiftBoxShakesThenOpensAndSaysSo) {
    auto* gift = anim::GiftBox::Create(canvas_, {0, 0});
    EXPECT_EQ(gift->GetState(), anim::GiftBox::State::Closed);
    gift->Shake();
    game().StepFrames(10);
    EXPECT_EQ(gift->GetState(), anim::GiftBox::State::Shaking);
    int opened = 0;
    // Open is called while the box still shakes; it need not come to rest first.
    gift->Open([&opened] { ++opened; });
    Node* lid = gift->GetNode()->Find("Body/Lid");
    ASSERT_TRUE(lid);
    Node* inside = gift->GetNode()->Find("Body/Inside");
    ASSERT_TRUE(inside);
    EXPECT_LT(inside->Alpha(), 0.05f);  // shut, the open picture is hidden
    // A copy taken before the opening has had a frame, to compare with the lid's resting place
    // afterwards.
    const Vec3 lidAt = lid->LocalPosition();
    game().StepFrames(30);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gift->GetState(), anim::GiftBox::State::Open);
    // The lid rests lifted and tilted beside the box, still seen; the open box shows.
    EXPECT_GT(lid->LocalPosition().y, lidAt.y);
    EXPECT_GT(lid->LocalPosition().x, lidAt.x);
    EXPECT_LT(lid->Rotation(), -10);
    EXPECT_GT(lid->Alpha(), 0.95f);
    EXPECT_GT(inside->Alpha(), 0.95f);
}

TEST_F(UiTest, TemplatesAreShownByPathAsTheLastChild) {
    auto& t = Templates::Instance();
    t.Register(Templates::PopupPath("PausePopup"), [](Node* parent) {
        Node* root = CreateNode("PausePopup", parent);
        CreateNode("Resume", root);
        return root;
    });
    t.Register(Templates::MapPath(2), [](Node* parent) { return CreateNode("Map2", parent); });
    // A child added before the popup makes the last-child check mean something: the popup has to
    // land after it.
    CreateNode("Hud", canvas_);
    Node* popup = t.Show("Popups/PausePopup", canvas_);
    ASSERT_TRUE(popup);
    EXPECT_EQ(canvas_->Child(canvas_->ChildCount() - 1), popup);
    EXPECT_TRUE(popup->Find("Resume"));
    EXPECT_EQ(t.Show("Maps/Map2", canvas_)->Name(), "Map2");
    Mahjong::LogCapture log;
    EXPECT_EQ(t.Show("Popups/NoSuchPopup", canvas_), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchPopup"));
    // An exception from a template stops at Show, which logs its text and returns null, the same
    // answer as for an unknown path.
    t.Register("Popups/Broken", [](Node*) -> Node* { throw std::runtime_error("bad template"); });
    EXPECT_EQ(t.Show("Popups/Broken", canvas_), nullptr);
    EXPECT_TRUE(log.Contains("bad template"));
    // Templates is a single shared instance, so what is registered here would otherwise still be
    // there for later tests.
    t.Clear();
}

}  // namespace
}  // namespace uitest
