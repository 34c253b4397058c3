#include "screens/BasicPopup.h"

#include <utility>

#include "engine/Tween.h"
#include "screens/PopupKit.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

Node* ShowTemplate(std::string_view name, Node* parent) {
    RegisterPopupTemplates();
    return Templates::Instance().Show(std::string(popupPath) + std::string(name), parent);
}

// ---- BasicPopup -------------------------------------------------------------------------

void BasicPopup::Start() {
    started_ = true;
    BackManager::Instance().Register(this);
    registered_ = true;
    TransitionIn();
    Init();
}

void BasicPopup::OnDestroy() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
}

void BasicPopup::After(float seconds, std::function<void()> fn) {
    auto seq = Sequence::Create();
    seq->AppendInterval(seconds).AppendCallback(std::move(fn));
    seq->SetTarget(GetNode());
}

void BasicPopup::TransitionIn() {
    if (PopupRect) {
        const Vec3 s = PopupRect->LocalScale();
        PopupRect->SetLocalScale({START_SCALE, START_SCALE, s.z});
        NodeRef self = GetNode()->Ref();
        Tween::Scale(PopupRect, Vec3{1, 1, 1}, TRANSITION_SECONDS)
            ->SetEase(Ease::OutBack)
            ->OnComplete([this, self] {
                if (self) OnTransitionInComplete();
            });
        if (auto* group = PopupRect->Get<CanvasGroup>()) {
            group->SetAlpha(0);
            group->FadeTo(1, TRANSITION_SECONDS);
        }
    }
    if (PopupBackOverlay) {
        overlayAlpha_ = PopupBackOverlay->Alpha();
        Color c = PopupBackOverlay->GetColor();
        c.a = 0;
        PopupBackOverlay->SetColor(c);
        Tween::Fade(PopupBackOverlay, overlayAlpha_, TRANSITION_SECONDS);
    }
}

void BasicPopup::TransitionOut(std::function<void()> onComplete) {
    if (!PopupRect) {
        if (onComplete) onComplete();
        return;
    }
    Tweens::Kill(PopupRect);
    Tween::Scale(PopupRect, Vec3{0, 0, PopupRect->LocalScale().z}, TRANSITION_SECONDS)
        ->SetEase(Ease::InBack)
        ->OnComplete(std::move(onComplete));
    if (auto* group = PopupRect->Get<CanvasGroup>()) {
        group->interactable = false;
        group->FadeTo(0, TRANSITION_SECONDS);
    }
    if (PopupBackOverlay) {
        Tweens::Kill(PopupBackOverlay);
        Tween::Fade(PopupBackOverlay, 0, TRANSITION_SECONDS);
    }
}

void BasicPopup::Close(std::function<void()> onClose) {
    if (closing_) return;
    closing_ = true;
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
    NodeRef self = GetNode()->Ref();
    TransitionOut([self, onClose = std::move(onClose)] {
        if (onClose) onClose();
        if (self) self->Destroy();
    });
}

// ---- MessageConfirmPopup ----------------------------------------------------------------

MessageConfirmPopup* MessageConfirmPopup::Show(Node* parent, const std::string& title, const std::string& message,
                                               std::function<void()> OnYes, std::function<void()> OnNo,
                                               bool smallPopup, bool yesOnly) {
    auto* p = ShowPopup<MessageConfirmPopup>(smallPopup ? "MessageConfirmPopupSmall" : "MessageConfirmPopup", parent);
    if (!p) return nullptr;
    if (p->TitleText) p->TitleText->SetText(title);
    if (p->MessageText) p->MessageText->SetText(message);
    p->onYes = std::move(OnYes);
    p->onNo = std::move(OnNo);
    p->showYesOnly = yesOnly;
    return p;
}

void MessageConfirmPopup::Init() {
    if (!showYesOnly || !yesBtn) return;
    if (noBtn) noBtn->GetNode()->SetActive(false);
    if (Text* t = Kit::ButtonLabel(yesBtn->GetNode())) t->SetText("OK");
    auto* rt = RectTransform::On(yesBtn->GetNode());
    rt->SetAnchoredPosition({0, rt->AnchoredPosition().y});
}

