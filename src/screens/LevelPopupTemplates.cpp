// The templates of the level's popups, built in code in the game's art.
#include "engine/anim/GiftBox.h"
#include "gameplay/GameplayUI.h"
#include "screens/AdsBox.h"
#include "screens/ButtonSound.h"
#include "screens/GiftBoxAnimObject.h"
#include "screens/GiftBoxRewardButton.h"
#include "screens/ImageTimer.h"
#include "screens/LevelStartPopup.h"
#include "screens/LosePopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/PopupKit.h"
#include "screens/RatePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/WinPopup.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// Builds the node trees of eight level popups in code and registers their builder functions by
// path. A builder makes the frame (the reward effect makes a bare root instead), attaches the
// popup behaviour, then adds the parts under it and returns the root. The behaviour has to exist
// before the parts, because they are written into its fields and the button listeners capture it
// as a raw pointer; that holds as long as buttons and popup live in one tree. No game state is
// read here: numbers are placeholders, and many parts that depend on state start hidden.
// Registration has to run before a path is first looked up.
void RegisterLevelPopupTemplates();

namespace {

// A goal display: the goal's icon with its count below.
Gameplay::GameplayMissionUI* Mission(Node* group, const char* name, const char* icon) {
    // The display is left at the group's origin and hidden. Whoever shows it fills in the number
    // and gives it a place, or several goals shown together would lie on top of each other.
    Node* n = Node::Create(name, group);
    auto* m = n->AddBehaviour<Gameplay::GameplayMissionUI>();
    Node* pic = Node::Create("Icon", n);
    pic->SetLocalPosition({0, 20, 0});
    pic->AddBehaviour<SpriteRenderer>(Kit::Icon(icon))->SetSize({130, 130});
    Node* label = Node::Create("Number", n);
    label->SetLocalPosition({0, -80, 0});
    m->number = label->AddBehaviour<engine::Label>("x0", "", 52);
    m->number->SetColor(Color::Hex(Kit::kBodyText));
    n->SetActive(false);
    return m;
}

// A booster button as on the HUD: the icon, the owned amount or the gold price, the free
// badge, the lock.
Gameplay::ItemButton* Booster(Node* parent, const char* name, const char* icon, Vec2 at, bool videoBadge) {
    // The slot is the 200 by 240 area placed at `at`; the back panel and the item node are both
    // its children, so moving the slot moves the whole booster.
    Node* slot = Kit::Box(name, parent, {200, 240}, at);
    Node* bg = CreateNode("Back", slot);
    RectTransform::On(bg)->Stretch(0, 30, 0, 0);
    AddImage(bg, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.85f, 0.75f, 0.6f, 1};
    Node* n = Node::Create("ItemButton", slot);
    n->SetLocalPosition({0, 15, 0});
    // The item node sits 15 above the slot's centre, so the collider is shifted down by 15: 15 -
    // 15 = 0, and the touch area covers the slot exactly. Change one of the two numbers and the
    // other has to follow.
    n->AddBehaviour<BoxCollider>(Vec2{200, 240}, Vec2{0, -15});
    auto* b = n->AddBehaviour<Gameplay::ItemButton>();
    // Returns the node and not the renderer, since the booster's fields hold nodes that are
    // switched on and off as a whole. Slicing is asked for where a small widget is stretched to an
    // odd shape, such as the 170 by 64 price panel, so that its corners keep their form.
    auto sprite = [](const char* nm, Node* p, SpritePtr s, Vec2 pos, Vec2 size, bool sliced = false) {
        Node* c = Node::Create(nm, p);
        c->SetLocalPosition({pos.x, pos.y, 0});
        auto* r = c->AddBehaviour<SpriteRenderer>(std::move(s));
        r->SetSize(size);
        if (sliced) r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
        return c;
    };
    auto label = [](const char* nm, Node* p, const char* text, Vec2 pos, float size) {
        Node* c = Node::Create(nm, p);
        c->SetLocalPosition({pos.x, pos.y, 0});
        return c->AddBehaviour<engine::Label>(text, "", size);
    };
    b->Button = sprite("Button", n, Kit::Icon(icon), {0, 10}, {150, 150});
    // Price and amount are sibling groups under one parent: hiding the parent hides both, while
    // switching the two groups selects which one shows. As built, the price is visible with the
    // text "0" and the amount is hidden.
    b->groupAmountAndPrice = Node::Create("AmountAndPrice", n);
    b->groupItemPrice = Node::Create("Price", b->groupAmountAndPrice);
    sprite("PricePanel", b->groupItemPrice, Kit::Widget("buttonOrange"), {0, -92}, {170, 64}, true);
    sprite("Coin", b->groupItemPrice, Kit::Icon("GoldSprite"), {-46, -90}, {52, 52});
    b->priceText = label("PriceText", b->groupItemPrice, "0", {22, -90}, 42);
    b->groupItemAmount = Node::Create("Amount", b->groupAmountAndPrice);
    sprite("AmountBadge", b->groupItemAmount, Kit::Widget("toggleKnob"), {58, 64}, {70, 70})
        ->SetColor(Color::Hex(0x3a9a4a));
    b->itemAmountText = label("AmountText", b->groupItemAmount, "0", {58, 64}, 44);
    b->groupItemAmount->SetActive(false);
    // Without a video badge freeLabel is not assigned and keeps the field's default, so code that
    // handles boosters in general has to check it before use.
    if (videoBadge) {
        b->freeLabel = sprite("Free", n, Kit::Icon("videoIcon"), {-58, 64}, {64, 64});
        b->freeLabel->SetActive(false);
    }
    b->lockObject = sprite("Lock", n, Kit::Icon("lockIcon"), {0, 10}, {110, 110});
    b->lockObject->SetActive(false);
    return b;
}

// The popup gets its goals, its four boosters and their check marks as pointers in fixed slots,
// then decides itself what to show. The face and the hard frame picture are handed over side by
// side; the frame is built in its normal look.
Node* BuildLevelStart(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("LevelStartPopup", parent, {960, 1300});
    auto* p = Kit::AttachPopup<LevelStartPopup>(f);
    p->PopupPanel = f.face;
    p->hardSprite = Kit::Widget("popupFrameHard");
    p->titleText = Kit::Ribbon(f.panel, "Level 1", 680);  // its tail ends short of the close button
    p->closeBtn = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {430, 600});
    p->closeBtn->AddListener([p] { p->OnCloseBtnClick(); });

