// Buttons, toggles, input fields, scroll views, touch blockers, group opacity, fills and
// grey: through the engine's real touch path, and on the drawn frame.

#include "UiFixture.h"

#include <limits>

#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace uitest {
namespace {

// Drives widgets with touches and keys through the engine, then reads back their state, their
// listeners' counters and the pixels of the drawn frame. Tests build nodes on canvas_, take a
// touch point with ScreenOf, and let listeners raise counters held in the test, so those locals
// must outlive the last event sent. Anything animated or drawn needs steps before it is checked:
// Frames moves tweens and inertia on, and PixelAt sees only the last drawn frame. MakeButton and
// MakeList build the repeated set-ups; a MakeButton button is 300 x 120 and adds one to the
// caller's counter per click.
Node* MakeButton(Node* parent, int* clicks, Vec2 at = {0, 0}) {
    Node* n = CreateButton(parent, nullptr, "", [clicks] { ++*clicks; });
    RectTransform::On(n)->SetSize({300, 120});
    RectTransform::On(n)->SetAnchoredPosition(at);
    return n;
}

// The click belongs to the release, not the press. The count is read after each whole gesture, so
// a button that fired on the press would already fail at the drag-off step, where it has to stay
// at 1.
TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOnIt) {
    int clicks = 0;
    Node* b = MakeButton(canvas_, &clicks);
    const Vec2 at = ScreenOf(b);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    // Pressed, looks pressed while held, dragged off and released elsewhere: no click.
    Press(at);
    EXPECT_TRUE(b->Get<Button>()->Pressed());
    EXPECT_LT(b->LocalScale().x, 1);
    // 400 to the side is past the button's half width of 150. The scale has to return to 1 here,
    // while the pointer is still down.
    Move({at.x + 400, at.y});
    EXPECT_NEAR(b->LocalScale().x, 1, 1e-5);
    Release({at.x + 400, at.y});
    EXPECT_EQ(clicks, 1);
    // Dragged off and back on before the release: a click.
    Press(at);
    Move({at.x + 400, at.y});
    Move(at);
    Release(at);
    EXPECT_EQ(clicks, 2);
    // Disabled: no click, and the press does not reach what is behind.
    b->Get<Button>()->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(b->LocalScale().x, 1, 1e-5);
}

TEST_F(UiTest, AQuickTapIsNotLostWhenTheButtonMovesUnderTheFinger) {
    // A popup still coming in: its button grows away from where the finger went down.
    int clicks = 0;
    Node* b = MakeButton(canvas_, &clicks);
    const Vec2 at = ScreenOf(b);
    Press(at);
    RectTransform::On(b)->SetAnchoredPosition({0, 400});
    ASSERT_FALSE(game().HitTest(at) == b);
    Release(at);
    EXPECT_EQ(clicks, 1);
    // A finger that moves off by itself still lets go without a click, wherever the button is.
    Press(ScreenOf(b));
    RectTransform::On(b)->SetAnchoredPosition({0, 0});
    Move({at.x + 400, at.y});
    Release({at.x + 400, at.y});
    EXPECT_EQ(clicks, 1);
}

