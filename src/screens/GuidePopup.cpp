/*
 * Builds the help popup in code and turns its pages. Both registered templates go through
 * BuildGuide, which creates the pages up front, wires the arrows and opens the first page. From
 * then on ShowPage is the one place that changes the page: it keeps the index in range and updates
 * the visible page, the counter and the arrows together. Show picks one of the two templates by
 * name.
 */
#include "screens/GuidePopup.h"

#include <algorithm>
#include <string>

#include "board_view/ResourcesController.h"
#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

// Holds plain pointers, so the strings must outlive the building of the page; the ones passed here
// are literals.
struct GuideItem {
    const char* atlas;
    const char* sprite;
    const char* caption;
};

// Fits one picture into a box 0.78 times as wide as it is high: a height of 170 gives a width of
// about 133.
Node* TilePicture(Node* parent, const GuideItem& item, Vec2 at, float height) {
    Node* holder = Kit::Box("Picture", parent, {height * 0.78f, height}, at);
    // Pictures from the face atlas get an empty tile behind them. The body is created before the
    // face, so the face is drawn over it.
    const bool face = std::string_view(item.atlas) == "Gameplay/TileFront";
    if (face) {
        Node* body = CreateNode("Tile", holder);
        RectTransform::On(body)->Stretch();
        AddImage(body, Resources::Instance().Load("Gameplay/Tiles", "emptyTile"))->preserveAspect = true;
    }
    Node* pic = CreateNode("Face", holder);
    RectTransform::On(pic)->Stretch();
    AddImage(pic, Resources::Instance().Load(item.atlas, item.sprite))->preserveAspect = true;
    return holder;
}

// A page: a heading, a paragraph, and a row of pictures with captions.
Node* GuidePage(Node* parent, const char* heading, const char* body, std::initializer_list<GuideItem> items,
                float pictureHeight = 170) {
    Node* page = CreateNode("Page", parent);
    RectTransform::On(page)->Stretch();
    Text* h = Kit::Label("Heading", page, heading, 54, {860, 80}, {0, 390}, 0x8a3d12);  // one line, the longest too
    h->wrap = false;
    Text* t = Kit::Label("Body", page, body, 40, {820, 330}, {0, 190});
    // Text starts at the top of its box, so short and long paragraphs begin at the same height
    // under the heading.
    t->vAlign = Text::VAlign::Top;
    const int n = static_cast<int>(items.size());
    // Three pictures would get 273 units each and are held to 270; four get 205 and five get 164.
    // The test for zero avoids a division by zero on a page with no pictures.
    const float step = n > 0 ? std::min(820.0f / static_cast<float>(n), 270.0f) : 0;
    int i = 0;
    for (const GuideItem& item : items) {
        // Centres the row on the page: three pictures with a step of 270 stand at -270, 0 and 270.
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * step;
        TilePicture(page, item, {x, -110}, pictureHeight);
        // A caption keeps a clear gap to its neighbours' (it wraps rather than touch them).
        Text* c = Kit::Label("Caption", page, item.caption, 30, {step - 44, 110}, {x, -110 - pictureHeight / 2 - 60});
        // Captions of one line and of several lines start at the same height.
        c->vAlign = Text::VAlign::Top;
        ++i;
    }
    return page;
}

