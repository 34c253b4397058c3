// The home screen's template and the map view templates, built in code in the game's art.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "board/ResourcesHelper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "player/PlayerManager.h"
#include "screens/HomeController.h"
#include "screens/PopupKit.h"

#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

// Bar heights in design units. The page frames and the map page's buttons are offset from them
// too, so a change here moves those as well.
constexpr float kTopBar = 230, kBottomBar = 210;

// The node hangs on a single anchor point, and the position is the pivot's offset from it. With
// anchor and pivot both {0.5, 1}, a position of {0, -310} puts the top edge 310 below the parent's
// top.
Node* Anchored(const char* name, Node* parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 at) {
    Node* n = CreateNode(name, parent);
    auto* rt = RectTransform::On(n);
    rt->SetAnchor(anchor);
    rt->SetPivot(pivot);
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return n;
}

// A page's frame: a cream panel between the bars with a ribbon title.
Node* PageFrame(Node* page, const std::string& title) {
    Node* frame = CreateNode("Frame", page);
    RectTransform::On(frame)->Stretch(40, kBottomBar + 30, 40, kTopBar + 90);
    AddImage(frame, Kit::Widget("popupFrame"), Image::Type::Sliced);
    Node* ribbonAt = Anchored("RibbonAnchor", frame, {0.5f, 1}, {0.5f, 0.5f}, {10, 10}, {0, 10});
    Kit::Ribbon(ribbonAt, title, 840);  // room for the longest title, "Daily Challenges"
    return frame;
}

// The sharp pieces over the soft picture (the road's stones, the landmarks), each its
// sprite of the map's decor atlas at one pixel per unit, centred where the layout says.
// They go in horizontal bands beside the picture's, so the home screen hides the bands out
// of view; a band reaches past its pieces' centres by the tallest piece.
// A piece that is not [name, x, y] or names no sprite of the atlas is left out, and the
// file is named in one error line.
void PlaceDecor(Node* picture, const nlohmann::json& layout, float h, const std::string& path) {
    const auto& pieces = layout.contains("pieces") ? layout["pieces"] : nlohmann::json();
    const std::string atlas = layout.value("decor", std::string());
    if (!pieces.is_array() || atlas.empty() || !(h > 0)) return;
    constexpr int kBands = 12;
    constexpr float kReach = 300;
    // The far (higher) bands first, so the nearer pieces stand in front of them.
    std::vector<Node*> bands(kBands, nullptr);
    for (int i = kBands - 1; i >= 0; --i) {
        const float bottom = std::max(0.f, h * float(i) / kBands - kReach);
        const float top = std::min(h, h * float(i + 1) / kBands + kReach);
        Node* band = CreateNode("Decor" + std::to_string(i), picture);
        auto* brt = RectTransform::On(band);
        brt->SetAnchors({0, bottom / h}, {1, top / h});
        brt->SetSizeDelta({0, 0});
        brt->SetAnchoredPosition({0, 0});
        bands[std::size_t(i)] = band;
    }
    std::map<std::string, SpritePtr> sprites;
    int broken = 0;
    for (const auto& p : pieces) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_number() || !p[2].is_number()) {
            ++broken;
            continue;
        }
        const std::string name = p[0].get<std::string>();
        auto found = sprites.find(name);
        if (found == sprites.end()) found = sprites.emplace(name, Resources::Instance().Load(atlas, name)).first;
        if (!found->second) {
            ++broken;
            continue;
        }
        const float x = p[1].get<float>(), y = p[2].get<float>();
        const int i = int(std::clamp(y / h * kBands, 0.f, float(kBands - 1)));  // a piece off the map: the end band
        const float bottom = std::max(0.f, h * float(i) / kBands - kReach);
        Node* piece = CreateNode(name, bands[std::size_t(i)]);
        auto* prt = RectTransform::On(piece);
        prt->SetAnchor({0, 0});
        prt->SetSize({found->second->rect.w, found->second->rect.h});
        prt->SetAnchoredPosition({x, y - bottom});
        AddImage(piece, found->second);
    }
    if (broken > 0)
        Log::Error("map view " + path + ": " + std::to_string(broken) +
                   " of its pieces are not [name, x, y] or name no " + "picture of " + atlas + "; they are left out");
}

