/*
 * Builds and drives the button of one level on the map. BuildLevelButton assembles the nodes and
 * routes the press to the stored callback; setInfo then either fills in number, goal icons, stars
 * and callback, or puts the button in its locked look. setLevelHard and setCurrent change the face
 * on top of that, and playStarAnim returns a sequence that flies newly won stars to their places.
 * A star's colour is its state: white means lit.
 */
#include "screens/LevelButton.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "screens/ButtonSound.h"
#include "screens/PopupKit.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

using Gameplay::GameCondition;

// Lights the first count stars: 2 lights indices 0 and 1, 0 or less lights none, and a count above
// the list's size lights them all.
void StarGroup::ShowStars(int count) {
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = int(i) < count ? Color::White() : unwonColor;
}

int StarGroup::LitStars() const {
    int n = 0;
    // Compares with the exact white that ShowStars and playStarAnim write, so unwonColor has to
    // differ from white for the count to hold.
    for (auto* s : stars)
        if (s && s->color == Color::White()) ++n;
    return n;
}

void LevelButton::Awake() {
    Node* n = GetNode();
    // Its place among the level buttons before it (the map's picture comes first).
    int index = 0;
    if (Node* p = n->Parent())
        for (std::size_t i = 0; i < p->ChildCount() && p->Child(i) != n; ++i)
            if (p->Child(i)->Get<LevelButton>()) ++index;
    // With a picture and two level buttons before it, index is 2 and the node becomes "level3".
    // setInfo later replaces the text with the real level number but leaves this name.
    n->SetName("level" + std::to_string(index + 1));
    if (levelText) levelText->SetText(std::to_string(index + 1));
}

SpritePtr LevelButton::IconOf(GameCondition kind) const {
    switch (kind) {
        case GameCondition::timeLimit: return spriteClock;
        case GameCondition::rescueBear: return spriteBear;
        case GameCondition::luggage: return spriteLuggage;
        case GameCondition::collectGold: return spriteGold;
        default: return spriteNormal;
    }
}

void LevelButton::ShowIcon(Image* image, GameCondition kind) {
    if (!image) return;
    image->SetSprite(IconOf(kind));
    image->GetNode()->SetActive(true);
}

void LevelButton::setInfo(int level, const std::vector<GameCondition>& conditions,
                          std::function<void(int)> OnlevelButtonClick, bool locked, int star) {
    _levelId = level;
    if (levelText) levelText->SetText(std::to_string(level));
    locked_ = locked;
    // The locked branch returns early, so conditions and star are ignored; the number set above
    // stays.
    if (locked) {
        if (LockImage) LockImage->SetActive(true);
        if (Image1) Image1->GetNode()->SetActive(false);
        if (Image2) Image2->GetNode()->SetActive(false);
        if (starGroup) starGroup->GetNode()->SetActive(false);
        // With no callback stored, onLevelButtonClick does nothing, which is what keeps a locked
        // level from opening.
        _onLevelButtonClick = nullptr;
        if (btnImg) btnImg->SetGreyscale(true);
        return;
    }
    if (LockImage) LockImage->SetActive(false);
    if (btnImg) btnImg->SetGreyscale(false);
    if (starGroup) starGroup->GetNode()->SetActive(true);
    _onLevelButtonClick = std::move(OnlevelButtonClick);
    // No conditions count as normal. So an empty list shows the normal icon twice, {timeLimit} one
    // clock in the middle, and {timeLimit, luggage} a clock and a luggage icon; entries past the
    // second are not shown.
    const GameCondition first = conditions.empty() ? GameCondition::normal : conditions[0];
    if (conditions.size() >= 2) {
        ShowIcon(Image1, first);
        ShowIcon(Image2, conditions[1]);
    } else if (first == GameCondition::normal || first == GameCondition::collectGold) {
        ShowIcon(Image1, first);
        ShowIcon(Image2, first);
    } else {
        // One special goal: its icon alone, larger, in the middle.
        ShowIcon(Image1, first);
        if (Image1) {
            Node* icon = Image1->GetNode();
            icon->SetLocalScale({1.2f, 1.2f, 1});
            icon->SetRotation(0);
            auto* rt = RectTransform::On(icon);
            rt->SetAnchoredPosition({0, rt->AnchoredPosition().y});
        }
        if (Image2) Image2->GetNode()->SetActive(false);
    }
    if (starGroup) starGroup->ShowStars(star);
}