// The destroy call comes from inside the button's own click, so the click handling has to survive
// losing its node. The NodeRef can be asked Alive() afterwards, where a raw pointer would dangle.
TEST_F(UiTest, ButtonListenerMayDestroyItsOwnButton) {
    Node* b = CreateButton(canvas_, nullptr, "Close", nullptr);
    RectTransform::On(b)->SetSize({300, 120});
    NodeRef ref = b->Ref();
    // Added after creation because the listener captures the button's own ref, which does not
    // exist until CreateButton has returned.
    b->Get<Button>()->AddListener([ref] { ref->Destroy(); });
    Tap(ScreenOf(b));
    EXPECT_FALSE(ref.Alive());
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOn) {
    Node* row = CreateNode("Row", canvas_);
    RectTransform::On(row)->SetSize({1000, 200});
    auto* group = row->AddBehaviour<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Captures the index by value, since i changes with the loop, and the counters by
        // reference; the vector has its three entries from the start, so it never reallocates
        // under the listeners.
        Node* t = CreateToggle(row, nullptr, nullptr, false, [&changes, i](bool) { ++changes[std::size_t(i)]; });
        RectTransform::On(t)->SetSize({200, 200});
        // Centres at -300, 0 and 300 with a width of 200 leave gaps of 100, so each tap can hit
        // one toggle only.
        RectTransform::On(t)->SetAnchoredPosition({float(i - 1) * 300, 0});
        toggles.push_back(t->Get<Toggle>());
        toggles.back()->SetGroup(group);
    }
    // A group that needs one on starts with the first.
    EXPECT_TRUE(toggles[0]->IsOn());
    Tap(ScreenOf(toggles[1]->GetNode()));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
    // The first toggle has gone on with the group and off with this tap, yet its listener has run
    // once in total.
    EXPECT_EQ(changes[0], 1);
    EXPECT_EQ(changes[1], 1);
    // Tapping the one that is on keeps it on.
    Tap(ScreenOf(toggles[1]->GetNode()));
    EXPECT_TRUE(toggles[1]->IsOn());
    // Setting a toggle by code goes through the group as well: the one that was on has to give way
    // without a touch.
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[1]->IsOn());
    int on = 0;
    for (auto* t : toggles) on += t->IsOn();
    EXPECT_EQ(on, 1);
    // Allowed to switch off: tapping the one on leaves none on.
    group->allowSwitchOff = true;
    Tap(ScreenOf(toggles[2]->GetNode()));
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(UiTest, IntegerFieldTakesDigitsAndALeadingMinusOnly) {
    Node* n = CreateInputField(canvas_, nullptr, "Level", InputField::ContentType::IntegerNumber);
    auto* f = n->Get<InputField>();
    std::vector<std::string> ended;
    f->onEndEdit.push_back([&ended](const std::string& s) { ended.push_back(s); });
    struct Case {
        std::string typed, expect;
        int value;
    };
    const std::vector<Case> cases = {
        {"12a3", "123", 123},
        {"-45", "-45", -45},
        {"4-5", "45", 45},
        {"2147483647", "2147483647", 2147483647},
        {"99999999999", "999999999", 999999999},
        {"-2147483648", "-2147483648", INT_MIN},
        {"1.5", "15", 15},
        {"", "", 7},
        {"-", "-", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f->SetText("");
        f->Type(c.typed);
        EXPECT_EQ(f->GetText(), c.expect);
        EXPECT_EQ(f->IntValue(7), c.value);
    }
    // Typing through the keyboard path: a tap focuses, text arrives, Return ends the edit.
    f->SetText("");
    Tap(ScreenOf(n));
    EXPECT_TRUE(f->Focused());
    InputEvent text;
    text.type = InputEvent::Type::TextInput;
    text.text = "3x0";
    game().InjectEvent(text);
    Frames(1);
    InputEvent back;
    back.type = InputEvent::Type::KeyDown;
    back.key = Key::Backspace;
    game().InjectEvent(back);
    Frames(1);
    InputEvent ret;
    ret.type = InputEvent::Type::KeyDown;
    ret.key = Key::Return;
    game().InjectEvent(ret);
    Frames(1);
    EXPECT_FALSE(f->Focused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "3");
    EXPECT_EQ(f->textComponent->GetText(), "3");
    // A tap elsewhere ends an edit too; a lone minus is dropped then.
    Tap(ScreenOf(n));
    f->SetText("");
    f->Type("-");
    Tap({100, 100});
    EXPECT_FALSE(f->Focused());
    EXPECT_EQ(f->GetText(), "");
}

// Plain pointers into the scene under the canvas; the struct owns none of them, so they are good
// only while the frame node lives.
struct ScrollFixture {
    ScrollView* view;
    Node* content;
    std::vector<Node*> items;
};

// Builds a 600 x 600 view over a column of buttons, each 600 wide and 200 high, so the content is
// count x 200 high. The buttons fill the width, which means a drag inside the view starts on a
// button and tests that drags are not clicks.
ScrollFixture MakeList(Node* canvas, int count, int* clicks) {
    Node* frame = CreateNode("Frame", canvas);
    RectTransform::On(frame)->SetSize({600, 600});
    ScrollFixture f;
    f.view = ScrollView::Create(frame, true);
    f.content = f.view->Content();
    auto* g = f.content->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Vertical);
    g->fitContent = true;
    for (int i = 0; i < count; ++i) {
        Node* b = CreateButton(f.content, nullptr, "", [clicks] { ++*clicks; });
        RectTransform::On(b)->SetSize({600, 200});
        f.items.push_back(b);
    }
    // Lays the column out now; the callers read the scroll range and item positions before any
    // frame has run.
    g->Rebuild();
    return f;
}