    Kit::Label("GoalsLabel", f.panel, "Goals", 56, {600, 80}, {0, 430}, 0x8a3d12);
    Node* goals = Kit::Box("MissionGroup", f.panel, {820, 260}, {0, 270});
    AddImage(goals, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.93f, 0.85f, 0.7f, 1};
    // The five goal displays are made here whatever the level asks for, hidden and at the same
    // spot. The popup has to switch on those it needs and spread them out within the 820 wide
    // panel.
    p->MissionGroup = Node::Create("Goals", goals);
    p->TileMission = Mission(p->MissionGroup, "TileMission", "goalTiles");
    p->TimeMission = Mission(p->MissionGroup, "TimeMission", "goalTime");
    p->BearMission = Mission(p->MissionGroup, "BearMission", "goalBear");
    p->LuggageMission = Mission(p->MissionGroup, "LuggageMission", "goalHoney");
    p->GoldMission = Mission(p->MissionGroup, "GoldMission", "goalGold");

    Kit::Label("BoostersLabel", f.panel, "Select boosters", 52, {700, 80}, {0, 90}, 0x8a3d12);
    const char* icons[4] = {"itemBombSprite", "beeIcon", "comboOrb", "itemHighlightSprite"};
    const char* names[4] = {"BombBooster", "BeeBooster", "ComboBooster", "LightBooster"};
    // The index s ties icon, name, button and check mark together, so the two arrays must stay in
    // the same order. The centres lie 220 apart: -330, -110, 110 and 330, which leaves 20 between
    // slots 200 wide. Only the last booster, s == 3, gets the video badge.
    for (int s = 0; s < 4; ++s) {
        const Vec2 at{-330.0f + 220.0f * static_cast<float>(s), -90};
        p->buttons[s] = Booster(f.panel, names[s], icons[s], at, s == 3);
        // The check mark is a child of the panel and not of the booster, so it has to be placed
        // from the same `at`: for s = 0 that is (-270, -160), the lower right of the slot. Hiding
        // or moving a booster leaves its mark where it is.
        Image* check = Kit::Picture("Check", f.panel, Kit::Icon("checkMark"), {90, 90}, {at.x + 60, at.y - 70});
        p->checkedImages[s] = check->GetNode();
        check->GetNode()->SetActive(false);
    }

