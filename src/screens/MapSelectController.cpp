/*
 * Fills a scrolling list with one row per map and, when a map has just been unlocked, scrolls to
 * it, opens its lock and points the player at it. BuildMapSelectScreen hands the controller its
 * scroll view, list, thumbnails, tutorial presenter and blocker, and Start builds the rows from
 * them. The rows are stored by map id but stand in the list in reverse, map 0 at the bottom, and
 * the scroll sums rely on that. A tap on an open row stores it as the current map; that tap and
 * the back button both lead to the level select scene.
 */
#include "screens/MapSelectController.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/ButtonSound.h"
#include "screens/SceneFlow.h"
#include "screens/PopupKit.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
}

// ---- MapItem

void MapItem::SetInfo(int mapId, const std::string& name, SpritePtr thumbnails, bool locked, int currentStar,
                      int totalStar) {
    mapID = mapId;
    if (mapName) mapName->SetText(name);
    if (thumbnail) thumbnail->SetSprite(std::move(thumbnails));
    setLock(locked);
    // The share of stars won, such as 45 of 180 giving 0.25; a total of zero leaves the bar empty
    // instead of dividing by it.
    if (StarFillBar) StarFillBar->SetFillAmount(totalStar > 0 ? float(currentStar) / float(totalStar) : 0.f);
    if (starText) starText->SetText(std::to_string(currentStar) + "/" + std::to_string(totalStar));
}

// Sets the whole locked look at once, without animation: the grey, the lock picture and the
// button. The alpha goes back to 1 because the unlock fade leaves it at 0, and a later lock would
// otherwise be invisible.
void MapItem::setLock(bool locked) {
    locked_ = locked;
    Grayscale::Set(GetNode(), locked);
    if (lockImage) {
        lockImage->SetActive(locked);
        lockImage->SetAlpha(1);
    }
    if (selectButton) selectButton->SetInteractable(!locked);
}

// Fades the lock and clears the grey, then lets setLock(false) settle the final state. Until that
// last call locked_ stays true, so a tap during the fade selects nothing. The rounding turns the
// grey off when the value falls below 0.5, not gradually.
void MapItem::unlockMapWithAnimation() {
    if (!lockImage) {
        setLock(false);
        return;
    }
    Tweens::Kill(lockImage);
    Node* self = GetNode();
    Tween::Fade(lockImage, 0, UNLOCK_SECONDS)->SetTarget(lockImage);
    // The grey fades by whole steps: 1 while the lock fades, 0 at the end.
    Tween::Value(1, 0, UNLOCK_SECONDS, [self](float k) { Grayscale::Set(self, std::lround(k) >= 1); })
        ->SetTarget(self)
        ->OnComplete([this] { setLock(false); });
}

void MapItem::onButtonMapClick() {
    if (!locked_ && OnMapSelect) OnMapSelect(mapID);
}

// Builds one empty row, its texts and pictures still blank or placeholders; SetInfo must follow to
// give it an id, a name and a lock state, and OnMapSelect must be set before taps have an effect.
MapItem* BuildMapItem(Node* list, float height) {
    Node* row = CreateNode("MapItem", list);
    RectTransform::On(row)->SetSize({960, height});
    auto* item = row->AddBehaviour<MapItem>();
    auto* button = row->AddBehaviour<Button>();
    item->selectButton = button;
    row->AddBehaviour<ButtonSound>()->button = button;
    Kit::Picture("Back", row, Kit::Widget("panel"), {960, height}, {0, 0}, true);
    item->thumbnail = Kit::Picture("Thumbnail", row, nullptr, {372, 237}, {-260, 0});
    item->mapName = Kit::Label("MapName", row, "", 56, {480, 80}, {200, 70});
    item->mapName->wrap = false;
    Node* bar = Kit::Box("StarBar", row, {440, 52}, {200, -40});
    Kit::Picture("BarBack", bar, Kit::Widget("scoreBarBg"), {440, 52}, {0, 0}, true);
    item->StarFillBar = Kit::Picture("BarFill", bar, Kit::Widget("scoreBarFill"), {424, 38}, {0, 0});
    item->StarFillBar->preserveAspect = false;
    item->StarFillBar->SetFill(Image::FillMethod::Horizontal, 0);
    Kit::Picture("Star", bar, Kit::Icon("starOn"), {70, 70}, {-230, 4});
    item->starText = Kit::Label("StarText", bar, "0/180", 34, {440, 52}, {0, 0}, 0xffffff);
    item->starText->outlineWidth = 2;
    item->lockImage = Kit::Picture("Lock", row, Kit::Icon("lockIcon"), {150, 150}, {-260, 0})->GetNode();
    button->AddListener([item] { item->onButtonMapClick(); });
    return item;
}