Node* MapViewFromLayout(Node* parent, int mapId) {
    const std::string path = "Maps/" + ResourcesHelper::MapTemplateName(mapId);
    const auto text = Resources::Instance().LoadText(path);
    nlohmann::json layout = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!layout.is_object() || !layout.contains("buttons") || !layout["buttons"].is_array()) {
        Log::Error("map view " + path + ": missing or not a map layout");
        return nullptr;
    }
    const float w = layout.value("width", 1080.f), h = layout.value("height", 9000.f);
    Node* view = CreateNode("MapView" + std::to_string(mapId), parent);
    auto* rt = RectTransform::On(view);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSize({w, h});
    rt->SetAnchoredPosition({0, 0});
    // The picture in horizontal bands, so a frame draws (and scales) only the bands in view.
    Node* picture = CreateNode("Picture", view);
    RectTransform::On(picture)->Stretch();
    SpritePtr whole = Resources::Instance().Load(layout.value("picture", std::string()));
    if (whole) {
        const int bands = 12;
        for (int i = 0; i < bands; ++i) {
            auto part = std::make_shared<Sprite>(*whole);
            part->name = whole->name + "/" + std::to_string(i);
            const float top = std::floor(whole->rect.h * float(i) / bands);
            const float bottom = std::floor(whole->rect.h * float(i + 1) / bands);
            part->rect = {whole->rect.x, whole->rect.y + top, whole->rect.w, bottom - top};
            part->border = {0, 0, 0, 0};
            Node* band = CreateNode("Band" + std::to_string(i), picture);
            auto* brt = RectTransform::On(band);
            brt->SetAnchors({0, 1 - (bottom / whole->rect.h)}, {1, 1 - (top / whole->rect.h)});
            brt->SetSizeDelta({0, 0});
            brt->SetAnchoredPosition({0, 0});
            AddImage(band, part)->preserveAspect = false;
        }
    }
    PlaceDecor(picture, layout, h, path);
    for (const auto& b : layout["buttons"]) {
        if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number()) continue;
        LevelButton* button = BuildLevelButton(view, {0, 0});
        auto* brt = RectTransform::On(button->GetNode());
        brt->SetAnchor({0, 0});
        brt->SetAnchoredPosition({b[0].get<float>(), b[1].get<float>()});
    }
    return view;
}

Node* Tab(Node* bar, const char* name, const char* icon, const char* label, float x, Button** out) {
    Node* tab = Kit::Box(name, bar, {300, 170}, {x, 0});
    Button* b = Kit::MakeButton("Button", tab, nullptr, "", {300, 170}, {0, 0});
    // The tab's picture is its icon and label: the button's own box stays hidden at rest
    // and when disabled, and only washes the tab lightly while pressed. These are the
    // button's looks, so a press and its release keep them.
    b->normalColor = Color{1, 1, 1, 0};
    b->disabledColor = Color{1, 1, 1, 0};
    b->pressedColor = Color{1, 1, 1, 0.18f};
    b->GetNode()->Get<Image>()->color = b->normalColor;
    Kit::Picture("Icon", tab, Kit::Icon(icon), {100, 100}, {0, 22});
    Text* t = Kit::Label("Label", tab, label, 36, {300, 50}, {0, -56}, Kit::kTitleText);
    t->outlineWidth = 3;
    t->outlineColor = Color::Hex(Kit::kTitleOutline);
    *out = b;
    return tab;
}

}  // namespace

// The map template folder holds the templates by their names ("Maps/map0").
std::string MapTemplatePath(int mapId) { return "Maps/" + ResourcesHelper::MapTemplateName(mapId); }

