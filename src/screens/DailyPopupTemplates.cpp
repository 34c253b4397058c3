// The templates of the daily popups, the daily reward and the spin, built in code in the
// game's art.
#include "engine/Resources.h"
#include "screens/DailyRewardPopup.h"
#include "screens/PopupKit.h"
#include "screens/SpinningWheelPopup.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// BasicPopup.cpp repeats this declaration by hand instead of sharing a header, so a change of name
// or parameters must be made in both places or the link fails.
void RegisterDailyPopupTemplates();

namespace {

// Runs on each show of the template and hands the popup its widgets through public fields. The
// price and collect amounts are built as empty labels, so they show nothing until text is set.
Node* BuildDailyReward(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("DailyRewardPopup", parent, {980, 1500});
    auto* p = Kit::AttachPopup<DailyRewardPopup>(f);
    Kit::Ribbon(f.panel, "Daily Reward", 760);
    Text* notice = Kit::Label("Notice", f.panel, "Come back every day for bigger rewards!", 38, {900, 90}, {0, 575});
    notice->wrap = false;  // one line, over the cards
    // Today's light, behind the cards; loadInfo moves it to today's card.
    p->lightImage = Kit::Box("Light", f.panel, {380, 420}, {0, 0});
    AddImage(p->lightImage, Resources::Instance().Load("UI/Effects", "glowGold"));
    p->lightImage->SetActive(false);
    p->claimSprite = Kit::Widget("dayCardClaimed");
    const Vec2 card{270, 320};
    for (int i = 0; i < 7; ++i) {
        const bool last = i == 6;
        const float x = last ? 0.0f : -290.0f + 290.0f * static_cast<float>(i % 3);
        // The integer division must happen before the cast, or the cards would step down in a
        // slant. Day 6 (i = 5) gets column 2 and row 1, so x = 290 and y = 0.
        const float y = last ? -370.0f : 350.0f - 350.0f * static_cast<float>(i / 3);
        // The last card spans all three columns: two steps of 290 plus one card width of 270 make
        // 850.
        const Vec2 size = last ? Vec2{850, 260} : card;
        const std::string name = "Day" + std::to_string(i + 1);
        Image* face = Kit::Picture(name.c_str(), f.panel, Kit::Widget("dayCard"), size, {x, y}, true);
        Node* n = face->GetNode();
        // The face, day and price lists are filled in step, so index i means day i + 1 in each of
        // them.
        p->daysImages.push_back(face);
        Text* day = Kit::Label("DayText", n, "Day " + std::to_string(i + 1), 48, {size.x - 20, 70},
                               {0, size.y / 2 - 50}, Kit::kTitleText);
        day->outlineWidth = 4;
        day->outlineColor = Color::Hex(Kit::kTitleOutline);
        p->DaysText.push_back(day);
        Kit::Picture("Icon", n, Kit::Icon(last ? "giftBox" : "GoldSprite"),
                     {last ? 160.0f : 120.0f, last ? 160.0f : 120.0f}, {0, last ? -25.0f : 0.0f});
        Text* price = Kit::Label("PriceText", n, "", 52, {size.x - 20, 70}, {0, -size.y / 2 + 50}, 0xffffff);
        price->outlineWidth = 4;
        price->outlineColor = Color::Hex(Kit::kTitleOutline);
        p->DaysPricesText.push_back(price);
    }
    p->collectBtn = Kit::MakeButton("CollectBtn", f.panel, Kit::Widget("buttonGreen"), "Collect", {400, 150},
                                    {-220, -630}, 52);
    // The uneven inset keeps the caption clear of the amount, which sits in the lower half of the
    // button at y = -38.
    if (Text* t = Kit::ButtonLabel(p->collectBtn->GetNode())) RectTransform::On(t->GetNode())->Stretch(10, 70, 10, 10);
    Node* collect = p->collectBtn->GetNode();
    p->ButtonCollectText = Kit::Label("CollectText", collect, "", 46, {160, 60}, {30, -38}, 0xffffff);
    // A child of the amount label, so it moves and hides with it; its x in the button is 30 - 90 =
    // -60.
    Kit::Picture("Coin", p->ButtonCollectText->GetNode(), Kit::Icon("GoldSprite"), {56, 56}, {-90, 0});
    p->videoBtn = Kit::MakeButton("VideoCollectBtn", f.panel, Kit::Widget("buttonOrange"), "Collect x2", {400, 150},
                                  {220, -630}, 52);
    if (Text* t = Kit::ButtonLabel(p->videoBtn->GetNode())) RectTransform::On(t->GetNode())->Stretch(10, 70, 10, 10);
    Node* video = p->videoBtn->GetNode();
    p->ButtonVideoCollectText = Kit::Label("VideoCollectText", video, "", 46, {160, 60}, {30, -38}, 0xffffff);
    Kit::Picture("Video", p->ButtonVideoCollectText->GetNode(), Kit::Icon("videoIcon"), {64, 64}, {-110, 0});
    return f.root;
}

// One prize on the disc: a picture and its count, standing out from the centre.
Node* BuildPrizeItem(Node* parent) {
    // The node sits at its parent's centre with picture and count offset upwards, so rotating it
    // swings both around the disc.
    Node* n = CreateNode("SpinWheelPrizeItem", parent);
    Kit::Place(n, {10, 10}, {0, 0});
    auto* item = n->AddBehaviour<SpinWheelPrizeItem>();
    item->image = Kit::Picture("Image", n, nullptr, {110, 110}, {0, 250});
    item->image->preserveAspect = true;
    item->text = Kit::Label("Text", n, "", 54, {180, 70}, {0, 165}, 0xffffff);
    item->text->outlineWidth = 4;
    item->text->outlineColor = Color::Hex(Kit::kTitleOutline);
    return n;
}

// The prizes and hub hang from the disc and turn with it, while the pointer belongs to the panel
// and stays still.
Node* BuildSpin(Node* parent) {
    Kit::Frame f = Kit::MakeFrame("SpinPopup", parent, {980, 1400});
    auto* p = Kit::AttachPopup<SpinningWheelPopup>(f);
    Kit::Ribbon(f.panel, "Daily Spin", 700);
    Node* disc = Kit::Box("Wheel", f.panel, {820, 820}, {0, 60});
    AddImage(disc, Resources::Instance().Load("UI/SpinWheel", "spinWheel"));
    p->spinWheel = f.root->AddBehaviour<SpinningWheel>();
    p->spinWheel->Wheel = disc;
    p->prizesParent = Kit::Box("Prizes", disc, {10, 10}, {0, 0});
    // A builder rather than a finished node: each call makes a fresh item under the parent it is
    // given.
    p->prizeItemTemplate = BuildPrizeItem;
    Kit::Picture("Hub", disc, Kit::Icon("starOn"), {150, 150}, {0, 0});
    // The disc's top edge is at 60 + 410 = 470, so the pointer, reaching down to 490 - 69 = 421,
    // overlaps the rim.
    Image* pointer = Kit::Picture("Pointer", f.panel, Resources::Instance().Load("UI/SpinWheel", "spinPointer"),
                                  {110, 138}, {0, 490});
    pointer->preserveAspect = true;
    p->buttonSpin = Kit::MakeButton("SpinBtn", f.panel, Kit::Widget("buttonGreen"), "Spin!", {460, 160}, {0, -530}, 68);
    return f.root;
}

}  // namespace

// Has no guard of its own against repeats; RegisterPopupTemplates makes that check before calling.
// The keys must equal popupPath plus the name given to ShowTemplate, or the lookup finds nothing.
void RegisterDailyPopupTemplates() {
    Templates& t = Templates::Instance();
    const std::string base(popupPath);
    t.Register(base + "DailyRewardPopup", BuildDailyReward);
    t.Register(base + "SpinPopup", BuildSpin);
}

}  // namespace Mahjong::Screens