// The flag changes the name of the root and nothing else: both popups have the same pages and
// buttons.
Node* BuildGuide(Node* parent, bool levelStart) {
    Kit::Frame f = Kit::MakeFrame(levelStart ? "GuideLevelStartPopup" : "GuidePopup", parent, {960, 1280});
    auto* p = Kit::AttachPopup<GuidePopup>(f);
    Kit::Ribbon(f.panel, "How to play", 760);
    Node* area = Kit::Box("Pages", f.panel, {900, 1000}, {0, 10});
    // The order in which pages are added is the order in which they are turned and numbered.
    p->pages.push_back(GuidePage(
        area, "Match pairs of free tiles",
        "Touch two free tiles with the same picture to take them off the board. A tile is free when no tile lies "
        "on top of it and its left or its right side is open. Clear the goals of the level to win.",
        {{"Gameplay/TileFront", "5", "Same picture"}, {"Gameplay/TileFront", "5", "makes a pair"},
         {"Gameplay/TileFront", "30", "Winds, dragons..."}}));
    p->pages.push_back(GuidePage(
        area, "Seasons, flowers and bees",
        "Any season matches any other season, and any flower any other flower. Bees match bees. Quick matches one "
        "after another fill the combo meter and multiply your score.",
        {{"Gameplay/TileFront", "38", "Seasons"}, {"Gameplay/TileFront", "42", "Flowers"},
         {"Gameplay/TileFront", "46", "Bees"}}));
    p->pages.push_back(GuidePage(
        area, "Special tiles",
        "Golden tiles all match each other. Stone walls never move: play around them. Gummy bears are freed when "
        "nothing covers them, and honey jars go into the honey bag once they are free.",
        {{"Gameplay/Tiles", "goldTileSprite", "Golden tile"},
         {"Gameplay/Tiles", "BlockSprite", "Stone wall"},
         {"Gameplay/Tiles", "bearTileSprite", "Gummy bear"},
         {"Gameplay/Tiles", "clothTileSprite", "Honey jar"}},
        150));
    p->pages.push_back(GuidePage(
        area, "Wrapped tiles",
        "A wrapped tile opens only when more of its sides are free: each ribbon falls away when the side it holds "
        "is open. A double-wrapped tile needs both ribbons gone before it can be matched.",
        {{"Gameplay/Tiles", "singleWrappedSprite", "Wrapped"},
         {"Gameplay/Tiles", "doubleWrappedSprite", "Double wrapped"}}));
    p->pages.push_back(GuidePage(
        area, "Item tiles",
        "Touch a free item tile to use it at once: the bomb removes pairs, the clock adds time, the magnifier shows "
        "a pair and the star boosts your combo.",
        {{"Gameplay/Tiles", "bombTileSprite", "Bomb"},
         {"Gameplay/Tiles", "timeTileSprite", "More time"},
         {"Gameplay/Tiles", "hintTileSprite", "Hint"},
         {"Gameplay/Tiles", "starTileSprite", "Combo star"}},
        150));
    // Five pictures leave a step of 164, so they are made smaller: a height of 130 is about 101
    // wide and keeps a gap between neighbours.
    p->pages.push_back(GuidePage(
        area, "Items and boosters",
        "Stuck? The items below the board highlight the free tiles, show a hint, blow up pairs, shuffle the board "
        "or add time. Boosters chosen before a level start it with bombs, bees or a full combo meter.",
        {{"UI/Icons", "itemHighlightSprite", "Highlight"},
         {"UI/Icons", "itemHintSprite", "Hint"},
         {"UI/Icons", "itemBombSprite", "Bomb"},
         {"UI/Icons", "itemShuffleSprite", "Shuffle"},
         {"UI/Icons", "itemTimeSprite", "More time"}},
        130));
    // The panel is 1280 high and centred, so its bottom edge is at -640; the arrows and the
    // counter sit 110 above it, at -530.
    const float y = -640 + 110;
    p->prevBtn = Kit::MakeButton("PrevBtn", f.panel, Kit::Widget("btnBack"), "", {120, 120}, {-300, y});
    p->nextBtn = Kit::MakeButton("NextBtn", f.panel, Kit::Widget("btnNext"), "", {120, 120}, {300, y});
    p->pageText = Kit::Label("PageText", f.panel, "", 44, {300, 80}, {0, y});
    p->closeBtn = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {440, 600});
    p->closeBtn->AddListener([p] { p->Close(); });
    // The arrows may ask for a page before the first or after the last, as ShowPage clamps the
    // index.
    p->prevBtn->AddListener([p] { p->ShowPage(p->Page() - 1); });
    p->nextBtn->AddListener([p] { p->ShowPage(p->Page() + 1); });
    // Must come after the pages, the arrows and the counter are set: ShowPage skips what is still
    // null, and until it runs no page has been hidden.
    p->ShowPage(0);
    return f.root;
}

}  // namespace

GuidePopup* GuidePopup::Show(Node* parent, bool isLevelStart) {
    // These names must match the ones in RegisterTemplates, which adds popupPath in front of them.
    return ShowPopup<GuidePopup>(isLevelStart ? "GuideLevelStartPopup" : "GuidePopup", parent);
}

void GuidePopup::ShowPage(int index) {
    if (pages.empty()) return;
    // With six pages, -1 becomes 0 and 6 becomes 5. The empty case has returned above, since the
    // upper bound would be -1 there.
    page_ = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) == page_);
    if (pageText) pageText->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages.size()));
    if (prevBtn) prevBtn->SetInteractable(page_ > 0);
    // Off on the last page: with six pages, index 5 gives 6 < 6, which is false.
    if (nextBtn) nextBtn->SetInteractable(page_ + 1 < static_cast<int>(pages.size()));
}

void GuidePopup::RegisterTemplates(Templates& t) {
    const std::string base(popupPath);
    t.Register(base + "GuidePopup", [](Node* parent) { return BuildGuide(parent, false); });
    t.Register(base + "GuideLevelStartPopup", [](Node* parent) { return BuildGuide(parent, true); });
}

}  // namespace Mahjong::Screens