TEST_F(UiTest, ScrollViewDragsWithinItsLimitsAndADragIsNoClick) {
    int clicks = 0;
    auto f = MakeList(canvas_, 10, &clicks);  // 2000 of content in a 600 view
    EXPECT_NEAR(f.view->ScrollRange().y, 1400, 0.01);
    EXPECT_NEAR(f.view->NormalizedPosition().y, 1, 1e-4);
    const Vec2 c = ScreenOf(f.view->GetNode());
    // Dragging up by 300 (past the threshold first) scrolls down by 300.
    Press(c);
    Move({c.x, c.y + 50});
    Move({c.x, c.y + 350});
    Release({c.x, c.y + 350});
    EXPECT_EQ(clicks, 0);
    Frames(60);  // inertia dies out
    const float afterDrag = 1 - f.view->NormalizedPosition().y;
    EXPECT_GT(afterDrag * 1400, 299);
    // A long drag past the end stops at the end; past the start, at the start.
    Press(c);
    Move({c.x, c.y + 50});
    Move({c.x, c.y + 900});
    Move({c.x, c.y + 4000});
    Release({c.x, c.y + 4000});
    Frames(60);
    EXPECT_NEAR(f.view->NormalizedPosition().y, 0, 1e-4);
    EXPECT_NEAR(RectTransform::On(f.items.back())->WorldRect().y, RectTransform::On(f.view->GetNode())->WorldRect().y,
                0.01);
    Press(c);
    Move({c.x, c.y - 50});
    Move({c.x, c.y - 5000});
    Release({c.x, c.y - 5000});
    Frames(60);
    EXPECT_NEAR(f.view->NormalizedPosition().y, 1, 1e-4);
    // A quick flick keeps moving after the release, then stops inside the limits.
    Press(c);
    Move({c.x, c.y + 40});
    for (int i = 1; i <= 3; ++i) Move({c.x, c.y + 40 + 60.f * float(i)});
    Release({c.x, c.y + 220});
    const float atRelease = f.view->NormalizedPosition().y;
    Frames(5);
    EXPECT_LT(f.view->NormalizedPosition().y, atRelease);
    Frames(200);
    EXPECT_EQ(f.view->Velocity().y, 0);
    EXPECT_GE(f.view->NormalizedPosition().y, 0);
    EXPECT_EQ(clicks, 0);
    // A still tap on an item clicks it; an item scrolled out of the view cannot be tapped.
    f.view->SetVerticalNormalizedPosition(1);
    Tap(ScreenOf(f.items[0]));
    EXPECT_EQ(clicks, 1);
    Tap({c.x, c.y - 400});  // below the view, where item 4 hangs clipped
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ScrollViewScrollsByCode) {
    int clicks = 0;
    auto f = MakeList(canvas_, 10, &clicks);
    f.view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(f.view->NormalizedPosition().y, 0.5f, 1e-4);
    f.view->SetVerticalNormalizedPosition(-3);  // clamped
    EXPECT_NEAR(f.view->NormalizedPosition().y, 0, 1e-4);
    f.view->ScrollTo({0, 1}, 0.5f);
    // The frames have to span the scroll's 0.5 s, so this count depends on the fixture's step.
    Frames(30);
    EXPECT_NEAR(f.view->NormalizedPosition().y, 1, 1e-4);
    // Showing item 8 centres it in the view.
    f.view->ScrollToShow(f.items[8]);
    const Rect item = RectTransform::On(f.items[8])->WorldRect();
    EXPECT_NEAR(item.y + item.h / 2, RectTransform::On(f.view->GetNode())->WorldRect().Center().y, 0.5);
}