    // The buy-or-watch box of the highlight booster, below its button.
    Node* box = Kit::Box("AdsBox", f.panel, {520, 190}, {160, -330});
    AddImage(box, Kit::Widget("bubble"), Image::Type::Sliced);
    auto* ads = box->AddBehaviour<AdsBox>();
    ads->PriceButton = Kit::MakeButton("PriceButton", box, Kit::Widget("buttonOrange"), "100", {220, 110}, {-120, 0},
                                       46);
    ads->WatchAdsButton = Kit::MakeButton("WatchAdsButton", box, Kit::Widget("buttonGreen"), "Free", {220, 110},
                                          {120, 0}, 46);
    Kit::Picture("Video", ads->WatchAdsButton->GetNode(), Kit::Icon("videoIcon"), {60, 60}, {-70, 0});
    // Moves the caption clear of the video picture. The button is 220 wide, so its left edge is at
    // -110 and the caption now begins at -40, just where the picture (centre -70, width 60) ends.
    // The check covers a button built without a label.
    if (Text* t = Kit::ButtonLabel(ads->WatchAdsButton->GetNode()))
        RectTransform::On(t->GetNode())->Stretch(70, 8, 10, 8);
    box->SetActive(false);
    p->adsBox = ads;

    // No listener is added here for the guide button or the two buttons of the ads box; the popup
    // and the box receive the pointers. Close and play are wired on the spot.
    p->guideBtn = Kit::MakeButton("GuideBtn", f.panel, Kit::Widget("buttonBlue"), "?", {130, 130}, {-370, -520}, 72);
    p->playButton = Kit::MakeButton("PlayButton", f.panel, Kit::Widget("buttonGreen"), "Play", {480, 160}, {40, -520},
                                    76);
    p->playButton->AddListener([p] { p->OnPlayBtnClick(); });
    // A message at the top stays clear of the ribbon (its top at 715) at three lines high.
    p->TutPopupTopPosition = Kit::Box("TutPopupTopPosition", f.panel, {10, 10}, {0, 840});
    p->TutPopupMidPosition = Kit::Box("TutPopupMidPosition", f.panel, {10, 10},
                                      {0, -330});  // between the boosters and play
    p->TutPopupBottomPosition = Kit::Box("TutPopupBottomPosition", f.panel, {10, 10}, {0, -760});
    return f.root;
}

// One gift box place: the slot itself is the touch area and the button, with the animated box and
// the anchor for the rewards as its children. The animation node starts hidden, so the slot shows
// no box until that node is switched on. The caller adds the click listener.
GiftBoxRewardButton* GiftSlot(Node* parent, const char* name, Vec2 at, bool video) {
    Node* n = Kit::Box(name, parent, {270, 270}, at);
    n->AddBehaviour<BoxCollider>(Vec2{270, 270});
    auto* g = n->AddBehaviour<GiftBoxRewardButton>();
    g->button = n->AddBehaviour<Button>();
    Node* animNode = Kit::Box("GiftBoxAnim", n, {270, 270}, {0, 0});
    g->giftBoxAnim = animNode->AddBehaviour<GiftBoxAnimObject>();
    g->giftBoxAnim->box = anim::GiftBox::Create(animNode, {0, -10}, 220);
    animNode->SetActive(false);
    if (video) Kit::Picture("Video", n, Kit::Icon("videoIcon"), {80, 80}, {90, -90});
    g->rewardsContainer = Kit::Box("Rewards", n, {10, 10}, {0, -40});
    return g;
}

// A gold price button with a placeholder of "30". The caption's area runs from -40 to 100 of the
// button's -110 to 110, leaving the left side to the coin. It starts hidden and without a
// listener.
Button* BuyButton(Node* parent, const char* name, Vec2 at) {
    Button* b = Kit::MakeButton(name, parent, Kit::Widget("buttonOrange"), "30", {220, 100}, at, 50);
    Kit::Picture("Coin", b->GetNode(), Kit::Icon("GoldSprite"), {60, 60}, {-60, 2});
    if (Text* t = Kit::ButtonLabel(b->GetNode())) RectTransform::On(t->GetNode())->Stretch(70, 8, 10, 8);
    b->GetNode()->SetActive(false);
    return b;
}