void MessageConfirmPopup::OnYesClick() { Close(onYes); }
void MessageConfirmPopup::OnNoClick() { Close(onNo); }

namespace {

Node* BuildMessageConfirm(Node* parent, bool small) {
    const Vec2 size = small ? Vec2{860, 560} : Vec2{920, 760};
    Kit::Frame f = Kit::MakeFrame(small ? "MessageConfirmPopupSmall" : "MessageConfirmPopup", parent, size);
    auto* p = Kit::AttachPopup<MessageConfirmPopup>(f);
    if (!small) p->TitleText = Kit::Ribbon(f.panel, "", 760);
    const float top = small ? 60 : 40;
    p->MessageText = Kit::Label("MessageText", f.panel, "", small ? 50 : 54, {size.x - 140, size.y - 320},
                                {0, top + 20});
    const float y = -size.y / 2 + 120;
    p->yesBtn = Kit::MakeButton("YesBtn", f.panel, Kit::Widget("buttonGreen"), "Yes", {320, 130}, {-180, y});
    p->noBtn = Kit::MakeButton("NoBtn", f.panel, Kit::Widget("buttonRed"), "No", {320, 130}, {180, y});
    p->yesBtn->AddListener([p] { p->OnYesClick(); });
    p->noBtn->AddListener([p] { p->OnNoClick(); });
    return f.root;
}

// ---- the help pages ----

struct GuideItem {
    const char* atlas;
    const char* sprite;
    const char* caption;
};

Node* TilePicture(Node* parent, const GuideItem& item, Vec2 at, float height) {
    Node* holder = Kit::Box("Picture", parent, {height * 0.78f, height}, at);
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
    Text* h = Kit::Label("Heading", page, heading, 60, {820, 80}, {0, 390}, 0x8a3d12);
    h->wrap = false;
    Text* t = Kit::Label("Body", page, body, 40, {820, 330}, {0, 190});
    t->vAlign = Text::VAlign::Top;
    const int n = static_cast<int>(items.size());
    const float step = n > 0 ? std::min(820.0f / static_cast<float>(n), 270.0f) : 0;
    int i = 0;
    for (const GuideItem& item : items) {
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * step;
        TilePicture(page, item, {x, -110}, pictureHeight);
        Text* c = Kit::Label("Caption", page, item.caption, 32, {step - 10, 110}, {x, -110 - pictureHeight / 2 - 60});
        c->vAlign = Text::VAlign::Top;
        ++i;
    }
    return page;
}

Node* BuildGuide(Node* parent, bool levelStart) {
    Kit::Frame f = Kit::MakeFrame(levelStart ? "GuideLevelStartPopup" : "GuidePopup", parent, {960, 1280});
    auto* p = Kit::AttachPopup<GuidePopup>(f);
    Kit::Ribbon(f.panel, "How to play", 760);
    Node* area = Kit::Box("Pages", f.panel, {900, 1000}, {0, 10});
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
        {{"Gameplay/Tiles", "singleWrappedSprite", "Wrapped"}, {"Gameplay/Tiles", "doubleWrappedSprite", "Double wrapped"}}));
    p->pages.push_back(GuidePage(
        area, "Item tiles",
        "Touch a free item tile to use it at once: the bomb removes pairs, the clock adds time, the magnifier shows "
        "a pair and the star boosts your combo.",
        {{"Gameplay/Tiles", "bombTileSprite", "Bomb"},
         {"Gameplay/Tiles", "timeTileSprite", "More time"},
         {"Gameplay/Tiles", "hintTileSprite", "Hint"},
         {"Gameplay/Tiles", "starTileSprite", "Combo star"}},
        150));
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
    const float y = -640 + 110;
    p->prevBtn = Kit::MakeButton("PrevBtn", f.panel, Kit::Widget("btnBack"), "", {120, 120}, {-300, y});
    p->nextBtn = Kit::MakeButton("NextBtn", f.panel, Kit::Widget("btnNext"), "", {120, 120}, {300, y});
    p->pageText = Kit::Label("PageText", f.panel, "", 44, {300, 80}, {0, y});
    p->closeBtn = Kit::MakeButton("CloseBtn", f.panel, Kit::Widget("btnClose"), "", {120, 120}, {440, 600});
    p->closeBtn->AddListener([p] { p->Close(); });
    p->prevBtn->AddListener([p] { p->ShowPage(p->Page() - 1); });
    p->nextBtn->AddListener([p] { p->ShowPage(p->Page() + 1); });
    p->ShowPage(0);
    return f.root;
}

}  // namespace