// Counts presses that reach a world tile.
class Tile : public Behaviour {
public:
    // Belongs to the test, which has to keep the counter alive as long as the tile can be touched.
    int* presses;
    explicit Tile(int* p) : presses(p) {}
    bool OnPointerDown(PointerEvent&) override {
        ++*presses;
        return true;
    }
};

// The first tap proves the tile can be reached at all; without it, an unchanged count behind the
// blocker would prove nothing. Switching the blocker off has to open the way again.
TEST_F(UiTest, TouchBlockerSwallowsATouchMeantForATileBehind) {
    int presses = 0;
    Node* tile = Node::Create("Tile");
    tile->AddBehaviour<BoxCollider>(Vec2{1, 1.5f});
    tile->AddBehaviour<Tile>(&presses);
    ASSERT_TRUE(game().InjectTapAtWorld({0, 0}));
    Frames(1);
    EXPECT_EQ(presses, 1);
    auto* blocker = TouchBlocker::Create(canvas_);
    int blocked = 0;
    blocker->onTouched = [&blocked] { ++blocked; };
    ASSERT_TRUE(game().InjectTapAtWorld({0, 0}));
    Frames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(blocked, 1);
    blocker->GetNode()->SetActive(false);
    ASSERT_TRUE(game().InjectTapAtWorld({0, 0}));
    Frames(1);
    EXPECT_EQ(presses, 2);
}

