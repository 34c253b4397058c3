#include "gameplay/GameplayTutorial.h"

#include <string>

#include "board_view/BoardView.h"
#include "board_view/Tile.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "utils/ItemBundle.h"

namespace Mahjong::Gameplay {

namespace {
// Places for Anchor, which treats a value other than kTop and kMid as the bottom.
constexpr int kTop = 0, kMid = 1, kBottom = 2;
}  // namespace

// The overlay as the level's steps see it: once the level has ended, nothing more is
// shown (a step still waiting for "onTutorialClose" would otherwise pop up over the win or
// lose popup when the end closes the overlay).
class GameplayTutorial::Overlay final : public ITutorialPresenter<engine::NodeRef> {
public:
    Overlay(GamePlay& game, TutorialPresenter& presenter) : game_(game), presenter_(presenter) {}
    // The calls that show something return the wrapper itself, so a chain of them stays behind the
    // same check.
    Overlay& Show(const std::string& message, const std::optional<engine::NodeRef>& at) override {
        if (Playing()) presenter_.Show(message, at);
        return *this;
    }
    Overlay& SetAllowClickAnywhereToClose(bool allow, bool invisible) override {
        if (Playing()) presenter_.SetAllowClickAnywhereToClose(allow, invisible);
        return *this;
    }
    Overlay& ShowSpotlight(const std::vector<engine::NodeRef>& targets, bool invisible) override {
        if (Playing()) presenter_.ShowSpotlight(targets, invisible);
        return *this;
    }
    Overlay& ShowHand(const std::optional<engine::NodeRef>& target, float degrees) override {
        if (Playing()) presenter_.ShowHand(target, degrees);
        return *this;
    }
    // Hiding and closing pass through in every state, so that the overlay can still be cleared
    // away after the level has ended.
    void HideHand() override { presenter_.HideHand(); }
    void Close() override { presenter_.Close(); }
    void RunAfter(float seconds, std::function<void()> call) override { presenter_.RunAfter(seconds, std::move(call)); }

private:
    // Read anew at each call: a step delayed by half a second that comes due after the end finds
    // EndGame and shows nothing.
    bool Playing() const { return game_.gameplayState() != GameplayState::EndGame; }
    GamePlay& game_;
    TutorialPresenter& presenter_;
};

// Only the steps are rebuilt for each attempt. The presenter and the HUD's handlers are made once,
// when there is no presenter yet; one that is already set is used as it is, without hooking
// handlers to it.
void GamePlay::initTutorial() {
    // A retry drops the steps and relays of the attempt before.
    tutorial_.reset();
    if (!tutPresenter) {
        tutPresenter = TutorialPresenter::Create(nullptr, GameplayTutorial::kSortOrder);
        if (gameplayUI) {
            // What play does to the overlay: a touch on a free tile takes the hand and the
            // blocker away; using an item, or the end of the level, closes it.
            engine::NodeRef ref = tutPresenter->GetNode()->Ref();
            // The raw pointer may be used only after the ref has been checked, since the handlers
            // are stored in the HUD and could be called when the overlay's node is gone.
            TutorialPresenter* overlay = tutPresenter;
            gameplayUI->onHideTutorialHand = [ref, overlay] {
                if (!ref) return;
                overlay->HideHand();
                overlay->HideBlocker();
            };
            gameplayUI->onCloseTutorial = [ref, overlay] {
                if (ref) overlay->Close();
            };
            // A message at the top or the bottom stays while the board is played: the
            // board keeps clear of it. One in the middle is read before play goes on.
            engine::NodeRef hud = gameplayUI->GetNode()->Ref();
            GameplayUI* ui = gameplayUI;
            // Touches two nodes, the overlay's and the HUD's, so both refs are checked.
            tutPresenter->onMessagePlaced = [ref, overlay, hud, ui] {
                if (!ref || !hud) return;
                engine::Node* at = overlay->MessageAnchor();
                // The null test comes first because a missing anchor would otherwise equal a
                // missing top or bottom place. A middle message, or none, passes an empty
                // rectangle, so no strip is kept clear for it.
                const bool edge = at && (at == overlay->messagePosTop || at == overlay->messagePosBottom);
                ui->KeepBoardClearOf(edge ? overlay->MessageRestRect() : engine::Rect{});
            };
        }
    }
    // Stored before Build runs, so that code reached from Build already finds it through
    // tutorial().
    tutorial_ = std::make_unique<GameplayTutorial>(*this, *tutPresenter);
    tutorial_->Build(level);
}

// The controller and the presenter are held by reference and not owned; both must outlive this
// object and its wrapper.
GameplayTutorial::GameplayTutorial(GamePlay& game, TutorialPresenter& presenter)
    : game_(game), presenter_(presenter), overlay_(std::make_unique<Overlay>(game, presenter)) {}

GameplayTutorial::~GameplayTutorial() {
    // The relays go first, so no counter change is broadcast while the manager is being taken
    // down. The manager is null if Build never ran.
    relays_.clear();
    if (manager_) manager_->Dispose();
}

// A presenter without that place gives an empty ref instead of a failure.
engine::NodeRef GameplayTutorial::Anchor(int which) const {
    engine::Node* n = which == kTop ? presenter_.messagePosTop : which == kMid ? presenter_.messagePosMid
                                                                             : presenter_.messagePosBottom;
    return n ? n->Ref() : engine::NodeRef();
}

// Finds the tile's view as it is now. Without a board view or a tile of that id the ref is empty.
engine::NodeRef GameplayTutorial::TileTarget(int id) const {
    Tile* tile = game_.boardView ? game_.boardView->GetTile(id) : nullptr;
    return tile ? tile->GetNode()->Ref() : engine::NodeRef();
}

engine::NodeRef GameplayTutorial::ItemTarget(int type) const {
    ItemButton* b = game_.gameplayUI ? game_.gameplayUI->ButtonFor(static_cast<ItemType>(type)) : nullptr;
    if (!b) return {};
    // Prefers the inner Button node and falls back to the node of the whole item.
    return (b->Button ? b->Button : b->GetNode())->Ref();
}

engine::NodeRef GameplayTutorial::ComboRing() const {
    if (!game_.gameplayUI) return {};
    engine::Node* orb = game_.gameplayUI->comboPresenter().comboOrb;
    return orb ? orb->Ref() : engine::NodeRef();
}

void GameplayTutorial::Build(int level) {
    // The relays come first, for every level, and tell their current value (0) at once,
    // before any step waits.
    relays_.clear();
    relays_.push_back(
        game_.stepCounter.Subscribe([](int n) { MessageEventSystem::Broadcast(GameEvents::GameplayStep(n)); }));
    relays_.push_back(
        game_.clickCounter.Subscribe([](int n) { MessageEventSystem::Broadcast(GameEvents::GameplayClick(n)); }));
    manager_ = std::make_unique<TutorialManager>(overlay_.get());

    switch (level) {
        case 1: BuildLevel1(); break;
        case 3:
            BuildMessageOnly(GameEvents::ON_FREE_BEAR, "Great job! Now free up the other gummy bears!", kMid, true,
                             false, 0.5f);
            break;
        case 5: BuildLevel5(); break;
        case 6: BuildLevel6(); break;
        case 8:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START,
                             "This board contains some special tiles. Try to activate them!", kBottom, true, true, 0);
            break;
        case 13: BuildLevel13(); break;
        case 23:
            BuildMessageOnly(GameEvents::ON_MATCH_GOLD, "Well done! Now match the other golden tiles!", kBottom, true,
                             false, 0);
            break;
        case 29:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START,
                             "I want to help you!\nAll bee tiles can be matched with eached other!", kMid, true, false,
                             0);
            break;
        case 32:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START, "Wrapped tiles must be freed from both sides!", kBottom,
                             true, true, 0);
            break;
        case 35: BuildLevel35(); break;
        case 61:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START,
                             "Double wrapped tiles must be freed also from the top and bottom!", kBottom, true, true,
                             0);
            break;
        case 121:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START, "Your honey bag is open. Free all honey tiles and pack it!",
                             kBottom, true, true, 0);
            break;
        case 181:
            BuildMessageOnly(GameEvents::ON_GAMEPLAY_START, "Stone walls cannot be played and block other tiles!",
                             kBottom, true, true, 0);
            break;
        default: break;
    }
}