// ---- GuidePopup -------------------------------------------------------------------------

GuidePopup* GuidePopup::Show(Node* parent, bool isLevelStart) {
    return ShowPopup<GuidePopup>(isLevelStart ? "GuideLevelStartPopup" : "GuidePopup", parent);
}

void GuidePopup::ShowPage(int index) {
    if (pages.empty()) return;
    page_ = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) == page_);
    if (pageText) pageText->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages.size()));
    if (prevBtn) prevBtn->SetInteractable(page_ > 0);
    if (nextBtn) nextBtn->SetInteractable(page_ + 1 < static_cast<int>(pages.size()));
}

// ---- Toaster ----------------------------------------------------------------------------

namespace {
Toaster* g_toaster = nullptr;
}

Toaster& Toaster::Instance() {
    if (!g_toaster) {
        Node* root = Node::Create("Toaster");
        root->AddBehaviour<Canvas>();
        root->SurviveSceneChanges();
        Node* view = Kit::Box("Toast", root, {820, 150}, {0, 260});
        AddImage(view, Kit::Widget("toastPanel"), Image::Type::Sliced);
        engine::ui::Text* text = Kit::Label("Text", view, "", 50, {760, 120}, {0, 0}, Kit::kTitleText);
        view->SetColor(Color{1, 1, 1, 0});
        auto* t = root->AddBehaviour<Toaster>();
        t->Text = text;
        t->animator = view->AddBehaviour<anim::Animator>();
        // Pops in, stays, fades away.
        t->animator->AddClip(anim::Clip("ShowToast")
                                 .Fade("", 0, 0.2f, 0, 1)
                                 .Scale("", 0, 0.25f, 0.7f, 1, Ease::OutBack)
                                 .Fade("", 1.7f, 0.3f, 1, 0));
        t->ShowToastHash = anim::StateId("ShowToast");
    }
    return *g_toaster;
}

bool Toaster::HasInstance() { return g_toaster != nullptr; }

void Toaster::Awake() { g_toaster = this; }

void Toaster::OnDestroy() {
    if (g_toaster == this) g_toaster = nullptr;
    if (&Gameplay::GameplayServices::Toaster() == this) Gameplay::GameplayServices::SetToaster(nullptr);
}

void Toaster::ShowToast(const std::string& text) {
    if (Text) Text->SetText(text);
    GetNode()->SetAsLastSibling();
    ++shown_;
    if (animator) animator->Play(ShowToastHash);
}

const std::string& Toaster::CurrentText() const {
    static const std::string none;
    return Text ? Text->GetText() : none;
}

bool Toaster::Showing() const { return animator && animator->IsPlaying(); }

// ---- BaseController, ButtonSound --------------------------------------------------------

void BaseController::Start() {
    BackManager::Instance().Register(this);
    registered_ = true;
}

void BaseController::OnDestroy() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
}

void ButtonSound::Start() {
    button = GetNode()->Get<Button>();
    if (button) button->AddListener([] { Gameplay::GameplayServices::Sound().PlayClick(); });
}

// ---- the templates -----------------------------------------------------------------------

void RegisterLevelPopupTemplates();  // LevelPopups.cpp

void RegisterPopupTemplates() {
    Templates& t = Templates::Instance();
    const std::string base(popupPath);
    if (t.Has(base + "MessageConfirmPopup")) return;
    t.Register(base + "MessageConfirmPopup", [](Node* parent) { return BuildMessageConfirm(parent, false); });
    t.Register(base + "MessageConfirmPopupSmall", [](Node* parent) { return BuildMessageConfirm(parent, true); });
    t.Register(base + "GuidePopup", [](Node* parent) { return BuildGuide(parent, false); });
    t.Register(base + "GuideLevelStartPopup", [](Node* parent) { return BuildGuide(parent, true); });
    RegisterLevelPopupTemplates();
}

}  // namespace Mahjong::Screens