void LevelButton::setLevelHard() {
    hard_ = true;
    if (btnImg && levelHardSprite) btnImg->SetSprite(levelHardSprite);
    if (hardMark) hardMark->SetActive(true);
}

void LevelButton::setCurrent() {
    current_ = true;
    // The hard face wins whichever of the two calls comes first: hard_ blocks the swap here, and
    // setLevelHard overwrites a current face. The glow still marks the level.
    if (btnImg && levelCurrentSprite && !hard_) btnImg->SetSprite(levelCurrentSprite);
    if (Node* glow = GetNode()->Find("Glow")) glow->SetActive(true);
}

void LevelButton::setStarAnimBeginPositionTransform(Node* t) {
    if (starGroup) starGroup->StarStartPosition = t;
}

// The stars up to lastStar are lit at once and those from lastStar to currentStar - 1 fly in.
// Without a star group or a gain the sequence comes back empty, so the caller can still use it.
SequencePtr LevelButton::playStarAnim(int lastStar, int currentStar) {
    auto seq = Sequence::Create();
    if (!starGroup) return seq;
    starGroup->ShowStars(lastStar);
    if (lastStar >= currentStar) return seq;
    for (int j = lastStar; j < currentStar && j < int(starGroup->stars.size()); ++j) {
        Image* star = starGroup->stars[std::size_t(j)];
        Node* n = star->GetNode();
        // The resting place must be read before the star is moved to the start point, as it is the
        // target of the flight.
        const Vec3 end = n->WorldPosition();
        if (starGroup->StarStartPosition) n->SetWorldPosition(starGroup->StarStartPosition->WorldPosition());
        star->color = Color::White();
        // From 1 star to 3, index 1 leaves at 0 and index 2 one STAR_INTERVAL later.
        const float at = float(j - lastStar) * STAR_INTERVAL;
        n->SetLocalScale({STAR_START_SCALE, STAR_START_SCALE, STAR_START_SCALE});
        // Until its turn the star waits at the start point, already lit but not yet shown.
        n->SetActive(j == lastStar);
        // The tween's value is unused; it serves as a timed call that shows the star when its
        // flight begins.
        seq->Insert(at, Tween::Value(0, 1, 0.001f, [n](float) { n->SetActive(true); }));
        seq->Insert(at, Tween::Scale(n, Vec3{1, 1, 1}, STAR_FLIGHT)->OnComplete([] {
            SoundController::PlayStarMap();
        }));
        seq->Insert(at, Tween::Move(n, end, STAR_FLIGHT)->SetEase(Ease::OutQuad));
    }
    seq->SetTarget(GetNode());
    return seq;
}

// Changes only what is seen: locked_ and the stored callback stay as setInfo left them.
void LevelButton::setDisable(bool disable) {
    if (LockImage) LockImage->SetActive(disable);
    if (groupObject) groupObject->SetActive(!disable);
}

namespace {
// The smallest rectangle around both: {0, 0, 10, 10} and {5, -5, 10, 10} give {0, -5, 15, 15}.
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void AddDrawn(const Node* n, Rect& r) {
    // The glow is larger than the button itself, so counting it would inflate the room; its
    // children are skipped too.
    if (n->Name() == "Glow") return;
    if ((n->Get<Image>() || n->Get<Text>()) && n->Get<RectTransform>())
        r = Union(r, n->Get<RectTransform>()->WorldRect());
    // Inactive children are measured as well, so hiding the lock or the stars does not shrink the
    // result.
    for (std::size_t i = 0; i < n->ChildCount(); ++i) AddDrawn(n->Child(i), r);
}
}  // namespace