Node* BuildWin(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("WinPopup", parent, {980, 1420});
    auto* p = Kit::AttachPopup<WinPopup>(f);
    Kit::Ribbon(f.panel, "Level Complete!", 800);
    Node* glow = Kit::Box("Glow", f.panel, {700, 420}, {0, 450});
    AddImage(glow, Resources::Instance().Load("UI/Effects", "lightBeam"))->color = Color{1, 0.95f, 0.7f, 0.5f};
    const Vec2 starAt[3] = {{-230, 420}, {0, 470}, {230, 420}};
    const float starSize[3] = {190, 240, 190};
    for (int i = 0; i < 3; ++i) {
        Image* star = Kit::Picture("Star", f.panel, Kit::Icon("starOn"), {starSize[i], starSize[i]}, starAt[i]);
        // The stars are made with the won picture and darkened through the node's colour, so
        // lighting one takes a change of colour and no change of sprite.
        star->GetNode()->SetColor(Color{0.32f, 0.27f, 0.3f, 1});
        p->stars[i] = star;
    }
    p->scoreText = Kit::Label("ScoreText", f.panel, "0", 70, {600, 90}, {0, 285}, 0x8a3d12);
    // A long score runs on in one line instead of breaking into a second one over the bar below.
    p->scoreText->wrap = false;
    Node* bar = Kit::Box("ScoreBar", f.panel, {700, 56}, {0, 205});
    AddImage(bar, Kit::Widget("scoreBarBg"), Image::Type::Sliced);
    Node* fill = CreateNode("Fill", bar);
    RectTransform::On(fill)->Stretch(8, 10, 8, 10);
    p->scoreBar = AddImage(fill, Kit::Widget("scoreBarFill"), Image::Type::Sliced);
    // The bar is revealed by its fill amount from 0 to 1 and not by its width, so the sliced ends
    // keep their shape. It starts empty.
    p->scoreBar->SetFill(Image::FillMethod::Horizontal, 0);
    Kit::Label("Prompt", f.panel, "Open a gift box!", 50, {800, 70}, {0, 115});
    // Boxes and buy buttons are appended in the same pass, so giftBoxes[i], buyMoreBtns[i] and the
    // index given to the popup mean the same column. The listeners copy i, as the loop variable is
    // gone by the time of a click. The columns stand at -300, 0 and 300, leaving 30 between slots
    // 270 wide.
    for (int i = 0; i < 3; ++i) {
        const float x = -300.0f + 300.0f * static_cast<float>(i);
        GiftBoxRewardButton* g = GiftSlot(f.panel, "GiftBox", {x, -110}, false);
        g->button->AddListener([p, i] { p->onGiftBoxClicked(i); });
        p->giftBoxes.push_back(g);
        Button* buy = BuyButton(f.panel, "BuyMoreBtn", {x, -330});
        buy->AddListener([p, i] { p->onBuyBtnClicked(i); });
        p->buyMoreBtns.push_back(buy);
    }
    // The video gift box takes the same place as the middle box, (0, -110), and its button below
    // the same place as the middle buy button, (0, -330). So only one of each pair may show at a
    // time. The box starts hidden and not interactable, and no click listener is added to it here.
    p->giftBoxAds = GiftSlot(f.panel, "GiftBoxAds", {0, -110}, true);
    p->giftBoxAds->GetNode()->SetActive(false);
    p->giftBoxAds->button->SetInteractable(false);
    p->adsBtn = Kit::MakeButton("AdsBtn", f.panel, Kit::Widget("buttonGreen"), "Free", {220, 100}, {0, -330}, 50);
    Kit::Picture("Video", p->adsBtn->GetNode(), Kit::Icon("videoIcon"), {60, 60}, {-60, 2});
    if (Text* t = Kit::ButtonLabel(p->adsBtn->GetNode())) RectTransform::On(t->GetNode())->Stretch(70, 8, 10, 8);
    p->adsBtn->AddListener([p] { p->OnAdsBtnClick(); });
    p->adsBtn->GetNode()->SetActive(false);
    p->NextBtn = Kit::MakeButton("NextBtn", f.panel, Kit::Widget("buttonGreen"), "Next", {460, 150}, {0, -560}, 72);
    p->NextBtn->AddListener([p] { p->OnNextBtnClick(); });
    return f.root;
}

