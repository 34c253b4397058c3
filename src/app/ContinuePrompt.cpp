#include "app/ContinuePrompt.h"

#include <iostream>

#include "board/ResourcesHelper.h"
#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GamePlay.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/FileUtils.h"
#include "player/PlayerManager.h"
#include "rules/LevelInPlay.h"
#include "screens/BasicPopup.h"
#include "screens/LevelRun.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/SceneFlow.h"
#include "utils/Log.h"

namespace Mahjong::App {

namespace {

using Gameplay::LevelInPlay;

// The level's data as the level in play needs it, or the reason there is none.
Gameplay::Data::ReadResult<Gameplay::Data::LevelData> levelFor(const LevelInPlay& state, const Options& options) {
    return !options.levelFile.empty() && options.level == state.level ? Screens::ReadLevelFile(options.levelFile)
                                                                      : ResourcesHelper::getLevelData(state.level);
}

// A level in play that cannot go on (its level no longer reads or plays, its file changed,
// or what was kept of it could never be won) is dropped without a question, and the heart
// it cost comes back: the player lost nothing by it.
void dropLevelInPlay(int level, const std::string& why) {
    PlayerManager& player = PlayerManager::Instance();
    player.ClearLevelInPlay();
    const bool spent = !player.IsInInfiniteHeartTime();
    if (spent && player.AddHeart(1)) player.SavePlayerInfo();
    Log::Info("the level in play, level " + std::to_string(level) + ", cannot be continued: " + why +
              (spent ? "; its heart is given back" : ""));
}

void continueLevel(engine::Engine& game, Screens::SceneFlow& flow, const Options& options,
                   const std::filesystem::path& dataRoot, LevelInPlay state) {
    // The level file of the command line is the level in play only when it was that level.
    const std::filesystem::path file = options.level == state.level ? options.levelFile : std::string();
    const int level = state.level;
    std::string error;
    if (!Screens::StartLevelRun(flow, level, options.demo, dataRoot, &error, file, Screens::LevelRunStart::Continue,
                                std::move(state))) {
        Log::Error("the level in play cannot be continued: " + error);
        game.Quit();
    }
}

void buildQuestion(int level, std::function<void()> yes, std::function<void()> no) {
    using namespace engine;
    Node::Create("Camera")->AddBehaviour<Camera>();
    Node* canvas = Node::Create("ContinueScreen");
    canvas->AddBehaviour<Canvas>();
    Node* bg = ui::CreateNode("Background", canvas);
    ui::RectTransform::On(bg)->Stretch(-200, -300, -200, -300);
    const int map = (level - 1) / Constant::TOTAL_LEVEL_EACH_MAP;
    SpritePtr picture = ResourcesController::Instance().MapBg.ClampedAt(map);
    if (!picture) picture = ResourcesController::Instance().IngameBg.ClampedAt(map);
    auto* image = ui::AddImage(bg, picture);
    image->preserveAspect = false;
    Node* layer = ui::CreateNode("PopupLayer", canvas);
    ui::RectTransform::On(layer)->Stretch();
    Screens::RegisterPopupTemplates();
    Screens::MessageConfirmPopup::Show(layer, "Continue", "Continue level " + std::to_string(level) + "?",
                                       std::move(yes), std::move(no), false, false);
}

}  // namespace

bool OfferToContinue(engine::Engine& game, Screens::SceneFlow& flow, const Options& options,
                     const std::filesystem::path& dataRoot, std::function<void()> startAsUsual) {
    DataManager::SetDataRoot(dataRoot);
    ResourcesHelper::SetDataRoot(dataRoot);
    PlayerManager& player = PlayerManager::Instance();
    const auto text = player.LoadLevelInPlay();
    if (!text) return false;
    auto parsed = LevelInPlay::FromJson(*text, player.LevelInPlayPath().string());
    if (!parsed) {
        Log::Info("Load Error: " + parsed.error().Message());
        FileUtils::KeepAside(player.LevelInPlayPath());
        return false;
    }
    LevelInPlay state = std::move(*parsed);
    const auto data = levelFor(state, options);
    if (!data) {
        dropLevelInPlay(state.level, data.error().Message());
        return false;
    }
    if (const auto problem = state.CheckAgainst(*data)) {
        dropLevelInPlay(state.level, *problem);
        return false;
    }
    if (options.demo) {
        // The demo plays the level it was given: it continues that one, and leaves any
        // other level in play to its player.
        if (options.level != state.level) return false;
        Log::Info("demo: continuing level " + std::to_string(state.level));
        continueLevel(game, flow, options, dataRoot, std::move(state));
        return true;
    }
    const int level = state.level;
    auto yes = [&game, &flow, options, dataRoot, state] { continueLevel(game, flow, options, dataRoot, state); };
    auto no = [level, startAsUsual] {
        // A level left and not continued is lost; its heart was spent when it began.
        Log::Info("level " + std::to_string(level) + " not continued: it counts as lost");
        PlayerManager::Instance().ClearLevelInPlay();
        startAsUsual();
    };
    game.Scenes().Register(CONTINUE_SCENE_NAME, [level, yes, no] { buildQuestion(level, yes, no); });
    game.Scenes().LoadScene(CONTINUE_SCENE_NAME);
    return true;
}

}  // namespace Mahjong::App