Rect LevelButton::Room() const {
    const Node* n = GetNode();
    const auto* rt = n->Get<RectTransform>();
    if (!rt) return {};
    Rect r = rt->WorldRect();
    AddDrawn(n, r);
    const Vec3 at = n->WorldPosition();
    // Taken relative to the node's position, so the result can be applied wherever the button is
    // placed. Without a RectTransform it is an empty rectangle.
    return {r.x - at.x, r.y - at.y, r.w, r.h};
}

void LevelButton::onLevelButtonClick() {
    if (_onLevelButtonClick) _onLevelButtonClick(_levelId);
}

LevelButton* BuildLevelButton(Node* parent, Vec2 at) {
    Node* root = Kit::Box("LevelButton", parent, {170, 190}, at);
    // The glow of the level to play next, behind the face.
    Node* glow = Kit::Picture("Glow", root, Resources::Instance().Load("UI/Effects", "glowGold"), {300, 300}, {0, 10})
                     ->GetNode();
    glow->SetActive(false);
    Image* face = Kit::Picture("Face", root, Kit::Widget("levelOpen"), {150, 160}, {0, 10});
    auto* btn = root->AddBehaviour<Button>();
    btn->SetInteractable(true);
    root->AddBehaviour<ButtonSound>()->button = btn;
    auto* lb = root->AddBehaviour<LevelButton>();
    lb->button = btn;
    lb->btnImg = face;
    lb->levelHardSprite = Kit::Widget("levelHard");
    lb->levelCurrentSprite = Kit::Widget("levelCurrent");
    lb->spriteNormal = Kit::Icon("goalTiles");
    lb->spriteBear = Kit::Icon("goalBear");
    lb->spriteClock = Kit::Icon("goalTime");
    lb->spriteLuggage = Kit::Icon("goalHoney");
    lb->spriteGold = Kit::Icon("goalGold");
    // Number, icons and stars hang under this group so that setDisable can hide them together; the
    // lock and the hard mark are children of the root and stay out of it.
    lb->groupObject = Kit::Box("Group", root, {170, 190}, {0, 0});
    lb->levelText = Kit::Label("LevelText", lb->groupObject, "1", 52, {140, 70}, {0, 26}, 0x5a3b22);
    lb->levelText->wrap = false;
    lb->Image1 = Kit::Picture("Image1", lb->groupObject, lb->spriteNormal, {46, 46}, {-24, -18});
    lb->Image2 = Kit::Picture("Image2", lb->groupObject, lb->spriteNormal, {46, 46}, {24, -18});
    Node* stars = Kit::Box("StarGroup", lb->groupObject, {150, 56}, {0, -78});
    lb->starGroup = stars->AddBehaviour<StarGroup>();
    lb->starGroup->parent = stars;
    const Vec2 starAt[3] = {{-44, 4}, {0, 12}, {44, 4}};
    for (int i = 0; i < 3; ++i) {
        Image* s = Kit::Picture(("Star" + std::to_string(i + 1)).c_str(), stars, Kit::Icon("starOn"),
                                {i == 1 ? 56.f : 48.f, i == 1 ? 56.f : 48.f}, starAt[i]);
        lb->starGroup->stars.push_back(s);
    }
    lb->starGroup->ShowStars(0);
    lb->hardMark = Kit::Picture("HardMark", root, Kit::Icon("hardMark"), {58, 58}, {58, 74})->GetNode();
    lb->hardMark->SetActive(false);
    lb->LockImage = Kit::Picture("LockImage", root, Kit::Icon("lockIcon"), {64, 64}, {0, -40})->GetNode();
    lb->LockImage->SetActive(false);
    // The listener is added once and looks up the callback at each press, so setInfo can replace
    // it without touching the button.
    btn->AddListener([lb] { lb->onLevelButtonClick(); });
    return lb;
}

}  // namespace Mahjong::Screens
