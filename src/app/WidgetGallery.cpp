/*
 * Fills one canvas with sample widgets in fixed states, from a title ribbon at the top down to a
 * scroll view and a gift box. Sections hang from the canvas's top edge at hand-picked offsets,
 * while rows and the grid leave the placing of their children to layout groups. Those groups are
 * rebuilt once their children exist and have their sizes. Sprites come from the resource folders
 * by name, through two short helpers. The caller supplies the camera and gets the canvas back as
 * the root of it all.
 */
#include "app/WidgetGallery.h"

#include "engine/Engine.h"
#include "engine/anim/GiftBox.h"
#include "engine/anim/Particles.h"
#include "engine/ui/Widgets.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::App {

namespace {
// Names are looked up per folder, so a sprite has to be asked for through the helper of its own
// folder: "toggleKnob" through W, "comboOrb" through I.
SpritePtr W(const char* name) { return Resources::Instance().Load("UI/Widgets", name); }
SpritePtr I(const char* name) { return Resources::Instance().Load("UI/Icons", name); }

// Anchors the node to the middle of its parent's top edge, so x counts from the centre line and a
// negative y goes down: {0, -110} is 110 below the top. Returns the same node so that creation and
// placing fit in one expression.
Node* Place(Node* n, Vec2 size, Vec2 at) {
    auto* rt = RectTransform::On(n);
    rt->SetAnchor({0.5f, 1});
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return n;
}

// The box is 44 high for text of size 34, which suits a single line; a longer caption needs a
// larger width, as the 900 passed for the section headings.
Text* Caption(Node* parent, const char* text, Vec2 at, float width = 500) {
    Node* n = Place(CreateNode("Caption", parent), {width, 44}, at);
    auto* t = AddText(n, text, 34, Color::Hex(0xfff6dc));
    t->shadowOffset = {2, -3};
    t->shadowColor = {0.1f, 0.05f, 0.2f, 0.7f};
    return t;
}
}  // namespace