void RegisterMapTemplates() {
    for (int m = 0; m < 10; ++m)
        if (!Templates::Instance().Has(MapTemplatePath(m)))
            Templates::Instance().Register(MapTemplatePath(m),
                                           [m](Node* parent) { return MapViewFromLayout(parent, m); });
}

HomeController* BuildHomeScreen() {
    RegisterPopupTemplates();
    RegisterMapTemplates();
    Node* cam = Node::Create("Main Camera");
    cam->AddBehaviour<Camera>()->background = Color::Hex(0x14503e);
    Node* canvas = Node::Create("HomeScreen");
    canvas->AddBehaviour<Canvas>();
    RectTransform::On(canvas)->Stretch();
    auto* home = canvas->AddBehaviour<HomeController>();
    const int m = PlayerManager::Instance().GetCurrentMapId();

    Node* bg = CreateNode("Background", canvas);
    RectTransform::On(bg)->Stretch(-300, -400, -300, -400);
    AddImage(bg, Resources::Instance().Load("Backgrounds/MapBg" + std::to_string(std::clamp(m, 0, 9))))
        ->preserveAspect = false;

    // The pages: shop, map, challenges, side by side. The pages' own area is the touch
    // area whose router hands the drags that start beside the map to the pages or the map.
    Node* pages = CreateNode("Pages", canvas);
    pages->AddBehaviour<BoxCollider>(Vec2{1, 1});
    RectTransform::On(pages)->Stretch();
    auto* snap = pages->AddBehaviour<ScrollSnapRect>();
    auto* router = pages->AddBehaviour<ScrollController>();
    Node* content = CreateNode("Content", pages);
    auto* crt = RectTransform::On(content);
    crt->SetAnchors({0, 0}, {0, 1});
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({1080 * 3, 0});
    crt->SetAnchoredPosition({-1080, 0});
    snap->content = content;
    snap->backdrop = bg;
    snap->coveringPage = 1;
    home->scrollSnapRect = snap;
    Node* pageNodes[3];
    const char* pageNames[3] = {"ShopPage", "MapPage", "ChallengesPage"};
    for (int i = 0; i < 3; ++i) {
        pageNodes[i] = CreateNode(pageNames[i], content);
        auto* prt = RectTransform::On(pageNodes[i]);
        prt->SetAnchors({float(i) / 3, 0}, {float(i + 1) / 3, 1});
        prt->SetSizeDelta({0, 0});
        prt->SetAnchoredPosition({0, 0});
    }
    // Shop page: its frame; the packs are added by the shop.
    Node* shopFrame = PageFrame(pageNodes[0], "Shop");
    home->shopPage = CreateNode("ShopContent", shopFrame);
    RectTransform::On(home->shopPage)->Stretch(40, 40, 40, 110);

    // Map page: the vertical scroll view over the whole page, bars drawn on top.
    Node* mapView = CreateNode("MapScroll", pageNodes[1]);
    RectTransform::On(mapView)->Stretch();
    mapView->AddBehaviour<RectMask>();
    auto* scroll = mapView->AddBehaviour<ScrollRectEx>();
    scroll->vertical = true;
    scroll->horizontal = false;
    scroll->pages = snap;
    home->mapParent = scroll;
    router->pages = snap;
    router->map = scroll;
    Node* avatar = CreateNode("Avatar", mapView);
    auto* art = RectTransform::On(avatar);
    art->SetAnchor({0, 0});
    art->SetSize({130, 130});
    AddImage(avatar, Kit::Icon("avatar"))->preserveAspect = true;
    home->Avatar = avatar;

    // Challenges page.
    Node* chFrame = PageFrame(pageNodes[2], "Daily Challenges");
    auto* group = chFrame->AddBehaviour<ChallengeGroup>();
    home->challengeGroup = group;
    Node* list = CreateNode("List", chFrame);
    RectTransform::On(list)->Stretch(30, 30, 30, 120);
    group->spinBanner = Anchored("SpinBanner", list, {0.5f, 1}, {0.5f, 1}, {900, 70}, {0, 0});
    Kit::Label("Text", group->spinBanner, "Daily Spin", 48, {900, 70}, {0, 0});
    group->spinItem = BuildChallengeItem(list, {920, 200}, {0, 0});
    auto* srt = RectTransform::On(group->spinItem->GetNode());
    srt->SetAnchor({0.5f, 1});
    srt->SetPivot({0.5f, 1});
    srt->SetAnchoredPosition({0, -80});
    group->spinItem->challengeAvatar->SetSprite(Resources::Instance().Load("UI/SpinWheel", "spinWheel"));
    // The wheel is turned, not claimed.
    if (group->spinItem->claimText) group->spinItem->claimText->SetText("Spin");
    group->spinItem->SetInfoDailySpin("Collect 1 Star for daily spins!", 0, 1, false);
    group->challengeBanner = Anchored("ChallengeBanner", list, {0.5f, 1}, {0.5f, 1}, {900, 70}, {0, -310});
    Kit::Label("Text", group->challengeBanner, "Today's challenges", 48, {900, 70}, {0, 0});
    for (int i = 0; i < 3; ++i) {
        ChallengeItem* item = BuildChallengeItem(list, {920, 200}, {0, 0});
        auto* irt = RectTransform::On(item->GetNode());
        irt->SetAnchor({0.5f, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetAnchoredPosition({0, ChallengeGroup::FIRST_CHALLENGE_Y - ChallengeGroup::CHALLENGE_STEP * float(i)});
        group->challengesItems.push_back(item);
    }
    group->challengeTextLock = Kit::Label("LockText", list, "", 52, {860, 300}, {0, 0});
    RectTransform::On(group->challengeTextLock->GetNode())->SetAnchor({0.5f, 0.35f});
    // The padlock above the text, shown and hidden with it.
    Kit::Picture("Lock", group->challengeTextLock->GetNode(), Kit::Icon("lockIcon"), {170, 170}, {0, 170})
        ->preserveAspect = true;
    group->challengeResetNotice = Kit::Label("ResetNotice", list, "New challenges every day!", 36, {860, 60}, {0, 0});
    auto* nrt = RectTransform::On(group->challengeResetNotice->GetNode());
    nrt->SetAnchor({0.5f, 0});
    nrt->SetAnchoredPosition({0, 40});

    // Top bar: hearts and gold, then the switches.
    Node* top = Anchored("TopBar", canvas, {0.5f, 1}, {0.5f, 1}, {1080, kTopBar}, {0, 0});
    // Solid, and it takes the touches on it: the map scrolls under the bar, and no level
    // button or padlock may show through the hearts and the gold or be pressed through them.
    Node* topBack = CreateNode("Back", top);
    RectTransform::On(topBack)->Stretch(-300, 0, -300, -400);
    AddImage(topBack, nullptr)->color = Color{0.08f, 0.2f, 0.16f, 1};
    topBack->AddBehaviour<TouchBlocker>();
    Node* bars = Kit::Box("Bars", top, {760, 100}, {-110, 20});
    StatusBarsView sb = BuildStatusBars(bars);
    home->heartBar = sb.heartBar;
    home->goldBar = sb.goldBar;
    Node* soundT = CreateToggle(top, Kit::Widget("toggleSoundOff"), Kit::Widget("toggleSoundOn"), false);
    soundT->SetName("ToggleSound");
    Kit::Place(soundT, {96, 96}, {360, 20});
    home->toggleSound = soundT->Get<Toggle>();
    Node* musicT = CreateToggle(top, Kit::Widget("toggleMusicOff"), Kit::Widget("toggleMusicOn"), false);
    musicT->SetName("ToggleMusic");
    Kit::Place(musicT, {96, 96}, {470, 20});
    home->toggleMusic = musicT->Get<Toggle>();
    sb.goldAdd->AddListener([home] { home->openShop(); });
    sb.heartAdd->AddListener([home] { home->openShop(); });

    // The map page's own buttons, under the top bar: the map list and the free gold.
    Node* side = Anchored("MapButtons", pageNodes[1], {0.5f, 1}, {0.5f, 1}, {1080, 200}, {0, -kTopBar - 10});
    home->mapSelectBtn = Kit::MakeButton("MapSelectBtn", side, Kit::Widget("buttonBlue"), "Maps", {220, 110},
                                         {-400, 0}, 44);
    home->mapSelectBtn->AddListener([home] { home->OnMapSelectButtonClick(); });
    home->AdsBtn = Kit::MakeButton("AdsBtn", side, Kit::Widget("btnVideo"), "", {120, 120}, {440, 0});
    Kit::Label("Gold", home->AdsBtn->GetNode(), "+5", 34, {120, 50}, {0, -62}, Kit::kTitleText)->outlineWidth = 3;
    home->AdsBtn->AddListener([home] { home->OnAdsBtnClick(); });

    // Bottom tabs with the sliding highlight and the challenges badge.
    Node* bottom = Anchored("BottomBar", canvas, {0.5f, 0}, {0.5f, 0}, {1080, kBottomBar}, {0, 0});
    Node* bottomBack = CreateNode("Back", bottom);
    RectTransform::On(bottomBack)->Stretch(-300, -400, -300, 0);
    // Solid like the top bar: the level buttons scrolled under it neither show through the
    // tabs' labels nor take the touches between the tabs.
    AddImage(bottomBack, nullptr)->color = Color{0.08f, 0.2f, 0.16f, 1};
    bottomBack->AddBehaviour<TouchBlocker>();
    auto* slider = bottom->AddBehaviour<BottomSlider>();
    Node* highlight = Kit::Box("Slider", bottom, {320, 180}, {0, 0});
    AddImage(highlight, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{1, 0.85f, 0.4f, 0.5f};
    slider->slider = highlight;
    Button* tabButtons[3];
    slider->locations.push_back(Tab(bottom, "ShopTab", "HeartSprite", "Shop", -360, &tabButtons[0]));
    slider->locations.push_back(Tab(bottom, "MapTab", "avatar", "Map", 0, &tabButtons[1]));
    slider->locations.push_back(Tab(bottom, "ChallengesTab", "starOn", "Challenges", 360, &tabButtons[2]));
    tabButtons[0]->AddListener([home] { home->openShop(); });
    tabButtons[1]->AddListener([home] { home->openMap(); });
    tabButtons[2]->AddListener([home] { home->openDailyChallenge(); });
    home->tabs = {tabButtons[0], tabButtons[1], tabButtons[2]};
    home->bottomSlider = slider;
    Node* badge = Kit::Box("Badge", slider->locations[2], {64, 64}, {70, 50});
    AddImage(badge, Kit::Widget("buttonRed"), Image::Type::Sliced);
    Text* count = Kit::Label("Count", badge, "0", 36, {64, 64}, {0, 0}, 0xffffff);
    count->GetNode()->SetSiblingIndex(0);
    group->notificationGroup = badge;
    badge->SetActive(false);

    home->StarAnimBeginPositionTransform = Anchored("StarStart", canvas, {0.5f, 0.75f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    home->canvasPopup = CreateNode("CanvasPopup", canvas);
    RectTransform::On(home->canvasPopup)->Stretch();
    home->tutpresenter = TutorialPresenter::Create(canvas);
    home->blocker = CreateNode("Blocker", canvas);
    RectTransform::On(home->blocker)->Stretch(-300, -400, -300, -400);
    home->blocker->AddBehaviour<TouchBlocker>();
    return home;
}

void RegisterHomeScreen(SceneFlow& flow) {
    // The controller that the builder returns is dropped, since the canvas node already holds it.
    flow.Register(SceneId::LevelSelect, {nullptr, [] { BuildHomeScreen(); }});
}

}  // namespace Mahjong::Screens