void GameplayTutorial::BuildMessageOnly(const char* trigger, const char* text, int anchor, bool closable,
                                        bool invisible, float delay) {
    TutorialStep s;
    s.eventTriggerName = trigger;
    s.message = text;
    s.messagePosition = Anchor(anchor);
    s.allowClickToClose = closable;
    s.invisibleBlocker = invisible;
    s.delayShowing = delay;
    AddStep(std::move(s));
}

void GameplayTutorial::BuildLevel1() {
    // The player is led through the first pair; after the second pair the overlay closes
    // and the free-tile rule stays at the top for the rest of the level.
    const auto& ids = GamePlay::levelData ? GamePlay::levelData->tutorialTileIds : std::optional<std::vector<int>>{};
    if (!ids || ids->size() < 2) return;  // a level 1 without its two tiles teaches nothing here
    const engine::NodeRef first = TileTarget((*ids)[0]);
    const engine::NodeRef second = TileTarget((*ids)[1]);
    TutorialStep s1;
    s1.eventTriggerName = GameEvents::ON_GAMEPLAY_START;
    s1.message = kLevel1Select;
    s1.messagePosition = Anchor(kBottom);
    s1.target = {first};
    s1.handTarget = first;
    s1.invisibleBlocker = true;
    AddStep(std::move(s1));
    TutorialStep s2;
    s2.eventTriggerName = GameEvents::GameplayClick(1);
    s2.target = {second};
    s2.handTarget = second;
    // The second tile ends the row by the right edge: the hand comes from below on its left,
    // pointing up and to the right, all of it on the screen.
    s2.handRotation = -90;
    AddStep(std::move(s2));
    TutorialStep s3;
    s3.eventTriggerName = GameEvents::GameplayStep(2);
    s3.isCloseTutorial = true;
    AddStep(std::move(s3));
    TutorialStep s4;
    s4.eventTriggerName = GameEvents::ON_TUTORIAL_CLOSE;
    s4.message = kLevel1Free;
    s4.messagePosition = Anchor(kTop);
    s4.delayShowing = 0.5f;
    AddStep(std::move(s4));
}