// ---- MapSelectController

void MapSelectController::Awake() {
    BackManager::Instance().Register(this);
    registered_ = true;
}

void MapSelectController::OnDestroy() {
    // Back() has already unregistered when the player left that way; the flag keeps it from
    // happening twice.
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
    if (tutManager) tutManager->Dispose();
}

// Needs listMap set beforehand. Builds the rows first, since both the scroll sums and the unlock
// checks depend on how many there are.
void MapSelectController::Start() {
    if (blocker) blocker->SetActive(false);
    const auto& infos = DataManager::Instance().mapInfos.infos;
    MapSelectController* self = this;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const int id = int(i);
        MapItem* item = BuildMapItem(listMap, rowHeight);
        // A map counts as locked while it has no unlocked level; with dev_lock off each map is
        // open.
        const bool locked = dev_lock && Player().GetCurrentUnlockedLevel(id) <= 0;
        SpritePtr thumb = mapThumbnails.empty() ? nullptr
                                                : mapThumbnails[std::min(i, mapThumbnails.size() - 1)];
        item->SetInfo(id, infos[i].name, thumb, locked, Player().GetTotalStars(id), STARS_EACH_MAP);
        item->OnMapSelect = [self](int mapId) { self->OnMapSelect(mapId); };
        // Putting each new row first reverses the list, so the last map ends at the top, while
        // maps[k] is still map k.
        item->GetNode()->SetSiblingIndex(0);
        maps.push_back(item);
    }
    // The rows need their places before the list is scrolled below.
    if (auto* layout = listMap->Get<LayoutGroup>()) layout->Rebuild();
    // Read once into k, because PlayUnlockMapAnimation clears the stored value. InitTutorial goes
    // first: it makes the queue and notes the row that the animation's end will ask for.
    const int k = Player().getJustUnlockedMap();
    InitTutorial(k);
    PlayUnlockMapAnimation(k);
}

// The scroll position that puts row i in the middle of the view, 0 being the bottom of the list.
// Row i's centre lies (h + s) * i + h / 2 above the bottom, and half the view height H is taken
// off. With h = 300, s = 20, n = 10 and H = 1600, row 5 gives (1750 - 800) / 1599, about 0.59. Row
// 0 comes out negative and becomes 0; row 9 exceeds 1 and becomes 1.
float MapSelectController::getVerticalNomalizePos(int i) const {
    const float h = rowHeight, s = spacing, n = float(maps.size());
    const float H = scrollRect ? RectTransform::On(scrollRect->GetNode())->Size().y : 1920;
    const float pos = (h * float(i + 1) + s * float(i) - h * 0.5f - H * 0.5f) / (h * n + s * n - 1 - H);
    if (pos > 1) return 1;
    // Written as a negated test so that a NaN from a zero division also ends as 0.
    if (!(pos > 0)) return 0;
    return pos;
}

// Makes the queue in any case, but only notes the unlocked row. The step itself waits for
// QueueUnlockStep, as its message is placed by where the row stands after the scroll.
void MapSelectController::InitTutorial(int k) {
    tutManager = std::make_unique<TutorialManager>(tutPresenter);
    // Map 0 and ids beyond the list get no hint, the same range that PlayUnlockMapAnimation skips.
    if (Player().GetProfile().tutorialUnlockMapDone || k <= 0 || k >= int(maps.size())) return;
    unlockStep_ = k;
}

void MapSelectController::QueueUnlockStep(int k) {
    if (unlockStep_ != k || !tutManager) return;
    // Cleared so the step is queued once.
    unlockStep_ = -1;
    TutorialStep step;
    step.eventTriggerName = GameEvents::ON_UNLOCK_MAP;
    step.message = "You have unlock a new map. Click here to enter!";
    // The row sits where the scroll could bring it (the first maps stay low): the message
    // goes beside it, on the side with more room (above a low row, below a high one and
    // its hand), so it speaks of the row without covering it.
    engine::Rect row{};
    Node* rowNode = maps[std::size_t(k)]->GetNode();
    if (tutPresenter && TutorialPresenter::ElementRect(rowNode, row)) {
        // A row below the middle of the screen gets its message above, any other below.
        const bool above = row.Center().y < 0;
        OpenHintRoom(rowNode, above);
        // Measured again, because opening the room has moved the rows and may have scrolled the
        // list.
        TutorialPresenter::ElementRect(rowNode, row);
        step.messagePosition = tutPresenter->MessageAnchorBeside(row, above)->Ref();
    }
    step.target = {maps[std::size_t(k)]->GetNode()->Ref()};
    step.handTarget = maps[std::size_t(k)]->GetNode()->Ref();
    step.handRotation = 0;
    step.allowClickToClose = true;
    tutManager->addTutorialStep(step);
    // A second step without a message: when the tutorial closes, it takes the spacers out of the
    // list again.
    TutorialStep closed;
    closed.eventTriggerName = GameEvents::ON_TUTORIAL_CLOSE;
    MapSelectController* self = this;
    closed.doCallBack = [self] { self->CloseHintRoom(); };
    tutManager->addTutorialStep(closed);
}