// The image sits two levels below the group, so the fade has to pass through a node that draws
// nothing. The two flags are tested apart: interactable decides whether a button inside clicks,
// blocksRaycasts whether the touch stops at the group.
TEST_F(UiTest, CanvasGroupFadesItsWholeSubtreeAndCanLetTouchesThrough) {
    Start(1080, 1920, 540, 960);
    // Points stay in design units whatever the window's size: {540, 960} is still the centre of
    // the 1080 x 1920 canvas.
    Node* group = CreateNode("Group", canvas_);
    RectTransform::On(group)->Stretch();
    auto* cg = group->AddBehaviour<CanvasGroup>();
    Node* inner = CreateNode("Inner", group);
    Node* deeper = CreateNode("Deeper", inner);
    RectTransform::On(deeper)->SetSize({400, 400});
    AddImage(deeper, nullptr)->color = Color::White();
    game().Step();
    // The shift drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(PixelAt({540, 960}) >> 8, 0xffffffu);
    cg->SetAlpha(0.5f);
    game().Step();
    const std::uint32_t p = PixelAt({540, 960});
    // White at half opacity over black gives 0.5 x 255, about 128; red and blue are both read.
    EXPECT_NEAR(double(p >> 24), 128, 3);
    EXPECT_NEAR(double((p >> 8) & 0xff), 128, 3);
    // Not interactable: a button inside does not click; not blocking: the touch goes behind.
    int clicks = 0, behind = 0;
    Node* under = CreateButton(canvas_, nullptr, "", [&behind] { ++behind; });
    RectTransform::On(under)->SetSize({300, 120});
    // First among its siblings, so it lies behind the group. Both buttons are centred on the
    // canvas, so one tap point covers both.
    under->SetSiblingIndex(0);
    Node* b = MakeButton(deeper, &clicks);
    cg->interactable = false;
    Tap(ScreenOf(b));
    EXPECT_EQ(clicks, 0);
    // Still blocking, the group takes the touch although its button ignores it, so neither button
    // hears it.
    EXPECT_EQ(behind, 0);
    cg->blocksRaycasts = false;
    Tap(ScreenOf(b));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 1);
    cg->interactable = cg->blocksRaycasts = true;
    Tap(ScreenOf(b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, FillAmountsCutTheImage) {
    Start(1080, 1920, 540, 960);
    Node* n = CreateNode("Fill", canvas_);
    RectTransform::On(n)->SetSize({400, 400});
    auto* img = AddImage(n, WhiteSprite(100, 100));
    auto lit = [this](float dx, float dy) { return (PixelAt({540 + dx, 960 + dy}) >> 8) == 0xffffffu; };
    struct Case {
        Image::FillMethod method;
        float amount;
        bool fromEnd;
        bool topLeft, topRight, bottomLeft, bottomRight;  // quarter points of the picture
    };
    using F = Image::FillMethod;
    const std::vector<Case> cases = {
        {F::Horizontal, 0.5f, false, true, false, true, false}, {F::Horizontal, 0.5f, true, false, true, false, true},
        {F::Vertical, 0.5f, false, false, false, true, true},   {F::Vertical, 0.5f, true, true, true, false, false},
        {F::Radial, 0.25f, false, false, true, false, false},   {F::Radial, 0.75f, false, false, true, true, true},
        {F::Radial, 0.5f, true, true, false, true, false},      {F::Radial, 0.f, false, false, false, false, false},
        {F::Radial, 1.f, false, true, true, true, true},        {F::Horizontal, 0.9f, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.method)) + " " + std::to_string(c.amount) +
                     (c.fromEnd ? " from the end" : ""));
        img->SetFill(c.method, c.amount, c.fromEnd);
        game().Step();
        EXPECT_EQ(lit(-100, 100), c.topLeft);
        EXPECT_EQ(lit(100, 100), c.topRight);
        EXPECT_EQ(lit(-100, -100), c.bottomLeft);
        EXPECT_EQ(lit(100, -100), c.bottomRight);
    }
    // A tween of the fill.
    img->SetFill(F::Horizontal, 0);
    img->FillTo(1, 0.5f);
    Frames(20);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1);
}

TEST_F(UiTest, GreyscaleTurnsColourGreyAndBack) {
    Start(1080, 1920, 540, 960);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = game().GetPlatform().Renderer().CreateTexture(4, 4, std::vector<std::uint32_t>(16, 0xff0000ffu));
    sprite->rect = {0, 0, 4, 4};
    Node* n = CreateNode("Red", canvas_);
    RectTransform::On(n)->SetSize({300, 300});
    AddImage(n, sprite);
    game().Step();
    EXPECT_EQ(PixelAt({540, 960}) >> 8, 0xff0000u);
    Grayscale::Set(n, true);
    game().Step();
    // Grey means three equal channels. The level of 76 is about 0.299 x 255, red's share in the
    // common luma formula; a plain average would give 85 and fail.
    const std::uint32_t g = PixelAt({540, 960});
    EXPECT_EQ((g >> 24) & 0xff, (g >> 16) & 0xff);
    EXPECT_EQ((g >> 16) & 0xff, (g >> 8) & 0xff);
    EXPECT_NEAR(double((g >> 24) & 0xff), 76, 3);
    Grayscale::Set(n, false);
    game().Step();
    EXPECT_EQ(PixelAt({540, 960}) >> 8, 0xff0000u);
}