// The heart is drawn twice at the same size: a dark one behind and a full one in front, filled
// vertically. Lowering the front heart's fill from 1 uncovers the dark one, so the two must keep
// the same rectangle and aspect setting to stay aligned.
Node* BuildLose(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("LosePopup", parent, {920, 1020});
    auto* p = Kit::AttachPopup<LosePopup>(f);
    Kit::Ribbon(f.panel, "Level Failed", 680);
    Node* heartBack = Kit::Box("HeartBack", f.panel, {300, 300}, {0, 170});
    auto* back = AddImage(heartBack, Kit::Icon("HeartSprite"));
    back->preserveAspect = true;
    back->color = Color{0.35f, 0.3f, 0.35f, 0.8f};
    Node* heart = CreateNode("Heart", heartBack);
    RectTransform::On(heart)->Stretch();
    p->heartImg = AddImage(heart, Kit::Icon("HeartSprite"));
    p->heartImg->preserveAspect = true;
    p->heartImg->SetFill(Image::FillMethod::Vertical, 1);
    Kit::Label("Minus", f.panel, "-1", 80, {200, 100}, {200, 60}, 0xd0342c)->outlineWidth = 4;
    Kit::Label("Message", f.panel, "You lost a heart.\nTry again?", 52, {780, 130}, {0, -90});
    Button* retry = Kit::MakeButton("RetryBtn", f.panel, Kit::Widget("buttonGreen"), "Retry", {460, 150}, {0, -320},
                                    72);
    retry->AddListener([p] { p->OnRetryBtnClick(); });
    Button* close = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {410, 460});
    close->AddListener([p] { p->OnCloseBtnClick(); });
    return f.root;
}

// This builder adds no listeners; it hands the buttons and texts to the popup. The refill button's
// caption is passed on as well, so that its wording can change with the state, and the count is a
// child of the heart picture to stay centred on it.
Node* BuildOutOfHeart(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("OutOfHeartPopup", parent, {920, 1100});
    auto* p = Kit::AttachPopup<OutOfHeartPopup>(f);
    Kit::Ribbon(f.panel, "Out of hearts", 680);
    Node* hearts = Kit::Box("Hearts", f.panel, {280, 280}, {0, 250});
    AddImage(hearts, Kit::Icon("HeartSprite"))->preserveAspect = true;
    p->heartsText = Kit::Label("HeartsText", hearts, "0", 110, {200, 140}, {0, 0}, 0xffffff);
    p->heartsText->outlineWidth = 5;
    p->heartsText->outlineColor = Color::Hex(0x8a1d1d);
    p->timeText = Kit::Label("TimeText", f.panel, "", 54, {700, 150}, {0, 20});
    p->refillBtn = Kit::MakeButton("RefillBtn", f.panel, Kit::Widget("buttonOrange"), "Refill", {520, 140}, {0, -170},
                                   58);
    p->buttonText = Kit::ButtonLabel(p->refillBtn->GetNode());
    p->watchVideoBtn = Kit::MakeButton("WatchVideoBtn", f.panel, Kit::Widget("buttonGreen"), "+1 heart", {520, 140},
                                       {0, -340}, 58);
    Kit::Picture("Video", p->watchVideoBtn->GetNode(), Kit::Icon("videoIcon"), {80, 80}, {-190, 2});
    p->closeBtn = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {410, 500});
    // The lesson's message sits between the countdown and the refill button, above the
    // video button it points at.
    p->TutPopupPosition = Kit::Box("TutPopupPosition", f.panel, {10, 10}, {0, 160});
    return f.root;
}