namespace {
// The hint's room: above the row, a gap, the bubble standing on it and a gap to the row
// above; below it, the hand pointing up at the row, the bubble hanging under it and a gap.
constexpr float kHintRoomAbove = 250, kHintRoomBelow = 420;
// Under a row whose bubble stands above it: the hand pointing up at the row, clear of the
// next row's name.
constexpr float kHandRoom = 130;
}  // namespace

// Makes space for the message and the hand by putting empty nodes into the list beside the row.
// Does nothing while a room is already open, so the stored shift matches the one that
// CloseHintRoom takes back.
void MapSelectController::OpenHintRoom(Node* row, bool above) {
    auto* layout = listMap ? listMap->Get<LayoutGroup>() : nullptr;
    if (!layout || !row || hintRoom_) return;
    Node* room = CreateNode("HintRoom", listMap);
    const float h = above ? kHintRoomAbove : kHintRoomBelow;
    RectTransform::On(room)->SetSize({960, h});
    // The room takes the row's own index to stand above it, or the next one to stand below.
    room->SetSiblingIndex(row->SiblingIndex() + (above ? 0 : 1));
    if (above) {
        Node* hand = CreateNode("HandRoom", listMap);
        RectTransform::On(hand)->SetSize({960, kHandRoom});
        // The index is read afresh, since the room above has pushed the row down: a row at 4 is
        // now at 5, and the hand's space goes to 6.
        hand->SetSiblingIndex(row->SiblingIndex() + 1);
        handRoom_ = hand->Ref();
    }
    layout->Rebuild();
    hintRoom_ = room->Ref();
    // Above: the row keeps its place on screen, and moves up by the hand's room so the
    // hand under it is in sight even at the end of the list.
    hintRoomShift_ = above ? h + spacing + kHandRoom + spacing : 0;
    // With the room above, the row has sunk by 250 plus one spacing; scrolling on by that and a
    // further 130 plus spacing leaves it 130 plus spacing higher than before. Below, the shift is
    // 0 and nothing scrolls.
    ScrollListBy(hintRoomShift_);
}

// Undoes OpenHintRoom: removes the spacers, lays the rows out again and scrolls back by the stored
// shift. Without an open room it returns at once, so a repeated call is harmless.
void MapSelectController::CloseHintRoom() {
    Node* room = hintRoom_.Get();
    if (!room) return;
    hintRoom_ = NodeRef();
    room->SetActive(false);
    room->Destroy();
    if (Node* hand = handRoom_.Get()) {
        hand->SetActive(false);
        hand->Destroy();
    }
    handRoom_ = NodeRef();
    if (auto* layout = listMap ? listMap->Get<LayoutGroup>() : nullptr) layout->Rebuild();
    ScrollListBy(-hintRoomShift_);
    hintRoomShift_ = 0;
}

// Moves the view down the list by a distance in layout units, or up when negative, stopping at
// either end. With a range of 2000 and a position of 0.25 the view is 1500 from the top; 400 more
// makes 1900, a position of 0.05.
void MapSelectController::ScrollListBy(float units) {
    if (!scrollRect || units == 0) return;
    const float range = scrollRect->ScrollRange().y;
    // A list that fits its view has nothing to scroll, and the range is a divisor below.
    if (range <= 0) return;
    // The normalised position counts from the bottom end (1 is the top of the list).
    const float fromTop = (1 - scrollRect->NormalizedPosition().y) * range;
    scrollRect->SetVerticalNormalizedPosition(1 - std::clamp(fromTop + units, 0.0f, range) / range);
}