TEST_F(UiTest, SliderFollowsTheFingerInWholeSteps) {
    Node* n = CreateSlider(canvas_, nullptr, nullptr, nullptr, 0);
    RectTransform::On(n)->SetSize({600, 60});
    auto* s = n->Get<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // Collects the reported values. The press at the left end gives 0, which the slider already
    // holds, so it adds no entry and the list is just 6 and 10.
    std::vector<float> seen;
    s->onValueChanged.push_back([&seen](float v) { seen.push_back(v); });
    const Vec2 c = ScreenOf(n);
    Press({c.x - 300, c.y});
    EXPECT_EQ(s->Value(), 0);
    Move({c.x + 62, c.y});  // 60 % of the way: 6.03 -> 6
    EXPECT_EQ(s->Value(), 6);
    Move({c.x + 5000, c.y});  // past the end: the maximum
    Release({c.x + 5000, c.y});
    EXPECT_EQ(s->Value(), 10);
    EXPECT_EQ(seen, (std::vector<float>{6, 10}));
    // The handle sits at the value.
    const Rect h = RectTransform::On(s->handle.Get())->WorldRect();
    EXPECT_NEAR(h.x + h.w / 2, RectTransform::On(n)->WorldRect().x + 600, 0.5);
    // NaN compares false with both limits, so a plain range check could let it through; the slider
    // has to keep its last value.
    s->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->Value(), 10);
}

// World sprites turn grey by getting another Sprite with another texture. The shared red sprite is
// left as it is, so other users of it keep their colour, and switching off has to restore that
// very object.
TEST_F(UiTest, GreyscaleSwapsWorldSpritesAndPutsThemBack) {
    auto red = std::make_shared<Sprite>();
    red->texture = game().GetPlatform().Renderer().CreateTexture(2, 2, std::vector<std::uint32_t>(4, 0xff0000ffu));
    red->rect = {0, 0, 2, 2};
    Node* tile = Node::Create("Tile");
    auto* sr = tile->AddBehaviour<SpriteRenderer>(red);
    Grayscale::Set(tile, true);
    EXPECT_NE(sr->GetSprite(), red);
    EXPECT_NE(sr->GetSprite()->texture, red->texture);
    EXPECT_TRUE(Grayscale::IsOn(tile));
    Grayscale::Set(tile, true);  // twice: still one grey copy, the original kept
    Grayscale::Set(tile, false);
    EXPECT_EQ(sr->GetSprite(), red);
    // The grey copy is made once per texture.
    EXPECT_EQ(GreyTexture(red->texture), GreyTexture(red->texture));
}

// Both texts have the same words and size, so the extra width comes from the icon and the space
// before it. The height may differ by a little, but not by a line.
TEST_F(UiTest, TextWithAnInlineSpriteIsWiderAndUnknownSpritesAreReported) {
    Node* a = CreateNode("A", canvas_);
    RectTransform::On(a)->SetSize({1000, 100});
    auto* plain = AddText(a, "Get 50", 60);
    Node* b = CreateNode("B", canvas_);
    RectTransform::On(b)->SetSize({1000, 100});
    auto* rich = AddText(b, "Get 50 <sprite name=\"GoldSprite\">", 60);
    game().Step();
    EXPECT_GT(rich->PreferredSize().x, plain->PreferredSize().x + 40);
    EXPECT_NEAR(rich->PreferredSize().y, plain->PreferredSize().y, 15);
    // Wrapped at the rectangle's width: two lines.
    RectTransform::On(b)->SetSize({150, 300});
    game().Step();
    EXPECT_GT(rich->PreferredSize().y, plain->PreferredSize().y * 1.5f);
    // Has to exist before the text is set, so that it catches the report whether it comes from
    // SetText or from the next step.
    Mahjong::LogCapture log;
    rich->SetText("<sprite name=\"NoSuchIcon\"> x");
    game().Step();
    EXPECT_NE(log.Text().find("NoSuchIcon"), std::string::npos);
}

}  // namespace
}  // namespace uitest