// Has no frame, ribbon or close button: a stretched root holds the dark overlay, and a tap on the
// overlay calls ShowReward.
Node* BuildRewardEffect(Node* parent) {
    Node* root = CreateNode("RewardEffectPopup", parent);
    RectTransform::On(root)->Stretch();
    Node* overlay = CreateNode("PopupBackOverlay", root);
    // The negative margins push the overlay 600 past the root on each side, so a screen larger
    // than the design area is covered too.
    RectTransform::On(overlay)->Stretch(-600, -600, -600, -600);
    AddImage(overlay, nullptr)->color = Color{0.02f, 0.03f, 0.08f, 1};
    // Dark enough that the rays light the rewards, not the board behind them.
    overlay->SetColor(Color{1, 1, 1, 0.97f});
    auto* p = root->AddBehaviour<RewardEffectPopup>();
    p->PopupBackOverlay = overlay;
    // The whole screen is the touch area.
    auto* touch = overlay->AddBehaviour<TouchBlocker>();
    touch->onTouched = [p] { p->ShowReward(); };
    Node* panel = Kit::Box("PopupRect", root, {900, 1100}, {0, 0});
    // The panel lies over the overlay, so its contents must not take touches. Otherwise a tap on a
    // reward, the rays or the text would stop there and ShowReward would not be called.
    panel->AddBehaviour<CanvasGroup>()->blocksRaycasts = false;
    p->PopupRect = panel;
    Node* rays = Kit::Box("Rays", panel, {900, 900}, {0, -100});
    AddImage(rays, Resources::Instance().Load("UI/Effects", "lightBeam"))->color = Color{1, 0.9f, 0.6f, 0.25f};
    Kit::Title(panel, "You got", {800, 110}, {0, 560}, 80);
    Node* boxNode = Kit::Box("GiftBox", panel, {360, 360}, {0, -260});
    p->giftbox = boxNode->AddBehaviour<GiftBoxAnimObject>();
    p->giftbox->box = anim::GiftBox::Create(boxNode, {0, 0}, 300);
    boxNode->SetActive(false);
    p->rewardsContainer = Kit::Box("Rewards", panel, {10, 10}, {0, -200});
    p->text = Kit::Label("Prompt", panel, "", 56, {800, 90}, {0, -540}, Kit::kTitleText);
    p->text->outlineWidth = 4;
    p->text->outlineColor = Color::Hex(Kit::kTitleOutline);
    return root;
}

// Builds one settings row and writes its toggle through `out`, which must not be null. `on` and
// `off` name the pictures for the two states of the toggle, which need not match the words in the
// names.
Node* ToggleRow(Node* panel, const char* name, const char* caption, const char* on, const char* off, float y,
                Toggle** out) {
    Node* row = Kit::Box(name, panel, {760, 150}, {0, y});
    AddImage(row, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.93f, 0.85f, 0.7f, 1};
    Node* t = CreateToggle(row, Kit::Widget(on), Kit::Widget(off), false);
    Kit::Place(t, {120, 120}, {-280, 0});
    t->AddBehaviour<ButtonSound>();
    Text* label = Kit::Label("Caption", row, caption, 52, {500, 100}, {90, 0});
    label->hAlign = Text::HAlign::Left;
    *out = t->Get<Toggle>();
    // The whole row switches, not only its icon: a thumb on the caption means the same.
    auto* rowTap = row->AddBehaviour<Button>();
    // A scale of 1 keeps the wide row still while pressed.
    rowTap->pressedScale = 1.0f;
    row->AddBehaviour<ButtonSound>();
    // The listener captures a copy of the toggle pointer and not `out`, which is only good during
    // this call. A tap has to reach either the toggle or the row, not both: two flips would cancel
    // out.
    Toggle* toggle = *out;
    rowTap->AddListener([toggle] { toggle->SetIsOn(!toggle->IsOn()); });
    return row;
}