void GameplayTutorial::BuildLevel5() {
    // A designer's play-test from the level editor shows nothing of it and leaves the
    // player's items alone.
    if (GamePlay::toolTest) return;
    PlayerManager& player = PlayerManager::Instance();
    Profile& profile = player.GetProfile();
    if (profile.level5InGameItemTutorialDone) return;
    // Once per player: the flag and the gift are saved now, so leaving or losing the level
    // brings neither back.
    profile.level5InGameItemTutorialDone = true;
    ItemBundle gift;
    gift.Add(ItemType::Bomb, 1);
    gift.Add(ItemType::Hint, 1);
    gift.Add(ItemType::Shuffle, 1);
    player.AddItemsToProfile(gift);
    player.SavePlayerInfo();
    game_.UpdatePriceAndItemAmount();
    const struct {
        const char* trigger;
        const char* text;
        ItemType item;
    } steps[] = {
        {GameEvents::ON_GAMEPLAY_START, "Try this powerup! It removes 5 pairs.", ItemType::Bomb},
        {GameEvents::ON_ITEM_BOMB_EFFECT_FINISHED, "This one shuffles the entire board!", ItemType::Shuffle},
        {GameEvents::ON_ITEM_SHUFFLE_EFFECT_FINISHED, "Now try this one! It helps you finding matches.",
         ItemType::Hint},
    };
    for (const auto& step : steps) {
        TutorialStep s;
        s.eventTriggerName = step.trigger;
        s.message = step.text;
        s.messagePosition = Anchor(kMid);
        s.target = {ItemTarget(static_cast<int>(step.item))};
        s.handTarget = ItemTarget(static_cast<int>(step.item));
        s.handRotation = 180;
        AddStep(std::move(s));
    }
}