// Offsets are absolute, so making a section taller means moving each one below it by hand. Reads
// no player data: the level numbers, amounts and fill values are samples written here.
Node* BuildWidgetGallery() {
    Node* canvas = Node::Create("WidgetGallery");
    canvas->AddBehaviour<Canvas>();
    Node* bg = CreateNode("Background", canvas);
    RectTransform::On(bg)->Stretch();
    AddImage(bg, Resources::Instance().Load("Backgrounds/MenuBg"));

    // Title ribbon with an outlined title.
    Node* ribbon = Place(CreateNode("Ribbon", canvas), {760, 150}, {0, -110});
    AddImage(ribbon, W("titleRibbon"), Image::Type::Sliced);
    Node* title = CreateNode("Title", ribbon);
    RectTransform::On(title)->Stretch(60, 20, 60, 30);
    auto* tt = AddText(title, "Widgets", 72);
    tt->outlineWidth = 5;
    tt->outlineColor = Color::Hex(0x7a3b0c);

    // Buttons: sliced with labels, one disabled, and round icon buttons in a row.
    Caption(canvas, "Buttons (the grey one is disabled)", {0, -215}, 900);
    Node* b1 = Place(CreateButton(canvas, W("buttonGreen"), "Play", nullptr), {300, 120}, {-340, -320});
    (void)b1;
    Place(CreateButton(canvas, W("buttonBlue"), "Shop", nullptr), {300, 120}, {0, -320});
    Node* off = Place(CreateButton(canvas, W("buttonOrange"), "Later", nullptr), {300, 120}, {340, -320});
    // Being disabled and looking grey are set by two separate calls, and this sample makes both.
    off->Get<Button>()->SetInteractable(false);
    Grayscale::Set(off, true);
    Node* icons = Place(CreateNode("IconRow", canvas), {900, 120}, {0, -460});
    auto* row = icons->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Horizontal);
    row->spacing = 30;
    row->childAlign = LayoutGroup::Align::Center;
    for (const char* n : {"btnPlay", "btnPause", "btnRetry", "btnHome", "btnSettings", "btnClose"})
        RectTransform::On(CreateButton(icons, W(n), "", nullptr))->SetSize({112, 112});
    // Runs after the loop so that the group sees all six buttons at their final size. They take 6
    // x 112 plus 5 x 30 = 822 of the row's 900.
    row->Rebuild();

    // Toggles: a group of three switches and the sound and music toggles.
    Caption(canvas, "Toggles (a group: one on)", {0, -555}, 900);
    Node* toggles = Place(CreateNode("Toggles", canvas), {960, 110}, {0, -640});
    auto* tg = toggles->AddBehaviour<ToggleGroup>();
    auto* tl = toggles->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Horizontal);
    tl->spacing = 40;
    tl->childAlign = LayoutGroup::Align::Center;
    for (int i = 0; i < 3; ++i) {
        // Only the middle switch starts on, which already agrees with the group's rule of one on.
        Node* t = CreateToggle(toggles, W("toggleTrackOn"), W("toggleTrackOff"), i == 1);
        RectTransform::On(t)->SetSize({130, 70});
        Node* knob = CreateNode("Knob", t);
        auto* krt = RectTransform::On(knob);
        // The knob sits at three quarters of the track when on and at one quarter when off: 97.5
        // or 32.5 along a width of 130.
        krt->SetAnchor({i == 1 ? 0.75f : 0.25f, 0.5f});
        krt->SetSize({60, 60});
        AddImage(knob, W("toggleKnob"));
        t->Get<Toggle>()->SetGroup(tg);
    }
    // These two share the row but not the ToggleGroup, so they stay out of its one-on rule. All
    // five take 3 x 130 + 2 x 100 + 4 x 40 = 750 of the 960.
    RectTransform::On(CreateToggle(toggles, W("toggleSoundOn"), W("toggleSoundOff"), true))->SetSize({100, 100});
    RectTransform::On(CreateToggle(toggles, W("toggleMusicOn"), W("toggleMusicOff"), false))->SetSize({100, 100});
    tl->Rebuild();

    // Text: wrapped, line breaks, outline, shadow and inline pictures.
    Node* panel = Place(CreateNode("TextPanel", canvas), {980, 330}, {0, -880});
    AddImage(panel, W("panel"), Image::Type::Sliced);
    Node* para = CreateNode("Paragraph", panel);
    // The second and fourth insets divide the panel's 330 between three texts: 155 for this one,
    // 80 for the line with pictures and 60 for the shadow sample. Changing one means adjusting its
    // neighbours.
    RectTransform::On(para)->Stretch(40, 150, 40, 25);
    auto* pt = AddText(para, "Match free tiles of the same face to clear the board.\nText wraps and breaks lines.", 38,
                       Color::Hex(0x4a3320));
    pt->hAlign = Text::HAlign::Left;
    pt->vAlign = Text::VAlign::Top;
    Node* rich = CreateNode("Rich", panel);
    RectTransform::On(rich)->Stretch(40, 70, 40, 180);
    // Each sprite tag puts the named picture in the line of text, so the names must match existing
    // sprites.
    auto* rt = AddText(rich, "Win 50 <sprite name=\"GoldSprite\"> and 1 <sprite name=\"HeartSprite\"> today!", 48,
                       Color::Hex(0xffe27a));
    rt->outlineWidth = 4;
    rt->outlineColor = Color::Hex(0x6b3d12);
    Node* shadow = CreateNode("Shadow", panel);
    RectTransform::On(shadow)->Stretch(40, 15, 40, 255);
    auto* st = AddText(shadow, "A drop shadow", 40, Color::Hex(0xffffff));
    st->shadowOffset = {3, -4};
    st->shadowColor = {0.2f, 0.1f, 0.05f, 0.8f};

    // Bars and a radial countdown (fill amounts).
    Caption(canvas, "Fill amounts", {-230, -1080}, 500);
    Node* bar = Place(CreateNode("ScoreBar", canvas), {560, 50}, {-230, -1140});
    AddImage(bar, W("scoreBarBg"), Image::Type::Sliced);
    Node* fill = CreateNode("Fill", bar);
    RectTransform::On(fill)->Stretch(6, 8, 6, 8);
    // The inset leaves an area of 548 by 34 inside the bar's background, and 0.7 of it shows about
    // 384 of the width.
    AddImage(fill, W("scoreBarFill"), Image::Type::Sliced)->SetFill(Image::FillMethod::Horizontal, 0.7f);
    Node* tbar = Place(CreateNode("TimeBar", canvas), {560, 50}, {-230, -1210});
    AddImage(tbar, W("scoreBarBg"), Image::Type::Sliced);
    Node* tfill = CreateNode("Fill", tbar);
    RectTransform::On(tfill)->Stretch(6, 8, 6, 8);
    AddImage(tfill, W("timeBarFill"), Image::Type::Sliced)->SetFill(Image::FillMethod::Horizontal, 0.35f);
    Node* radialBack = Place(CreateNode("Clock", canvas), {150, 150}, {300, -1160});
    // A dimmed copy of the same picture lies under the filled one, so the part not yet filled
    // still shows as a shadow. The jar below does the same with a vertical fill.
    AddImage(radialBack, I("comboOrb"))->color = Color{0.3f, 0.3f, 0.35f, 0.8f};
    Node* radial = CreateNode("Fill", radialBack);
    RectTransform::On(radial)->Stretch();
    AddImage(radial, I("comboOrb"))->SetFill(Image::FillMethod::Radial, 0.62f);
    Node* vert = Place(CreateNode("Jar", canvas), {90, 150}, {440, -1160});
    AddImage(vert, I("goalHoney"))->color = Color{0.35f, 0.35f, 0.35f, 0.7f};
    Node* vfill = CreateNode("Fill", vert);
    RectTransform::On(vfill)->Stretch();
    AddImage(vfill, I("goalHoney"))->SetFill(Image::FillMethod::Vertical, 0.5f);

    // Input fields and a slider.
    Caption(canvas, "Input fields and a slider", {0, -1265}, 900);
    Node* name = Place(CreateInputField(canvas, W("panel"), "Player name"), {460, 100}, {-250, -1345});
    (void)name;
    Node* level = Place(CreateInputField(canvas, W("panel"), "Level", InputField::ContentType::IntegerNumber),
                        {460, 100}, {250, -1345});
    // The field holds text even when its content type is a number, so the value is given as a
    // string of digits.
    level->Get<InputField>()->SetText("12");
    Place(CreateSlider(canvas, W("scoreBarBg"), W("comboBarFill"), W("toggleKnob"), 0.6f), {700, 60}, {0, -1445});

    // A scroll view of level buttons in a grid, clipped, scrolled a little.
    Caption(canvas, "Scroll view with a grid", {-250, -1515}, 480);
    Node* frame = Place(CreateNode("ListFrame", canvas), {480, 330}, {-250, -1705});
    AddImage(frame, W("popupFrame"), Image::Type::Sliced);
    Node* inner = CreateNode("Inner", frame);
    RectTransform::On(inner)->Stretch(40, 40, 40, 40);
    auto* sv = ScrollView::Create(inner, true);
    auto* grid = sv->Content()->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Grid);
    grid->cellSize = {120, 128};
    // Three columns take 3 x 120 + 2 x 12 = 384, which fits the 400 left inside the frame after
    // its insets of 40.
    grid->columns = 3;
    grid->gridSpacing = {12, 12};
    grid->childAlign = LayoutGroup::Align::Center;
    // Lets the content grow with its rows. Fifteen cells make five rows, 5 x 128 + 4 x 12 = 688
    // high against a view of 250, so there is something to scroll.
    grid->fitContent = true;
    for (int i = 0; i < 15; ++i) {
        // Indexes 0 to 3 are open and 4 is current, numbered 1 to 5; 5 to 14 are locked and get no
        // number. A cell with no "Label" child is passed over below.
        Node* cell = CreateButton(sv->Content(), W(i < 4 ? "levelOpen" : i == 4 ? "levelCurrent" : "levelLocked"),
                                  i <= 4 ? std::to_string(i + 1) : "", nullptr);
        if (Node* l = cell->Find("Label")) l->Get<Text>()->SetSize(44);
    }
    grid->Rebuild();
    // Must follow the rebuild, because the position is a fraction of the overflow and that depends
    // on the content's height. With 1 as the top, 0.8 scrolls down by a fifth of 438, about 88.
    sv->SetVerticalNormalizedPosition(0.8f);

    // Group opacity, grey, a gift box and a particle burst.
    Caption(canvas, "Opacity, grey, gift, burst", {270, -1515}, 520);
    Node* faded = Place(CreateNode("Faded", canvas), {130, 130}, {110, -1620});
    // The opacity comes from the CanvasGroup; the image's own colour is left alone.
    faded->AddBehaviour<CanvasGroup>()->SetAlpha(0.45f);
    AddImage(faded, I("HeartSprite"))->preserveAspect = true;
    Node* grey = Place(CreateNode("Grey", canvas), {130, 130}, {110, -1780});
    AddImage(grey, I("HeartSprite"))->preserveAspect = true;
    Grayscale::Set(grey, true);
    Node* giftSpot = Place(CreateNode("GiftSpot", canvas), {300, 300}, {340, -1720});
    // Caught opening: the lid flying off, the glow and the burst of its own.
    anim::GiftBox::Create(giftSpot, {0, -20}, 230)->Open();

    return canvas;
}

}  // namespace Mahjong::App