// The rows are 150 high and 170 apart (370, 200, 30), which leaves gaps of 20. A new row needs the
// buttons below moved down by the same step.
Node* BuildPause(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("PausePopup", parent, {920, 1240});
    auto* p = Kit::AttachPopup<PausePopup>(f);
    Kit::Ribbon(f.panel, "Paused", 700);
    // "On" mutes for sound and music: the on picture is the crossed-out speaker.
    ToggleRow(f.panel, "SoundRow", "Mute sound", "toggleSoundOff", "toggleSoundOn", 370, &p->toggleSound);
    ToggleRow(f.panel, "MusicRow", "Mute music", "toggleMusicOff", "toggleMusicOn", 200, &p->toggleMusic);
    // Here on means that the feature is on, the reverse of the two mute rows, so the pictures are
    // passed in the plain order.
    ToggleRow(f.panel, "AutoZoomRow", "Auto zoom", "toggleAutoZoomOn", "toggleAutoZoomOff", 30, &p->toggleAutoZoom);
    Button* help = Kit::MakeButton("HelpBtn", f.panel, Kit::Widget("buttonBlue"), "How to play", {560, 130}, {0, -150},
                                   56);
    help->AddListener([p] { p->OnHelpButtonPress(); });
    Button* resume = Kit::MakeButton("ResumeBtn", f.panel, Kit::Widget("buttonGreen"), "Resume", {560, 140}, {0, -320},
                                     64);
    resume->AddListener([p] { p->OnResumeButtonPress(); });
    Button* giveUp = Kit::MakeButton("GiveUpBtn", f.panel, Kit::Widget("buttonRed"), "Give up", {560, 140}, {0, -480},
                                     64);
    giveUp->AddListener([p] { p->OnGiveUpButtonPress(); });
    return f.root;
}

// The use button carries three alternatives on its right side: the owned amount, the price and the
// free tag. The popup has to pick the one that applies, as the builder hides only the free tag.
Node* BuildShuffleMoreTime(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("ShuffleMoreTimePopup", parent, {920, 1080});
    auto* p = Kit::AttachPopup<ShuffleMoreTimePopup>(f);
    Kit::Ribbon(f.panel, "Keep playing?", 680);
    // The countdown ring.
    Node* timer = Kit::Box("Timer", f.panel, {170, 170}, {300, 330});
    timer->AddBehaviour<CanvasGroup>();
    // Its own look, not the combo orb's: a dark disc, a grey track and a bright ring
    // that empties clockwise.
    AddImage(timer, Kit::Widget("toggleKnob"))->color = Color{0.16f, 0.12f, 0.1f, 0.9f};
    // Track and ring share one picture and one rectangle, and the ring is added after the track.
    // As the ring's radial fill drops from 1, the grey track appears in the part that has emptied.
    Node* track = CreateNode("Track", timer);
    RectTransform::On(track)->Stretch();
    AddImage(track, Kit::Icon("comboRing"))->color = Color{0.45f, 0.42f, 0.4f, 1};
    Node* ring = CreateNode("Fill", timer);
    RectTransform::On(ring)->Stretch();
    auto* it = timer->AddBehaviour<ImageTimer>();
    it->Image = AddImage(ring, Kit::Icon("comboRing"));
    it->Image->color = Color::Hex(0xffb02e);
    it->Image->SetFill(Image::FillMethod::Radial, 1);
    it->TimerText = Kit::Label("Seconds", timer, "10", 70, {150, 100}, {0, 0}, 0xffffff);
    it->TimerText->outlineWidth = 4;
    p->Timer = it;
    Node* picBack = Kit::Box("ItemBack", f.panel, {300, 300}, {-60, 280});
    AddImage(picBack, Resources::Instance().Load("UI/Effects", "glowGold"))->color = Color{1, 1, 1, 0.8f};
    p->ItemImage = Kit::Picture("ItemImage", picBack, nullptr, {220, 220}, {0, 0});
    // Kept as a node, not as a text: the popup can show or hide the line, while "+60 s" is fixed
    // wording set here and does not follow a change of the real bonus.
    p->timeText = Kit::Label("TimeText", f.panel, "+60 s", 56, {240, 80}, {-60, 110}, 0x2f7d32)->GetNode();
    p->DescriptionText = Kit::Label("DescriptionText", f.panel, "", 54, {800, 160}, {0, -20});
    p->useBtn = Kit::MakeButton("UseBtn", f.panel, Kit::Widget("buttonGreen"), "Use", {480, 150}, {0, -250}, 64);
    Node* use = p->useBtn->GetNode();
    // Keeps the right 200 units of the button free. The button spans -240 to 240, so the caption
    // ends at 40, where the price group begins (centre 130, width 180). Amount and free tag lie in
    // the same stretch.
    if (Text* t = Kit::ButtonLabel(use)) RectTransform::On(t->GetNode())->Stretch(16, 8, 200, 8);
    p->groupAmount = Kit::Box("Amount", use, {160, 100}, {140, 0});
    Kit::Picture("Badge", p->groupAmount, Kit::Widget("toggleKnob"), {80, 80}, {0, 0})->color = Color::Hex(0x3a9a4a);
    p->ItemAmountText = Kit::Label("AmountText", p->groupAmount, "0", 46, {80, 80}, {0, 0}, 0xffffff);
    p->groupPrice = Kit::Box("Price", use, {180, 100}, {130, 0});
    Kit::Picture("Coin", p->groupPrice, Kit::Icon("GoldSprite"), {60, 60}, {-45, 0});
    p->ItemPrice = Kit::Label("PriceText", p->groupPrice, "0", 50, {110, 80}, {35, 0}, 0xffffff);
    p->ItemPrice->outlineWidth = 3;
    p->freeLabel = Kit::Box("Free", use, {150, 80}, {140, 0});
    AddImage(p->freeLabel, Kit::Widget("buttonOrange"), Image::Type::Sliced);
    Kit::Label("FreeText", p->freeLabel, "FREE", 42, {150, 70}, {0, 0}, 0xffffff)->outlineWidth = 3;
    p->freeLabel->SetActive(false);
    p->hand = Kit::Box("Hand", f.panel, {170, 170}, {170, -370});
    AddImage(p->hand, Kit::Widget("tutHand"))->preserveAspect = true;
    // Bobs the hand between y = -370 and -340, half a second each way. With -1 loops the tween
    // does not end by itself, so it is tied to the hand as its target. It reads the position once,
    // now, so the hand must be placed before this line.
    Tween::LocalMoveY(p->hand, p->hand->LocalPosition().y + 30, 0.5f)->SetLoops(-1, LoopType::Yoyo)->SetTarget(p->hand);
    p->hand->SetActive(false);
    p->useBtn->AddListener([p] { p->OnUseItem(); });
    p->closeBtn = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {410, 480});
    p->closeBtn->AddListener([p] { p->OnCloseBtnClick(); });
    return f.root;
}