void GameplayTutorial::BuildLevel6() {
    GamePlay* game = &game_;
    TutorialStep s1;
    s1.eventTriggerName = GameEvents::ON_GAMEPLAY_START;
    s1.message = "These are the four season tiles! They can all be paired with each other.";
    s1.messagePosition = Anchor(kBottom);
    // No item during the first two turns.
    s1.doCallBack = [game] {
        if (!game->gameplayUI) return;
        game->gameplayUI->SetItemDisable(ItemType::Light);
        for (ItemType t : {ItemType::Bomb, ItemType::Hint, ItemType::Shuffle}) game->gameplayUI->LockItem(t);
    };
    AddStep(std::move(s1));
    TutorialStep s2;
    s2.eventTriggerName = GameEvents::GameplayStep(1);
    s2.message = "These are the four 'flower' tiles! They can all be paired with each other too!";
    s2.messagePosition = Anchor(kTop);
    AddStep(std::move(s2));
    TutorialStep s3;
    s3.eventTriggerName = GameEvents::GameplayStep(2);
    s3.isCloseTutorial = true;
    s3.doCallBack = [game] {
        if (!game->gameplayUI) return;
        if (!game->usedLightItem()) game->gameplayUI->SetItemEnable(ItemType::Light);
        for (ItemType t : {ItemType::Bomb, ItemType::Shuffle, ItemType::Hint}) game->gameplayUI->SetUnlock(t);
        game->UpdatePriceAndItemAmount();
    };
    AddStep(std::move(s3));
}

void GameplayTutorial::BuildLevel13() {
    if (GamePlay::toolTest) return;
    PlayerManager& player = PlayerManager::Instance();
    Profile& profile = player.GetProfile();
    if (profile.level13IngameItemTimeTutorialDone) return;
    profile.level13IngameItemTimeTutorialDone = true;
    ItemBundle gift;
    gift.Add(ItemType::Time, 1);
    player.AddItemsToProfile(gift);
    player.SavePlayerInfo();
    game_.UpdatePriceAndItemAmount();
    TutorialStep s;
    s.eventTriggerName = GameEvents::ON_GAMEPLAY_START;
    s.message = "Try this powerup! It gives you extra time!";
    s.messagePosition = Anchor(kMid);
    s.target = {ItemTarget(static_cast<int>(ItemType::Time))};
    s.handTarget = ItemTarget(static_cast<int>(ItemType::Time));
    s.handRotation = 180;
    AddStep(std::move(s));
}

void GameplayTutorial::BuildLevel35() {
    GamePlay* game = &game_;
    const engine::NodeRef ring = ComboRing();
    TutorialStep s1;
    s1.eventTriggerName = GameEvents::ON_GAMEPLAY_START;
    s1.message =
        "This is the Combo-Meter.\nMake matches quickly to charge it and your score will be multiplied. You need a "
        "high "
        "score to get all stars.";
    s1.messagePosition = Anchor(kMid);
    s1.target = {ring};
    s1.handTarget = ring;
    // The meter sits by the right edge: the hand comes from below on its left, pointing up
    // and to the right, all of it on the screen.
    s1.handRotation = -90;
    s1.allowClickToClose = true;
    AddStep(std::move(s1));
    TutorialStep s2;
    s2.eventTriggerName = GameEvents::ON_ITEM_STAR_USED;
    s2.message =
        "The Combo-Meter is set to the highest level for 10 seconds. Now you get the highest score for matching pairs.";
    s2.messagePosition = Anchor(kMid);
    s2.target = {ring};
    s2.allowClickToClose = true;
    s2.delayShowing = 0.2f;
    // The boosted meter waits while the player reads.
    s2.doCallBack = [game] { game->SetGameplayState(GameplayState::Pause); };
    AddStep(std::move(s2));
    TutorialStep s3;
    s3.eventTriggerName = GameEvents::ON_TUTORIAL_CLOSE;
    s3.isCloseTutorial = true;
    s3.doCallBack = [game] {
        if (game->gameplayState() == GameplayState::Pause) game->SetGameplayState(GameplayState::WaitingUserInput);
    };
    AddStep(std::move(s3));
}

}  // namespace Mahjong::Gameplay
