/*
 * Builds a box out of layered pictures and drives it with clips on its own animator. Creation adds
 * the behaviour, builds the nodes and clips, then starts the resting loop; the clips find the
 * nodes by path, so node names and clip paths must match. Opening runs on the animator's events:
 * one throws the particles, one calls the caller back, and the end of the clip moves the box on to
 * its open loop.
 */
#include "engine/anim/GiftBox.h"

#include "engine/Resources.h"
#include "engine/anim/Particles.h"

namespace engine::anim {

GiftBox* GiftBox::Create(Node* parent, Vec2 at, float height) {
    Node* n = ui::CreateNode("GiftBox", parent);
    auto* rt = ui::RectTransform::On(n);
    rt->SetSize({height, height});
    rt->SetAnchoredPosition(at);
    auto* g = n->AddBehaviour<GiftBox>();
    // Build adds clips to the animator that Awake creates, and Idle plays one of them, so this
    // order matters.
    g->Build(height);
    g->Idle();
    return g;
}

void GiftBox::Awake() { animator_ = GetNode()->AddBehaviour<Animator>(); }

void GiftBox::Build(float height) {
    Node* n = GetNode();
    auto& res = Resources::Instance();
    SpritePtr base = res.Load("UI/Icons", "giftBoxBase"), lid = res.Load("UI/Icons", "giftBoxLid");
    SpritePtr openBox = res.Load("UI/Icons", "giftBoxOpen");
    SpritePtr glow = res.Load("UI/Effects", "glowGold");
    // The glow behind, hidden until the box opens.
    Node* g = ui::CreateNode("Glow", n);
    ui::RectTransform::On(g)->SetSize({height * 1.8f, height * 1.8f});
    ui::AddImage(g, glow);
    g->SetAlpha(0);
    glow_ = g->Ref();
    // The box: a body that squashes and shakes, carrying the base and the lid.
    Node* body = ui::CreateNode("Body", n);
    auto* brt = ui::RectTransform::On(body);
    brt->SetSize({height, height});
    // With the pivot at the bottom centre, a squash in y keeps the foot of the box still. The
    // shift down by half the height makes up for the moved pivot, for example -150 for a height of
    // 300.
    brt->SetPivot({0.5f, 0});
    brt->SetAnchoredPosition({0, -height / 2});
    // The two pictures line up when drawn over each other.
    Node* b = ui::CreateNode("Base", body);
    ui::RectTransform::On(b)->Stretch();
    ui::AddImage(b, base)->preserveAspect = true;
    // The opened box (its mouth, the light out of it), over the shut one once the lid
    // lifts; the three pictures line up.
    Node* inside = ui::CreateNode("Inside", body);
    ui::RectTransform::On(inside)->Stretch();
    ui::AddImage(inside, openBox)->preserveAspect = true;
    inside->SetAlpha(0);
    Node* l = ui::CreateNode("Lid", body);
    ui::RectTransform::On(l)->Stretch();
    ui::AddImage(l, lid)->preserveAspect = true;

    Clip idle("Closed");
    // The second half ends at the scale the first began with, so the loop repeats without a jump.
    idle.Add({"Body", Property::ScaleY, 0, 0.6f, 1, 1.04f, Ease::InOutSine, false})
        .Add({"Body", Property::ScaleY, 0.6f, 0.6f, 1.04f, 1, Ease::InOutSine, false})
        .Loop();
    animator_->AddClip(idle);

    Clip shake("Shaking");
    const float w = 9;
    // Four swings of 0.16 s, each to 9 degrees and back to -9; only the first starts from upright.
    // They end at 0.64 s, where the next track brings the body back to 0 and a squash follows, so
    // one pass lasts 0.88 s.
    for (int i = 0; i < 4; ++i) {
        const float t = float(i) * 0.16f;
        shake.Rotate("Body", t, 0.08f, i == 0 ? 0 : -w, w, Ease::InOutSine);
        shake.Rotate("Body", t + 0.08f, 0.08f, w, -w, Ease::InOutSine);
    }
    shake.Rotate("Body", 0.64f, 0.08f, -w, 0, Ease::OutQuad);
    shake.Add({"Body", Property::ScaleY, 0.64f, 0.12f, 1, 0.88f, Ease::OutQuad, false});
    shake.Add({"Body", Property::ScaleY, 0.76f, 0.12f, 0.88f, 1, Ease::OutQuad, false});
    shake.Loop();
    animator_->AddClip(shake);

    Clip open("Opening");
    // A turn from 0 to 0 looks idle, but its start value is written at once and sets the body
    // upright if the shake was cut off mid-swing. For a height of 300 the lid rises 90, drops to
    // 30 and slides 102 to the right.
    open.Rotate("Body", 0, 0.05f, 0, 0)
        .Add({"Body", Property::ScaleY, 0, 0.12f, 1, 0.85f, Ease::OutQuad, false})
        .Add({"Body", Property::ScaleY, 0.12f, 0.2f, 0.85f, 1.05f, Ease::OutBack, false})
        // The lid pops up and comes to rest tilted against the box's right edge, the
        // open box showing beside it.
        .Add({"Body/Lid", Property::PositionY, 0.12f, 0.2f, 0, height * 0.3f, Ease::OutCubic, true})
        .Add({"Body/Lid", Property::PositionY, 0.32f, 0.25f, height * 0.3f, height * 0.1f, Ease::OutBounce, true})
        .Add({"Body/Lid", Property::PositionX, 0.12f, 0.45f, 0, height * 0.34f, Ease::OutQuad, true})
        .Rotate("Body/Lid", 0.12f, 0.45f, 0, -32, Ease::OutQuad)
        .Fade("Body/Inside", 0.14f, 0.16f, 0, 1, Ease::OutQuad)
        .Fade("Glow", 0.12f, 0.3f, 0, 1, Ease::OutQuad)
        .Scale("Glow", 0.12f, 0.5f, 0.4f, 1, Ease::OutBack)
        .Event(0.14f, "burst")
        .Event(0.5f, "opened");
    animator_->AddClip(open);

    Clip opened("Open");
    // A full turn in 6 s at an even pace; 360 looks the same as 0, so the loop has no seam.
    opened.Add({"Glow", Property::Rotation, 0, 6, 0, 360, Ease::Linear, false}).Loop();
    animator_->AddClip(opened);
}

void GiftBox::Idle() {
    state_ = State::Closed;
    animator_->Play("Closed");
}

void GiftBox::Shake() {
    state_ = State::Shaking;
    animator_->Play("Shaking");
}

void GiftBox::Open(std::function<void()> opened) {
    // A second call while opening or open is ignored, and its callback is dropped.
    if (state_ == State::Opening || state_ == State::Open) return;
    state_ = State::Opening;
    NodeRef self = GetNode()->Ref();
    GiftBox* me = this;
    // This replaces any handler set on the animator before. It stays in place afterwards, and
    // since the looping states raise "end" too, events of states other than "Opening" are filtered
    // out.
    animator_->onEvent = [me, self, opened](const std::string& state, const std::string& event) {
        if (!self || state != "Opening") return;
        if (event == "burst") {
            BurstConfig c;
            c.count = 28;
            c.speed = {350, 900};
            c.gravity = -1400;
            c.lifetime = {0.7f, 1.2f};
            c.startSize = {28, 56};
            c.direction = 90;
            c.spread = 150;
            auto& res = Resources::Instance();
            for (const char* name : {"sparkleGold", "starParticle", "confetti0", "confetti2", "confetti4"})
                if (auto sp = res.Load("UI/Effects", name)) c.sprites.push_back(sp);
            ParticleBurst::Emit(self.Get(), {0, 40}, c);
        } else if (event == "opened") {
            // Comes at 0.5 s, before the clip's end at 0.62 s, so GetState still reports Opening
            // inside the callback.
            if (opened) opened();
        } else if (event == "end") {
            me->state_ = State::Open;
            me->animator_->Play("Open");
        }
    };
    animator_->Play("Opening");
}

}  // namespace engine::anim