Node* BuildRate(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("RatePopup", parent, {900, 880});
    auto* p = Kit::AttachPopup<RatePopup>(f);
    Kit::Ribbon(f.panel, "Enjoying the game?", 920);
    // The five stars are plain pictures without buttons: they decorate the question and take no
    // rating. At 130 apart and 120 wide they run from -320 to 320.
    for (int i = 0; i < 5; ++i)
        Kit::Picture("Star", f.panel, Kit::Icon("starOn"), {120, 120}, {-260.0f + 130.0f * static_cast<float>(i), 220});
    Kit::Label("Message", f.panel, "If you like playing, please take a moment to rate us. Thank you!", 50,
               {760, 200}, {0, 20});
    Button* yes = Kit::MakeButton("YesBtn", f.panel, Kit::Widget("buttonGreen"), "Rate", {320, 130}, {180, -280});
    Button* no = Kit::MakeButton("NoBtn", f.panel, Kit::Widget("buttonGrey"), "Later", {320, 130}, {-180, -280});
    yes->AddListener([p] { p->OnYesClick(); });
    no->AddListener([p] { p->OnNoClick(); });
    return f.root;
}

}  // namespace

// Hands over the functions themselves; nothing is built during registration. The key is popupPath
// followed by the popup's name, and a lookup has to use exactly the same text. As the builders are
// local to this source, a new popup needs its line here to be reachable.
void RegisterLevelPopupTemplates() {
    Templates& t = Templates::Instance();
    const std::string base(popupPath);
    t.Register(base + "LevelStartPopup", BuildLevelStart);
    t.Register(base + "WinPopup", BuildWin);
    t.Register(base + "LosePopup", BuildLose);
    t.Register(base + "OutOfHeartPopup", BuildOutOfHeart);
    t.Register(base + "RewardEffectPopup", BuildRewardEffect);
    t.Register(base + "PausePopup", BuildPause);
    t.Register(base + "ShuffleMoreTimePopup", BuildShuffleMoreTime);
    t.Register(base + "RatePopup", BuildRate);
}

}  // namespace Mahjong::Screens