// Without a newly unlocked map it just jumps to the current one. Otherwise it scrolls from the map
// before to the new one under the blocker, and on arrival starts the unlock.
void MapSelectController::PlayUnlockMapAnimation(int k) {
    if (!scrollRect) return;
    if (k <= 0 || k >= int(maps.size())) {
        scrollRect->SetVerticalNormalizedPosition(getVerticalNomalizePos(Player().GetProgress().currentMapID));
        return;
    }
    unlocking_ = true;
    if (blocker) blocker->SetActive(true);
    // Start has drawn the row from the saved progress, where it may already be open, so it is
    // locked again for the animation to open.
    maps[std::size_t(k)]->setLock(true);
    scrollRect->SetVerticalNormalizedPosition(getVerticalNomalizePos(k - 1));
    // Cleared before the animation ends, so leaving the screen midway does not replay it on the
    // next visit.
    Player().clearJustUnlockedMap();
    MapSelectController* self = this;
    const float from = getVerticalNomalizePos(k - 1), to = getVerticalNomalizePos(k);
    ScrollView* sv = scrollRect;
    Tween::Value(0, 1, SCROLL_SECONDS,
                 [sv, from, to](float t) { sv->SetVerticalNormalizedPosition(from + (to - from) * t); })
        ->SetDelay(SCROLL_DELAY)
        ->SetEase(Ease::OutQuad)
        ->SetTarget(GetNode())
        ->OnComplete([self, k] {
            self->unlocking_ = false;
            if (self->blocker) self->blocker->SetActive(false);
            self->maps[std::size_t(k)]->unlockMapWithAnimation();
            // The step must be in the queue before the broadcast, since that event is what
            // triggers it.
            self->QueueUnlockStep(k);
            MessageEventSystem::Broadcast(GameEvents::ON_UNLOCK_MAP);
        });
}

// The choice is stored before the scene changes. Leaving by Back() alone keeps the former map.
void MapSelectController::OnMapSelect(int mapId) {
    Player().GetProgress().currentMapID = mapId;
    Back();
}

// Unregisters at once rather than in OnDestroy, so the back key no longer reaches this screen
// while the scene changes.
void MapSelectController::Back() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
    SceneFlow::Instance().Go(SceneId::LevelSelect);
}

MapSelectController* BuildMapSelectScreen() {
    RegisterPopupTemplates();
    Node* cam = Node::Create("Main Camera");
    cam->AddBehaviour<Camera>()->background = Color::Hex(0x14503e);
    Node* canvas = Node::Create("MapSelectionScreen");
    canvas->AddBehaviour<Canvas>();
    RectTransform::On(canvas)->Stretch();
    Node* bg = CreateNode("Background", canvas);
    RectTransform::On(bg)->Stretch(-300, -400, -300, -400);
    AddImage(bg, Resources::Instance().Load("Backgrounds/MenuBg"))->preserveAspect = false;
    auto* ctl = canvas->AddBehaviour<MapSelectController>();

    Node* header = CreateNode("Header", canvas);
    auto* hrt = RectTransform::On(header);
    hrt->SetAnchors({0, 1}, {1, 1});
    hrt->SetPivot({0.5f, 1});
    hrt->SetSizeDelta({0, 220});
    Node* headerBack = CreateNode("Back", header);
    RectTransform::On(headerBack)->Stretch(-300, 0, -300, -400);
    AddImage(headerBack, nullptr)->color = Color{0.08f, 0.2f, 0.16f, 0.7f};
    Kit::Title(header, "Maps", {700, 140}, {0, -10}, 96);
    Button* back = Kit::MakeButton("BackBtn", header, Kit::Widget("btnBack"), "", {130, 130}, {-440, -10});
    back->AddListener([ctl] { ctl->Back(); });

    ScrollView* scroll = ScrollView::Create(canvas, true);
    RectTransform::On(scroll->GetNode())->Stretch(0, 40, 0, 240);
    Node* list = scroll->Content();
    auto* layout = list->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Vertical);
    // The same spacing that getVerticalNomalizePos reckons with; a different value here would
    // scroll to the wrong place.
    layout->spacing = ctl->spacing;
    layout->padTop = 20;
    layout->padBottom = 20;
    layout->fitContent = true;
    layout->crossAlign = LayoutGroup::Align::Center;
    ctl->scrollRect = scroll;
    ctl->listMap = list;
    for (int i = 0; i < 10; ++i)
        ctl->mapThumbnails.push_back(Resources::Instance().Load("UI/MapThumbs", "map" + std::to_string(i)));
    ctl->tutPresenter = TutorialPresenter::Create(canvas);
    // Created last, after the list, the header and the tutorial presenter, to cover them all.
    // Start switches it off, and it returns for the length of the unlock scroll.
    ctl->blocker = CreateNode("Blocker", canvas);
    RectTransform::On(ctl->blocker)->Stretch(-300, -400, -300, -400);
    ctl->blocker->AddBehaviour<TouchBlocker>();
    if (SoundController::HasInstance()) SoundController::PlayHomeBgMusic();
    return ctl;
}

void RegisterMapSelectionScreen(SceneFlow& flow) {
    flow.Register(SceneId::MapSelectionScene, {nullptr, [] { BuildMapSelectScreen(); }});
}

}  // namespace Mahjong::Screens
